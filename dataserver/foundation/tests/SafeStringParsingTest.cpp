/*
 * Checks the formatting and parsing operations of CSafeString. The operations change the string in
 * place and return 1 or 0 for success, while the searches return an index or -1. The tests
 * therefore check the result and then the text that is left behind, including after a refused
 * call.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/SafeString.h"

namespace {

CSafeString Make(const char* text) {
  CSafeString s;
  EXPECT_EQ(1, s.Assign(text));
  return s;
}

TEST(SafeStringFormat, FormatsPrintfStyle) {
  CSafeString s;
  EXPECT_EQ(1, s.Format("%s=%d", "count", 42));
  EXPECT_STREQ("count=42", s);
  EXPECT_EQ(1, s.AppendFormat(" [%03d]", 7));
  EXPECT_STREQ("count=42 [007]", s);
  EXPECT_EQ(1, s.Format("%s", ""));
  EXPECT_TRUE(s.IsEmpty());
  // A null format is refused, whereas an empty result, as in the call before, counts as success.
  EXPECT_EQ(0, s.Format(nullptr));
}

TEST(SafeStringFormat, ResultsAroundTheTrialBufferSizesComeOutWhole) {
  // The lengths lie on both sides of 100 and 200, where the terminating zero decides whether a
  // text still fits: 99 characters and the zero take exactly 100 bytes.
  for (int length : {99, 100, 101, 199, 200, 10000}) {
    const std::string expected(static_cast<size_t>(length), 'x');
    CSafeString s;
    EXPECT_EQ(1, s.Format("%s", expected.c_str())) << length;
    EXPECT_EQ(length, s.GetLength());
    EXPECT_EQ(expected, static_cast<const char*>(s));
  }
}

TEST(SafeStringParsing, AppendFillAddsCopiesOfACharacter) {
  CSafeString s = Make("ab");
  EXPECT_EQ(1, s.AppendFill('-', 3));
  EXPECT_STREQ("ab---", s);
  EXPECT_EQ(1, s.AppendFill('-', -1));
  EXPECT_STREQ("ab---", s);
}

TEST(SafeStringParsing, ReplaceRangeReplacesPadsAndAppends) {
  struct Case {
    const char* text;
    int start, count;
    const char *with, *expected;
  } cases[] = {
      {"ab", 5, 0, "xy", "ab   xy"},
      {"ab", 2, 0, "xy", "abxy"},
      {"abcdef", 1, 2, "X", "aXdef"},
      {"abcdef", 4, 10, "X", "abcdX"},
      {"abcdef", 0, 6, nullptr, ""},
  };
  for (const auto& c : cases) {
    CSafeString s = Make(c.text);
    EXPECT_EQ(1, s.ReplaceRange(c.start, c.count, c.with)) << c.text << c.start;
    EXPECT_STREQ(c.expected, s);
  }
  CSafeString s = Make("ab");
  EXPECT_EQ(0, s.ReplaceRange(-1, 0, "x"));
  EXPECT_STREQ("ab", s);
}

// Separators before the token are dropped, but the one that ends it stays in the string, hence "
// second". An exhausted string still returns 1, so a loop has to stop on the empty token and not
// on the result.
TEST(SafeStringParsing, SplitTokenWalksABlankSeparatedList) {
  CSafeString s = Make("  first second"), token;
  EXPECT_EQ(1, s.SplitToken(token, " \t"));
  EXPECT_STREQ("first", token);
  EXPECT_STREQ(" second", s);
  EXPECT_EQ(1, s.SplitToken(token, " \t"));
  EXPECT_STREQ("second", token);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(1, s.SplitToken(token, " \t"));
  EXPECT_TRUE(token.IsEmpty());
}

TEST(SafeStringParsing, FindFromSearchesAtOrAfterTheStart) {
  CSafeString s = Make("abcabc");
  EXPECT_EQ(3, s.FindFrom(3, "a"));
  EXPECT_EQ(3, s.FindFrom(1, "a"));
  EXPECT_EQ(-1, s.FindFrom(6, "a"));
  EXPECT_EQ(-1, s.FindFrom(-1, "a"));
  EXPECT_EQ(-1, s.FindFrom(0, nullptr));
  // The argument is a set of characters, not a prefix: 'a' and 'b' both belong to "ba", and 'c'
  // ends the count at 2.
  EXPECT_EQ(2, s.CountLeading("ba"));
  EXPECT_EQ(0, s.CountLeading(nullptr));
}

// The result is the index where the next line starts. "\r\n" and "\n\r" are one break, so 'b' is
// found at 3, while "\r\r" is two breaks and the result 2 points at the second. Without a break
// the result is the text length.
TEST(SafeStringParsing, SkipLineBreakCountsOnePairAsOneBreak) {
  const std::pair<const char*, int> cases[] = {
      {"a\r\nb", 3}, {"a\n\rb", 3}, {"a\r\rb", 2}, {"a\nb", 2}, {"abc", 3},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(expected, Make(text).SkipLineBreak(0)) << text;
  EXPECT_EQ(4, Make("a\rb\nc").SkipLineBreak(2));
}

TEST(SafeStringParsing, UnquoteTurnsQuotedValuesIntoText) {
  struct Case {
    const char *text, *expected;
  } cases[] = {
      {"\"plain\"", "plain"},
      {"  \"padded\"\t", "padded"},
      {"\"two\" \"pieces\"", "twopieces"},
      {"\"joined\" \\ \"over lines\"", "joinedover lines"},
      {"\"say \"\"hi\"\"\"", "say \"hi\""},
      {"\"a\\tb\\nc\\\\d\\\"e\\'f\\?g\"", "a\tb\nc\\d\"e'f?g"},
      {"\"\\a\\b\\f\\r\\v\"", "\a\b\f\r\v"},
      {"\"\"", ""},
  };
  for (const auto& c : cases) {
    CSafeString s = Make(c.text);
    // Starts at a value that Unquote does not report here, so the 0 below proves that the flag was
    // written.
    int syntax = -1;
    EXPECT_EQ(1, s.Unquote(&syntax)) << c.text;
    EXPECT_EQ(0, syntax) << c.text;
    EXPECT_STREQ(c.expected, s) << c.text;
  }
}

TEST(SafeStringParsing, UnquoteReportsSyntaxErrorsAndKeepsTheText) {
  // In order: an unknown escape, no quotes, a missing end quote, bare text between two pieces, an
  // end quote consumed by its backslash, a lone quote, and a second piece left open.
  for (const char* text : {"\"bad \\q\"", "no quotes", "\"open", "\"a\" b \"c\"", "\"ends escaped\\\"", "\"", "\"a\" \""}) {
    CSafeString s = Make(text);
    int syntax = 0;
    EXPECT_EQ(0, s.Unquote(&syntax)) << text;
    EXPECT_EQ(1, syntax) << text;
    EXPECT_STREQ(text, s);
  }
}

}  // namespace
