// The archive's long tables, date-time items and block depth, and strings
// that hold line breaks, backslashes and block words in the text form; the
// text form's table numbers: written as the C library prints them (general
// numbers with the Windows rules' exponents), read as strtod and strtol read
// them; bytes read in place; lines longer than a search window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "platform/base/WinPrintf.h"

namespace {

// CopyBuffer hands out a heap copy that the caller frees. A null copy, from an archive without
// bytes, becomes an empty string. In the text form the string includes the closing NUL, which is
// why the expected texts add '\0'.
std::string ItemBytes(const CParameterArchive& archive) {
  DWORD length = 0;
  BYTE* copy = archive.CopyBuffer(&length);
  std::string bytes(reinterpret_cast<char*>(copy), copy ? length : 0);
  std::free(copy);
  return bytes;
}

// Reads back what a writer wrote.
void ItemReread(const CParameterArchive& writer, CParameterArchive& reader) {
  // This string ends with the function while the reader is used afterwards, so the tests count on
  // SetBuffer keeping its own copy, in contrast to SetBufferInPlace further down.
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
      // The call names columns before rows (2, 3), but the header line gives rows first: "3 2".
      // The values are written row by row, so first[0] and second[0] share a line, and each number
      // is followed by a blank and a tab.
      EXPECT_EQ(ItemBytes(a), std::string("Counts = 3 2\r\n1 \t-2147483647 \t\r\n-2 \t0 \t\r\n2147483647 \t42 \t\r\n") + '\0');
    } else {
      const std::string b = ItemBytes(a);
      // 12 bytes stand before the values; the values take 2 columns times 3 rows times 4 bytes,
      // which is 24.
      ASSERT_EQ(b.size(), 12u + 24u);
      DWORD tag = 0;
      // The item's tag is its first four bytes; memcpy reads them without asking for an aligned
      // address.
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
    // Only the binary form stores a tag, so only there can a table of longs be told from a table
    // of doubles.
    if (!text) EXPECT_FALSE(asDoubles.ExchangeTable("Counts", 2, 3, d, 0, 1.0, e, 0, 1.0)) << "tag 18 is not 17";
    // A typed null pointer, so the column argument still has the type LONG*. The call must refuse
    // it instead of writing from it.
    LONG* none = nullptr;
    EXPECT_FALSE(a.ExchangeLongTable("Null", 1, 1, none));
  }
}

TEST(ParameterArchiveItems, DateTimesAreWrittenAsClockAndCalendarAndImpossibleDatesReadAsZero) {
  CParameterArchive a;
  a.SetTextForm(TRUE);
  a.StartWriting();
  // The whole part counts days and the fraction is the time of day: 0.75 times 24 hours is 18:00.
  double date = 45658.75;  // 1 January 2025, 18:00
  ASSERT_TRUE(a.ExchangeDateTime("MeasureDate", date));
  EXPECT_EQ(ItemBytes(a), std::string("MeasureDate = 18:0:0 1/1/2025\r\n") + '\0');
  CParameterArchive r;
  ItemReread(a, r);
  double back = 0;
  ASSERT_TRUE(r.ExchangeDateTime("MeasureDate", back));
  EXPECT_NEAR(back, date, 1e-9);

  // Three outcomes are told apart. A complete line with an impossible clock time or date counts as
  // read and gives 0. A possible one gives its value: 12:0:0 adds 0.5 to 45658. A line without the
  // year fails. That 13/1 is impossible also shows that the month comes first.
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
    // Starts at a value no case yields by reading, so the failed case can show that the variable
    // was left alone.
    double value = -1.0;
    EXPECT_EQ(in.ExchangeDateTime("D", value) != FALSE, c.read) << c.line;
    EXPECT_NEAR(value, c.date, 1e-9) << c.line;
  }
}

