// The archive's long tables, date-time items and block depth, and strings
// that hold line breaks, backslashes and block words in the text form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dataserver/foundation/ParameterArchive.h"

namespace {

std::string ItemBytes(const CParameterArchive& archive) {
  DWORD length = 0;
  BYTE* copy = archive.CopyBuffer(&length);
  std::string bytes(reinterpret_cast<char*>(copy), copy ? length : 0);
  std::free(copy);
  return bytes;
}

// Reads back what a writer wrote.
void ItemReread(const CParameterArchive& writer, CParameterArchive& reader) {
  const std::string bytes = ItemBytes(writer);
  reader.SetTextForm(writer.IsTextForm());
  ASSERT_TRUE(reader.SetBuffer(bytes.data(), static_cast<DWORD>(bytes.size())));
  reader.StartReading();
}

TEST(ParameterArchiveItems, LongTablesRoundTripInBothFormsWithTheirOwnTag) {
  for (BOOL text : {FALSE, TRUE}) {
    CParameterArchive a;
    a.SetTextForm(text);
    a.StartWriting();
    LONG first[3] = {1, -2, 2147483647}, second[3] = {-2147483647, 0, 42};
    ASSERT_TRUE(a.ExchangeLongTable("Counts", 2, 3, first, second));
    if (text) {
      EXPECT_EQ(ItemBytes(a), std::string("Counts = 3 2\r\n1 \t-2147483647 \t\r\n-2 \t0 \t\r\n2147483647 \t42 \t\r\n") + '\0');
    } else {
      const std::string b = ItemBytes(a);
      ASSERT_EQ(b.size(), 12u + 24u);
      DWORD tag = 0;
      std::memcpy(&tag, b.data(), 4);
      EXPECT_EQ(tag, 18u);
    }
    CParameterArchive r;
    ItemReread(a, r);
    LONG x[3] = {}, y[3] = {};
    ASSERT_TRUE(r.ExchangeLongTable("Counts", 2, 3, x, y));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(x[i], first[i]);
      EXPECT_EQ(y[i], second[i]);
    }
    CParameterArchive wrong;
    ItemReread(a, wrong);
    EXPECT_FALSE(wrong.ExchangeLongTable("Counts", 2, 2, x, y)) << "rows must match";
    CParameterArchive asDoubles;
    ItemReread(a, asDoubles);
    double d[3], e[3];
    if (!text) EXPECT_FALSE(asDoubles.ExchangeTable("Counts", 2, 3, d, 0, 1.0, e, 0, 1.0)) << "tag 18 is not 17";
    LONG* none = nullptr;
    EXPECT_FALSE(a.ExchangeLongTable("Null", 1, 1, none));
  }
}

TEST(ParameterArchiveItems, DateTimesAreWrittenAsClockAndCalendarAndImpossibleDatesReadAsZero) {
  CParameterArchive a;
  a.SetTextForm(TRUE);
  a.StartWriting();
  double date = 45658.75;  // 1 January 2025, 18:00
  ASSERT_TRUE(a.ExchangeDateTime("MeasureDate", date));
  EXPECT_EQ(ItemBytes(a), std::string("MeasureDate = 18:0:0 1/1/2025\r\n") + '\0');
  CParameterArchive r;
  ItemReread(a, r);
  double back = 0;
  ASSERT_TRUE(r.ExchangeDateTime("MeasureDate", back));
  EXPECT_NEAR(back, date, 1e-9);

  struct Case {
    const char* line;
    bool read;
    double date;
  } cases[] = {{"D = 25:0:0 1/1/2025\r\n", true, 0.0},
               {"D = 0:0:0 13/1/2025\r\n", true, 0.0},
               {"D = 0:0:0 2/30/2025\r\n", true, 0.0},
               {"D = 12:0:0 1/1/2025\r\n", true, 45658.5},
               {"D = 12:0:0 1/1\r\n", false, -1.0}};
  for (const Case& c : cases) {
    CParameterArchive in;
    in.SetTextForm(TRUE);
    ASSERT_TRUE(in.SetBuffer(c.line, static_cast<DWORD>(std::strlen(c.line))));
    in.StartReading();
    double value = -1.0;
    EXPECT_EQ(in.ExchangeDateTime("D", value) != FALSE, c.read) << c.line;
    EXPECT_NEAR(value, c.date, 1e-9) << c.line;
  }
}

TEST(ParameterArchiveItems, ABlockDepthContinuesTheIndentationAndEndsEarlierBlocks) {
  CParameterArchive first;
  first.SetTextForm(TRUE);
  first.StartWriting();
  LONG version = 0x10000;
  ASSERT_TRUE(first.BeginBlock("Outer", version));
  EXPECT_EQ(first.GetBlockDepth(), 1);
  CParameterArchive second;
  second.SetTextForm(TRUE);
  second.StartWriting();
  EXPECT_FALSE(second.SetBlockDepth(-1));
  ASSERT_TRUE(second.SetBlockDepth(first.GetBlockDepth()));
  LONG value = 7;
  ASSERT_TRUE(second.ExchangeLong("Value", value));
  ASSERT_TRUE(second.EndBlock());
  EXPECT_EQ(second.GetBlockDepth(), 0);
  EXPECT_FALSE(second.EndBlock());
  EXPECT_EQ(ItemBytes(first) + ItemBytes(second),
            std::string("BEGIN Outer 10000\r\n") + '\0' + "\tValue = 7\r\nEND\r\n" + '\0');
  // The binary form has no start item to complete for a pushed entry.
  CParameterArchive binary;
  binary.StartWriting();
  ASSERT_TRUE(binary.SetBlockDepth(1));
  EXPECT_FALSE(binary.EndBlock());
}

TEST(ParameterArchiveItems, EveryStringRoundTripsThroughTheTextForm) {
  const char* texts[] = {"C:\\new\\result",  "line one\r\nline two", "ends with a backslash\\",
                         "\\\\server\\share", "a \\r that is text",   "BEGIN", "END", "Other = 5",
                         "tab\tinside"};
  for (const char* original : texts) {
    CParameterArchive a;
    a.SetTextForm(TRUE);
    a.StartWriting();
    CSafeString value, other;
    value.Assign(original);
    other.Assign("after");
    LONG version = 1;
    ASSERT_TRUE(a.BeginBlock("Block", version));
    ASSERT_TRUE(a.ExchangeString("Text", value));
    ASSERT_TRUE(a.ExchangeString("Other", other));
    ASSERT_TRUE(a.EndBlock());
    const std::string written = ItemBytes(a);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 4) << "one line per item: " << original;
    CParameterArchive r;
    ItemReread(a, r);
    CSafeString back, backOther;
    ASSERT_TRUE(r.BeginBlock("Block", version));
    ASSERT_TRUE(r.ExchangeString("Text", back));
    ASSERT_TRUE(r.ExchangeString("Other", backOther));
    ASSERT_TRUE(r.EndBlock()) << original;
    EXPECT_STREQ(static_cast<const char*>(back), original);
    EXPECT_STREQ(static_cast<const char*>(backOther), "after") << original;
  }
  // Texts without such pairs are written as before.
  CParameterArchive plain;
  plain.SetTextForm(TRUE);
  plain.StartWriting();
  CSafeString path;
  path.Assign("C:\\Data\\x");
  ASSERT_TRUE(plain.ExchangeString("Path", path));
  EXPECT_EQ(ItemBytes(plain), std::string("Path = C:\\Data\\x\r\n") + '\0');
}

}  // namespace
