/*
 * Builds text tables cell by cell or from a string and compares their contents in one compact
 * dump. The dump writes null cells differently from empty ones, a difference that ToText does not
 * keep. Lines and fields are counted from 0, and writing past the end enlarges the table, whereas
 * reading there gives null or FALSE. The last test checks the defaults of the font description
 * used with tables.
 */
#include "dataserver/drawing/TextTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataserver/drawing/TableFontDescription.h"

namespace {
// The table's cells line by line, "|" between fields, "~" for a null cell.
std::string Dump(const CTextTable& table) {
  std::string out;
  for (int line = 0; line < table.GetLineCount(); ++line) {
    for (int field = 0; field < table.GetFieldCount(); ++field) {
      if (field) out += '|';
      const char* text = table.GetAt(line, field);
      out += text ? text : "~";
    }
    out += ';';
  }
  return out;
}
}  // namespace

TEST(TextTable, SetAtGrowsTheTableWithNullCells) {
  CTextTable table;
  ASSERT_TRUE(table.SetAt(3, 2, "x"));
  EXPECT_EQ(table.GetLineCount(), 4);
  EXPECT_EQ(table.GetFieldCount(), 3);
  EXPECT_EQ(Dump(table), "~|~|~;~|~|~;~|~|~;~|~|x;");
  EXPECT_FALSE(table.SetAt(-1, 0, "x"));
  EXPECT_EQ(table.GetAt(4, 0), nullptr);
  EXPECT_EQ(table.GetAt(0, -1), nullptr);
  CSafeString out;
  EXPECT_FALSE(table.GetString(out, 9, 0));
  EXPECT_TRUE(table.GetString(out, 3, 2));
  EXPECT_STREQ(out, "x");
}

TEST(TextTable, ToTextSeparatesFieldsByTabAndEndsLinesWithCrLf) {
  CTextTable table;
  table.SetAt(0, 0, "a");
  table.SetAt(0, 1, "b");
  table.SetAt(1, 0, "c");
  table.SetAt(1, 1, "d");
  CSafeString text;
  ASSERT_TRUE(table.ToText(text));
  EXPECT_STREQ(text, "a\tb\r\nc\td\r\n");
  // A null cell is written as empty text and its tab stays, so the later fields keep their places.
  table.SetAt(1, 0, nullptr);
  ASSERT_TRUE(table.ToText(text));
  EXPECT_STREQ(text, "a\tb\r\n\td\r\n");
}

struct FromTextCase {
  const char* text;
  const char* dump;
};

class TextTableFromText : public ::testing::TestWithParam<FromTextCase> {};

// CR LF and LF CR each count as one break, as does a lone CR or LF. A break at the end adds no
// line, but two in a row leave an empty line between them.
TEST_P(TextTableFromText, ParsesFieldsAndLines) {
  CTextTable table;
  ASSERT_TRUE(table.FromText(GetParam().text));
  EXPECT_EQ(Dump(table), GetParam().dump);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextTableFromText,
                         ::testing::Values(FromTextCase{"a\tb\r\nc\td", "a|b;c|d;"},     // last piece kept
                                           FromTextCase{"a\r\n\r\nb", "a;;b;"},           // CR LF ends one line
                                           FromTextCase{"a\n\rb\rc\nd", "a;b;c;d;"},
                                           FromTextCase{"\r\nx", ";x;"},                 // break at the very start
                                           FromTextCase{"a\t\tb\r\n", "a||b;"}));

TEST(TextTable, SplitLineBreaksSpreadsCellsOverLines) {
  CTextTable table;
  table.SetAt(0, 0, "one\r\ntwo");
  table.SetAt(0, 1, "x");
  table.SetAt(1, 0, "y");
  ASSERT_TRUE(table.SplitLineBreaks());
  EXPECT_EQ(Dump(table), "one|x;two|~;y|~;");
}

TEST(TextTable, LinesAreRemovedAndCutButNeverAddedBySetLineCount) {
  CTextTable table;
  table.FromText("a\t1\nb\t2\nc\t3");
  table.SetLineCount(9);
  EXPECT_EQ(table.GetLineCount(), 3);
  ASSERT_TRUE(table.RemoveLine(1));
  EXPECT_EQ(Dump(table), "a|1;c|3;");
  EXPECT_FALSE(table.RemoveLine(2));
  table.SetLineCount(1);
  EXPECT_EQ(Dump(table), "a|1;");
  // The regrown lines hold null cells; the texts cut off before do not come back.
  ASSERT_TRUE(table.SetAt(2, 0, "z"));  // lines grow again with empty cells
  EXPECT_EQ(Dump(table), "a|1;~|~;z|~;");
  CTextTable copy;
  ASSERT_TRUE(copy.CopyFrom(&table));
  EXPECT_EQ(Dump(copy), Dump(table));
  EXPECT_FALSE(copy.CopyFrom(nullptr));
  table.Clear();
  EXPECT_EQ(table.GetLineCount(), 0);
  EXPECT_EQ(table.GetAt(0, 0), nullptr);
}

TEST(TextTable, ShrinkingFieldsDropsThem) {
  CTextTable table;
  table.FromText("a\tb\tc\nd\te\tf");
  // The arguments are lines, then fields: fields 1 and 2 are dropped and a third line of null is
  // added.
  ASSERT_TRUE(table.Resize(3, 1));
  EXPECT_EQ(Dump(table), "a;d;~;");
}

TEST(TableFontDescription, InitSetsBothFonts) {
  CTableFontDescription description;
  // The memory is filled with a non-zero pattern first, so a zero found afterwards must have been
  // written by Init.
  std::memset(&description, 0x55, sizeof(description));
  description.Init();
  EXPECT_STREQ(description.m_headerFace, "MS Sans Serif");
  EXPECT_STREQ(description.m_cellFace, "MS Sans Serif");
  EXPECT_EQ(description.m_headerSize, 10);
  EXPECT_EQ(description.m_cellSize, 10);
  EXPECT_EQ(description.m_layout[0], 0);
  EXPECT_EQ(description.m_trailer[3], 0);
}