TEST(ParameterArchiveItems, ABlockDepthContinuesTheIndentationAndEndsEarlierBlocks) {
  CParameterArchive first;
  first.SetTextForm(TRUE);
  first.StartWriting();
  // Versions are written in hexadecimal without a prefix, so this one appears as "10000" in the
  // BEGIN line.
  LONG version = 0x10000;
  ASSERT_TRUE(first.BeginBlock("Outer", version));
  EXPECT_EQ(first.GetBlockDepth(), 1);
  CParameterArchive second;
  second.SetTextForm(TRUE);
  second.StartWriting();
  EXPECT_FALSE(second.SetBlockDepth(-1));
  // Taking over depth 1 gives the second archive's items one tab and lets its EndBlock write the
  // END that belongs to the first archive's BEGIN. Put together, the two outputs form one block,
  // apart from the NUL that closes each of them.
  ASSERT_TRUE(second.SetBlockDepth(first.GetBlockDepth()));
  LONG value = 7;
  ASSERT_TRUE(second.ExchangeLong("Value", value));
  ASSERT_TRUE(second.EndBlock());
  EXPECT_EQ(second.GetBlockDepth(), 0);
  // Back at depth 0 there is no block left to end, so this fails; the expected text below holds a
  // single END.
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
  // Each text goes between a BEGIN line and a further item, so a value that spilled into another
  // line or passed for a block word would disturb what is read after it.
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
    // The four lines are BEGIN, Text, Other and END. A line break copied unchanged from the value
    // would add a fifth.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 4) << "one line per item: " << original;
    CParameterArchive r;
    ItemReread(a, r);
    CSafeString back, backOther;
    ASSERT_TRUE(r.BeginBlock("Block", version));
    ASSERT_TRUE(r.ExchangeString("Text", back));
    // For the value "Other = 5" this must still find the real item and give "after": a name inside
    // a value is not an item.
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
  // Neither \D nor \x is a pair the text form gives a meaning to, so these backslashes are written
  // singly and ordinary paths stay readable.
  path.Assign("C:\\Data\\x");
  ASSERT_TRUE(plain.ExchangeString("Path", path));
  EXPECT_EQ(ItemBytes(plain), std::string("Path = C:\\Data\\x\r\n") + '\0');
}

}  // namespace

