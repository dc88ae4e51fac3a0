// The framework's string operations.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/afx/String.h"

namespace {

// Pins down the string class on plain values: cutting, searching, replacing, formatting and direct
// writes to its buffer. Out-of-range counts and positions are clamped instead of failing, and Find
// answers an index from the start of the string even when the search begins later, so Find(' ', 8)
// gives 12.
TEST(FrameworkString, CutsFindsAndTrims) {
  CString s("  Pinhole 1.25 AU ");
  s.Trim();
  EXPECT_EQ(s, "Pinhole 1.25 AU");
  EXPECT_EQ(s.Left(7), "Pinhole");
  EXPECT_EQ(s.Right(2), "AU");
  EXPECT_EQ(s.Mid(8, 4), "1.25");
  EXPECT_EQ(s.Mid(8), "1.25 AU");
  EXPECT_EQ(s.Mid(99), "");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.Find(' '), 7);
  EXPECT_EQ(s.Find(' ', 8), 12);
  EXPECT_EQ(s.Find("AU"), 13);
  EXPECT_EQ(s.Find("nm"), -1);
  EXPECT_EQ(s.ReverseFind(' '), 12);
  EXPECT_EQ(s.CompareNoCase("PINHOLE 1.25 au"), 0);
  EXPECT_LT(s.Compare("Q"), 0);
  CString path("C:\\a\\b\\a.lsm");
  EXPECT_EQ(path.Replace("a", "x"), 2);
  EXPECT_EQ(path, "C:\\x\\b\\x.lsm");
  EXPECT_EQ(path.Replace("", "y"), 0);
  EXPECT_EQ(CString("AbC").MakeUpper(), "ABC");
}

// Exponents have at least three digits here, where standard C would print 2.5 as "2.500E+00".
TEST(FrameworkString, FormatsByTheWindowsRuntimesRules) {
  struct Case {
    const char* format;
    double value;
    const char* expected;
  } cases[] = {{"%.3E", 2.5, "2.500E+000"}, {"%g", 1e20, "1e+020"}, {"%g", 0.5, "0.5"}};
  for (const Case& c : cases) {
    CString s;
    s.Format(c.format, c.value);
    EXPECT_EQ(s, c.expected) << c.format;
  }
  CString text;
  text.Format("%s=%d", "count", 42);
  EXPECT_EQ(text, "count=42");
  LPSTR buffer = text.GetBuffer(20);
  std::strcpy(buffer, "raw");
  // Without a length, ReleaseBuffer measures up to the terminating null, so the length drops from
  // 8 to 3.
  text.ReleaseBuffer();
  EXPECT_EQ(text.GetLength(), 3);
}

}  // namespace