namespace ParameterArchiveNumbersTest {
namespace {

// GetWrittenBytes lends the archive's own block, so unlike the copy from CopyBuffer there is
// nothing to free here. The string takes the contents before the archive can change them.
std::string Written(const CParameterArchive& archive) {
  DWORD length = 0;
  const BYTE* bytes = archive.GetWrittenBytes(&length);
  return std::string(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
}

// A reader of text that stands in place, with the NUL behind it (the text
// outlives the reader).
void ReadText(CParameterArchive& reader, const std::string& text) {
  reader.SetTextForm(TRUE);
  // The length leaves out the NUL, but c_str guarantees one right behind the counted bytes.
  ASSERT_TRUE(reader.SetBufferInPlace(text.c_str(), static_cast<DWORD>(text.size())));
  reader.StartReading();
}

TEST(ParameterArchiveNumbers, TableNumbersAreThePrintedTextsOfTheirColumns) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Ties, huge and tiny values, signs, the cut mark, the largest double.
  const std::vector<double> values = {0.0,    -0.0,     0.5,    1.5,     2.5,       0.125,  0.0005,  -0.0015,
                                      1e-7,   123.4567, 1e20,   -1e150,  9.999995,  1e-300, 5e-324,  1.7976931348623157e308,
                                      12345.6789, -2.5e-5, inf,   -inf,    nan,       1e15,   0.1,     99999.95};
  // The sign of the precision picks the notation: 0 and above is the number of decimals, as in
  // %.*f, and below 0 is the number of significant digits, as in %.*g. With 3 the value 2.5
  // becomes "2.500", with -3 it stays "2.5".
  for (const int precision : {0, 1, 3, 5, 7, 9, -1, -3, -7, -15, -17}) {
    CParameterArchive a;
    a.SetTextForm(TRUE);
    a.StartWriting();
    // The table call takes pointers it may write through, since the same call also reads, so it
    // gets a copy of the const values.
    std::vector<double> column(values), other(values.size(), 2.0);
    ASSERT_TRUE(a.ExchangeTable("Numbers", 2, static_cast<int>(column.size()), column.data(), precision, 1.0,
                                other.data(), 0, 1.0));
    std::string expected = "Numbers = " + std::to_string(values.size()) + " 2\r\n";
    for (const double v : values) {
      char number[512];
      // The comma expression prints first and then yields the buffer. General numbers go through
      // WinFormat instead, because the Windows rules give exponents at least three digits: 1e-007
      // where the C library here may print 1e-07.
      const std::string text = precision >= 0 ? (std::snprintf(number, sizeof number, "%.*f", precision, v), number)
                                              : yrel::platform::WinFormat("%.*g", -precision, v);
      expected += text + " \t2 \t\r\n";
    }
    expected += '\0';
    EXPECT_EQ(Written(a), expected) << "precision " << precision;
  }
}

TEST(ParameterArchiveNumbers, ScaledColumnsAndLongColumnsArePrintedAsBefore) {
  CParameterArchive a;
  a.SetTextForm(TRUE);
  a.StartWriting();
  // Writing multiplies by the column's factor before rounding: 0.000002 times 1000000 with 3
  // decimals gives "2.000". The second column has 7 significant digits, so 123456789 becomes
  // 1.234568e+008.
  double axis[3] = {0.000002, 0.0015, 1.0}, values[3] = {1e-9, 123456789.0, -3.0};
  ASSERT_TRUE(a.ExchangeTable("Curve", 2, 3, axis, 3, 1000000.0, values, -7, 1.0));
  // The lowest LONG is built by subtraction, because 2147483648 does not fit an int literal and
  // the minus sign is not part of a literal.
  LONG longs[3] = {-2147483647 - 1, 0, 2147483647};
  ASSERT_TRUE(a.ExchangeLongTable("Longs", 1, 3, longs));
  EXPECT_EQ(Written(a), std::string("Curve = 3 2\r\n2.000 \t1e-009 \t\r\n1500.000 \t1.234568e+008 \t\r\n"
                                    "1000000.000 \t-3 \t\r\nLongs = 3 1\r\n-2147483648 \t\r\n0 \t\r\n2147483647 \t\r\n") +
                '\0');
}

TEST(ParameterArchiveNumbers, NumbersTooLongForALineFailAndWriteNothing) {
  CParameterArchive a;
  a.SetTextForm(TRUE);
  a.StartWriting();
  // 309 digits and 200 decimals: more than a number's 509 characters.
  double huge[1] = {1e308};
  // 309 digits, the point and 200 decimals make 510 characters, one too many. With 199 decimals,
  // as tried below, the number has exactly 509 and is written.
  EXPECT_FALSE(a.ExchangeTable("Huge", 1, 1, huge, 200, 1.0));
  // Null means that not even the header line "Huge = 1 1" was left behind by the failed table.
  EXPECT_EQ(a.GetWrittenBytes(nullptr), nullptr);
  EXPECT_TRUE(a.ExchangeTable("Huge", 1, 1, huge, 199, 1.0));
}

TEST(ParameterArchiveNumbers, TableTextsReadAsStrtodAndStrtolReadThem) {
  // Every text as a row of one double and one long column.
  const std::vector<std::string> texts = {"0",        "-0",       "+5",     "  -.5",   ".25",     "1e5",    "1E-5",
                                          "1e",       "2.5e+",    "0x1A",   "-0x10",   "0x1p3",   "inf",    "-INF",
                                          "nan",      "1e400",    "-1e400", "1e-400",  "007",     "12abc",  "3.",
                                          "-1000000000000000052504760255204420248704468581108159154915854115111802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115467196834763571840",
                                          "9223372036854775808", "-99999999999999999999", "4294967296", "\v7"};
  // The C library's own answer is the yardstick, taken separately for the two column types,
  // because they part ways: "0x1A" is 26 as a double but 0 as a decimal long, "1e5" is 100000 and
  // 1, and ".25" is a double but no long at all.
  for (const std::string& t : texts) {
    const char* start = t.c_str();
    while (*start == ' ' || *start == '\t') ++start;
    char* end = nullptr;
    const double expected = std::strtod(start, &end);
    // strtod and strtol set end back to the start when they find no number, so this tells "no
    // number" from a number that is zero.
    const bool parses = end != start;
    const long expectedLong = std::strtol(start, &end, 10);
    const bool parsesLong = end != start;

    // The reader reads the text in place: it outlives both readers.
    const std::string text = "Row = 1 1\r\n" + t + " \t\r\n";
    CParameterArchive doubles;
    ReadText(doubles, text);
    double d[1] = {-1};
    const BOOL read = doubles.ExchangeTable("Row", 1, 1, d, 0, 1.0);
    // A number followed by other characters still counts: "12abc" reads as 12, as strtod reads it.
    EXPECT_EQ(read != FALSE, parses) << t;
    // A NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    if (read && std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(d[0])) << t;
    } else if (read) {
      EXPECT_EQ(d[0], expected) << t;
      // -0.0 and 0.0 compare equal, so the sign of "-0" needs its own check.
      EXPECT_EQ(std::signbit(d[0]), std::signbit(expected)) << t;
    }

    // Long columns of values a LONG holds.
    if (expectedLong < -2147483647 - 1 || expectedLong > 2147483647) continue;
    CParameterArchive longs;
    ReadText(longs, text);
    LONG l[1] = {-1};
    const BOOL readLong = longs.ExchangeLongTable("Row", 1, 1, l);
    EXPECT_EQ(readLong != FALSE, parsesLong) << t;
    if (readLong) EXPECT_EQ(l[0], static_cast<LONG>(expectedLong)) << t;
  }
}

TEST(ParameterArchiveNumbers, PrintedNumbersReadBackExactlyAtFullPrecision) {
  std::vector<double> values;
  // A fixed start value makes the sequence the same on each run; unsigned arithmetic wraps around,
  // which the generator relies on.
  unsigned state = 12345;
  for (int i = 0; i < 2000; ++i) {
    state = state * 1103515245u + 12345u;
    const double mantissa = (state >> 8) / double(1 << 24);
    // The mantissa is 24 bits divided by 2 to the 24th, so it lies in 0 up to but not including 1.
    // The powers run from 10^-20 to 10^20, and the sign changes with each number.
    values.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, (i % 41) - 20));
  }
  // 17 significant digits identify any double, so those must come back exactly. 30 decimals do
  // not: a value near 1e-20 keeps only about ten digits, so there the yardstick is what strtod
  // makes of the printed text.
  for (const int precision : {-17, 30}) {
    CParameterArchive a;
    a.SetTextForm(TRUE);
    a.StartWriting();
    ASSERT_TRUE(a.ExchangeTable("Values", 1, static_cast<int>(values.size()), values.data(), precision, 1.0));
    const std::string text = Written(a);
    std::vector<double> back(values.size());
    // Drops the closing NUL from the counted text. The string is read in place, so it is a named
    // variable that lives as long as the reader.
    const std::string rows = text.substr(0, text.size() - 1);
    CParameterArchive r;
    ReadText(r, rows);
    ASSERT_TRUE(r.ExchangeTable("Values", 1, static_cast<int>(back.size()), back.data(), precision, 1.0));
    for (size_t i = 0; i < values.size(); ++i) {
      char* end = nullptr;
      char number[512];
      if (precision < 0) {
        EXPECT_EQ(back[i], values[i]) << i;
      } else {
        std::snprintf(number, sizeof number, "%.*f", precision, values[i]);
        EXPECT_EQ(back[i], std::strtod(number, &end)) << number;
      }
    }
  }
}

TEST(ParameterArchiveNumbers, ItemsAreFoundBehindLinesLongerThanTheSearchWindowWithEveryLineBreak) {
  const std::string longText(300, 'x');
  for (const char* lineBreak : {"\r\n", "\n", "\r", "\n\r"}) {
    // The table's second row begins with "xxx", so it holds no number. The items around the table
    // have to be found all the same.
    const std::string text = std::string("Long = ") + longText + lineBreak + "Table = 2 1" + lineBreak + "1.5 \t" +
                             lineBreak + longText.substr(0, 3) + "2.5" + lineBreak + "After = 7" + lineBreak;
    CParameterArchive r;
    ReadText(r, text);
    CSafeString value;
    ASSERT_TRUE(r.ExchangeString("Long", value));
    EXPECT_EQ(std::string(static_cast<const char*>(value)), longText);
    LONG after = 0;
    // Finds an item behind the malformed table: the bad row matters just when the table itself is
    // read, a few lines down.
    ASSERT_TRUE(r.ExchangeLong("After", after));
    EXPECT_EQ(after, 7);
    double column[2] = {};
    EXPECT_FALSE(r.ExchangeTable("Table", 1, 2, column, 1, 1.0)) << "a row that is not a number";
    CParameterArchive good;
    const std::string goodText = std::string("Long = ") + longText + lineBreak + "Table = 2 1" + lineBreak +
                                 "1.5 \t" + lineBreak + "2.5" + lineBreak;
    ReadText(good, goodText);
    // The message shows the character code, 13 or 10, since a raw line break would be invisible in
    // the output.
    ASSERT_TRUE(good.ExchangeTable("Table", 1, 2, column, 1, 1.0)) << "line break " << int(lineBreak[0]);
    EXPECT_EQ(column[0], 1.5);
    EXPECT_EQ(column[1], 2.5);
  }
}

TEST(ParameterArchiveNumbers, ItemsAreFoundInAnyOrderPastTablesAndBlocksTheFirstOfTwoWinning) {
  // Sets traps for the name search: table rows "5" and "Second" that begin a line without being
  // items, a name that starts with a digit, "Third" in the inner and the outer block, "First"
  // twice, and "After" behind the block's END.
  const std::string text =
      "BEGIN Outer 1\r\n\tFirst = 1\r\n\tTable = 2 1\r\n\t\t5 \t\r\n\t\tSecond \t\r\n"
      "\tBEGIN Inner 1\r\n\t\tThird = 9\r\n\tEND\r\n\tThird = 3\r\n\t3D = 4\r\n\tFirst = 7\r\n"
      "\t_Last = 5\r\nEND\r\nAfter = 6\r\n";
  struct Case {
    const char* name;
    LONG expected;  // 0: not an item of the block
  };
  // Asked for backwards, forwards and twice: each reader asks in its order.
  const std::vector<std::vector<Case>> orders = {
      {{"_Last", 5}, {"3D", 4}, {"Third", 3}, {"First", 1}, {"After", 0}, {"5", 0}},
      {{"First", 1}, {"Third", 3}, {"3D", 4}, {"_Last", 5}, {"Missing", 0}, {"Second", 0}},
      {{"Missing", 0}, {"Third", 3}, {"Third", 3}, {"First", 1}}};
  // A new reader for each order, so nothing an earlier search may have left behind can help or
  // hinder the next one.
  for (const auto& order : orders) {
    CParameterArchive r;
    ReadText(r, text);
    LONG version = 0;
    ASSERT_TRUE(r.BeginBlock("Outer", version));
    for (const Case& c : order) {
      LONG value = 0;
      EXPECT_EQ(r.ExchangeLong(c.name, value) != FALSE, c.expected != 0) << c.name;
      // For names that must not be found the expected 0 is also the starting value, so this shows
      // too that a failed search leaves the variable alone.
      EXPECT_EQ(value, c.expected) << c.name;
    }
  }
}

TEST(ParameterArchiveNumbers, BytesReadInPlaceStayUnchangedAndANewWriteStartsItsOwnBuffer) {
  const std::string text = "BEGIN Block 10001\r\n\tValue = 42\r\nEND\r\n";
  // A separate copy to compare with, as the archive works directly on the bytes of text.
  const std::string before = text;
  CParameterArchive a;
  ReadText(a, text);
  LONG version = 0, value = 0;
  ASSERT_TRUE(a.BeginBlock("Block", version));
  ASSERT_TRUE(a.ExchangeLong("Value", value));
  ASSERT_TRUE(a.EndBlock());
  EXPECT_EQ(value, 42);
  EXPECT_EQ(version, 0x10001);
  // The archive now stops using the foreign bytes: the next item goes into a buffer of its own,
  // and text must be the same afterwards.
  a.StartWriting();
  ASSERT_TRUE(a.ExchangeLong("Other", value));
  EXPECT_EQ(Written(a), std::string("Other = 42\r\n") + '\0');
  EXPECT_EQ(text, before);
  EXPECT_FALSE(a.SetBufferInPlace(nullptr, 0));
}

}  // namespace
}  // namespace ParameterArchiveNumbersTest
