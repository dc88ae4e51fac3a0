// The table model: sizes and row maps, columns and their order, cells and
// colours, selection and the current row, scrolling and the tabbed text.
#include "diagram/table/Table.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"

namespace {

// Every test starts with 5 rows and 3 columns. The model is used without a window, so tests that
// depend on visible rows set the heights and the client area themselves.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(table.SetSize(5, 3), S_OK);
  }
  // Lists the data row behind each display row from the top, so a single comparison shows both
  // which rows are hidden and that the rest keep their order.
  std::vector<LONG> DisplayToData() {
    std::vector<LONG> rows;
    for (LONG d = 0; d < table.GetNumberDisplayRows(); ++d) rows.push_back(table.DisplayRowToDataRow(d));
    return rows;
  }
  std::string Text(LONG row, LONG column) {
    CSafeString text;
    // EXPECT is used because a gtest ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(table.GetCellText(row, column, &text), S_OK);
    return static_cast<const char*>(text);
  }
  CTable table;
};

TEST_F(TableTest, ANewSizeNumbersColumnsAndRowsInOrder) {
  EXPECT_EQ(table.DisplayOrder(), (std::vector<LONG>{0, 1, 2}));
  EXPECT_EQ(DisplayToData(), (std::vector<LONG>{0, 1, 2, 3, 4}));
  EXPECT_EQ(table.GetCurrentDataRow(), -1);
  for (LONG row = 0; row < 5; ++row) EXPECT_TRUE(table.GetUseRow(row));
  EXPECT_FALSE(table.GetUseRow(5));
  EXPECT_EQ(table.SetSize(-1, 2), E_INVALIDARG);
  EXPECT_EQ(table.SetSize(1, CTable::kLargest + 1), E_INVALIDARG);
  // The two refused sizes must leave the old one in place, so there are still 3 columns.
  EXPECT_EQ(table.GetColumnCount(), 3);
}

TEST_F(TableTest, HiddenRowsLeaveTheDisplayRows) {
  // With row 1 hidden, display rows 0 to 3 stand for data rows 0, 2, 3 and 4. Display row 4 is
  // then out of range and maps to -1.
  ASSERT_EQ(table.SetUseRow(1, FALSE), S_OK);
  EXPECT_EQ(table.GetNumberDisplayRows(), 4);
  EXPECT_EQ(table.DisplayRowToDataRow(1), 2);
  EXPECT_EQ(table.DataRowToDisplayRow(1), 1);  // the next shown row
  EXPECT_EQ(table.DataRowToDisplayRow(2), 1);
  EXPECT_EQ(table.DisplayRowToDataRow(4), -1);
  EXPECT_EQ(table.DataRowToDisplayRow(5), -1);
  ASSERT_EQ(table.SetUseRow(4, FALSE), S_OK);
  // Rows 0, 2 and 3 are still shown, so the count returned for the hidden last row is 3, one past
  // the last display row.
  EXPECT_EQ(table.DataRowToDisplayRow(4), 3);  // none follows: the display row count
  ASSERT_EQ(table.SetUseRow(1, 7), S_OK);       // any non-zero value shows it
  EXPECT_EQ(DisplayToData(), (std::vector<LONG>{0, 1, 2, 3}));
  EXPECT_EQ(table.SetUseRow(5, TRUE), E_INVALIDARG);
}

TEST_F(TableTest, MovingAColumnShiftsThoseBetween) {
  // The target position comes first and the source second. Moving from 2 to 0 pushes columns 0 and
  // 1 one place right, giving 2, 0, 1; moving from 0 to 2 pulls the others left, giving 1, 2, 0.
  // Equal positions change nothing.
  struct Case {
    LONG to, from;
    std::vector<LONG> expected;
  } cases[] = {{0, 2, {2, 0, 1}}, {2, 0, {1, 2, 0}}, {1, 1, {0, 1, 2}}};
  for (const Case& c : cases) {
    // A new table is used for each case because the expected orders assume the start 0, 1, 2.
    CTable fresh;
    ASSERT_EQ(fresh.SetSize(1, 3), S_OK);
    ASSERT_EQ(fresh.MoveColumn(c.to, c.from), S_OK);
    EXPECT_EQ(fresh.DisplayOrder(), c.expected) << c.to << " " << c.from;
  }
  EXPECT_EQ(table.MoveColumn(3, 0), E_INVALIDARG);
  EXPECT_EQ(table.MoveColumn(0, -1), E_INVALIDARG);
}

TEST_F(TableTest, ShrinkingAfterAMoveKeepsTheDisplayOrderAPermutation) {
  ASSERT_EQ(table.MoveColumn(0, 2), S_OK);  // 2, 0, 1
  // Column 2 stands first in the order when it is removed. Cutting off the end of the order
  // instead would leave 2, 0, and 2 would point past the two remaining columns.
  ASSERT_EQ(table.SetSize(5, 2), S_OK);
  EXPECT_EQ(table.DisplayOrder(), (std::vector<LONG>{0, 1}));
  // Columns added later join at the end of the order under their own numbers.
  ASSERT_EQ(table.SetSize(5, 4), S_OK);
  EXPECT_EQ(table.DisplayOrder(), (std::vector<LONG>{0, 1, 2, 3}));
}

TEST_F(TableTest, CellsGrowOnDemandAndDefaultElsewhere) {
  ASSERT_EQ(table.SetCellText(3, 1, "A"), S_OK);
  ASSERT_EQ(table.SetCellText(3, 0, "B"), S_OK);
  EXPECT_EQ(Text(3, 1), "A");
  EXPECT_EQ(Text(3, 0), "B");
  EXPECT_EQ(Text(3, 2), "");
  // Reading a cell that was never written, even far outside the 5 by 3 size, succeeds with an
  // empty text.
  EXPECT_EQ(Text(40, 9), "");
  ASSERT_EQ(table.SetCellText(9, 7, "beyond the rows"), S_OK);  // not checked against the size
  EXPECT_EQ(Text(9, 7), "beyond the rows");
  EXPECT_EQ(table.SetCellText(-1, 0, "x"), E_INVALIDARG);
  // Only negative indexes and those above kLargest are refused. The upper limit bounds how far a
  // single write can make the storage grow.
  EXPECT_EQ(table.SetCellText(0, CTable::kLargest + 1, "x"), E_INVALIDARG);

  ASSERT_EQ(table.SetCellFillColor(2, 2, RGB(1, 2, 3)), S_OK);
  ASSERT_EQ(table.SetCellTextColor(2, 2, RGB(4, 5, 6)), S_OK);
  EXPECT_EQ(table.GetCellFillColor(2, 2), RGB(1, 2, 3));
  EXPECT_EQ(table.GetCellTextColor(2, 2), RGB(4, 5, 6));
  EXPECT_EQ(table.GetCellFillColor(2, 1), 0xFFFFFF);
  // A colour of -1 removes the cell's own fill, so the table's FillColor shows through again. It
  // is read at the time of the call, which is why the value set afterwards is returned.
  ASSERT_EQ(table.SetCellFillColor(2, 2, -1), S_OK);
  table.FillColor = RGB(9, 9, 9);
  table.TextColor = RGB(8, 8, 8);
  EXPECT_EQ(table.GetCellFillColor(2, 2), RGB(9, 9, 9));
  EXPECT_EQ(table.GetCellTextColor(0, 0), RGB(8, 8, 8));
  EXPECT_EQ(table.SetCellTextColor(0, -1, 0), E_INVALIDARG);
}

TEST_F(TableTest, SelectionCountsChangesOnly) {
  ASSERT_EQ(table.SetRowSelected(2, TRUE), S_OK);
  // Any non-zero value selects. If this repeated call were counted, the one deselection below
  // would leave a count of 1 and HasSelectedRows would stay true with no row selected.
  ASSERT_EQ(table.SetRowSelected(2, 5), S_OK);  // already set
  EXPECT_TRUE(table.HasSelectedRows());
  ASSERT_EQ(table.SetRowSelected(2, FALSE), S_OK);
  EXPECT_FALSE(table.HasSelectedRows());
  ASSERT_EQ(table.SetRowSelected(0, TRUE), S_OK);
  ASSERT_EQ(table.SetRowSelected(4, TRUE), S_OK);
  // Clearing has to reset both the flags of the rows and the count; the next two checks look at
  // one each.
  table.DeselectAllRows();
  EXPECT_FALSE(table.IsRowSelected(4));
  EXPECT_FALSE(table.HasSelectedRows());
  EXPECT_EQ(table.SetRowSelected(5, TRUE), E_INVALIDARG);
}

TEST_F(TableTest, TheCurrentRowIsBroughtIntoView) {
  // 3 fully visible rows: heading 20, rows 10, client 50 high.
  ASSERT_EQ(table.SetSize(20, 3), S_OK);
  table.HeadingHeight = 20;
  table.RowHeight = 10;
  table.ClientBottom = 50;
  // The heading takes 20 of the 50 pixels, and the remaining 30 hold three rows of 10.
  EXPECT_EQ(table.FullyVisibleRowCount(), 3);
  // Row 20 does not exist, so the last row 19 becomes current. To show it at the bottom of three
  // rows, the view starts at 19 - 3 + 1 = 17.
  table.SetCurrentDataRow(20);
  EXPECT_EQ(table.GetCurrentDataRow(), 19);
  EXPECT_EQ(table.GetFirstVisibleRow(), 17);
  table.SetCurrentDisplayRow(0);
  EXPECT_EQ(table.GetCurrentDataRow(), 0);
  EXPECT_EQ(table.GetFirstVisibleRow(), 0);
  table.SetCurrentDataRow(-1);
  EXPECT_EQ(table.GetCurrentDataRow(), -1);
  EXPECT_EQ(table.GetCurrentDisplayRow(), -1);
  // The last useful start is 20 - 3 = 17, where the final page is full.
  table.SetFirstVisibleRow(100);
  EXPECT_EQ(table.GetFirstVisibleRow(), 17);
  table.SetFirstVisibleRow(-4);
  EXPECT_EQ(table.GetFirstVisibleRow(), 0);
  table.SetHorizontalOffset(-3);
  EXPECT_EQ(table.GetHorizontalOffset(), 0);
  // Shrinking brings both back into range.
  table.SetCurrentDataRow(15);
  // With 4 rows left, the current row drops from 15 to 3 and the first visible row to 4 - 3 = 1.
  ASSERT_EQ(table.SetSize(4, 3), S_OK);
  EXPECT_EQ(table.GetCurrentDataRow(), 3);
  EXPECT_EQ(table.GetFirstVisibleRow(), 1);
}

TEST_F(TableTest, ACurrentDataRowIsKeptAsGivenBelowTheRowCountAndANegativeOneMeansNone) {
  ASSERT_EQ(table.SetSize(20, 3), S_OK);
  table.HeadingHeight = 20;
  table.RowHeight = 10;
  table.ClientBottom = 50;
  // The cases share one table and run in order, so each starts from the view the previous one
  // left. After row 25 the view starts at 17; row 7 lies above it and becomes the top row, and the
  // negative rows then leave it at 7.
  struct Case {
    LONG given, current, display, firstVisible;
  } cases[] = {
      {25, 19, 19, 17},  // beyond the rows: the last one
      {7, 7, 7, 7},
      {-1, -1, -1, 7},   // none current; the view stays where it was
      {-5, -5, -1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    table.SetCurrentDataRow(c.given);
    EXPECT_EQ(table.GetCurrentDataRow(), c.current);
    // The data row keeps a negative number as given, while the display row is -1 for every
    // negative one. Code that looks for "none current" must test for below zero, not for -1.
    EXPECT_EQ(table.GetCurrentDisplayRow(), c.display);
    EXPECT_EQ(table.GetFirstVisibleRow(), c.firstVisible);
  }
}

TEST_F(TableTest, FittingFillsTheClientWidthExactly) {
  CTable fit;
  ASSERT_EQ(fit.SetSize(1, 2), S_OK);
  ASSERT_EQ(fit.SetColumnWidth(0, 50), S_OK);
  ASSERT_EQ(fit.SetColumnWidth(1, 30), S_OK);
  fit.ClientRight = 101;
  // Widths 50 and 30 are stretched from 80 to 101 in proportion: 50 * 101 / 80 = 63.125 gives 63,
  // and 37.875 gives 38. Cutting both down would give 63 + 37 = 100 and leave a gap of one pixel.
  fit.SetColumnArrangeMode(2);
  EXPECT_EQ(fit.GetColumnWidth(0), 63);
  EXPECT_EQ(fit.GetColumnWidth(1), 38);
  EXPECT_EQ(fit.GetTotalWidth(), 101);
  // A hidden column no longer counts in the total, and hiding alone does not stretch the remaining
  // one: it stays at 63.
  ASSERT_EQ(fit.SetUseColumn(1, FALSE), S_OK);
  EXPECT_EQ(fit.GetTotalWidth(), 63);
}

TEST_F(TableTest, TheTabbedTextHasHeadingsAndTheShownCells) {
  CTable small;
  ASSERT_EQ(small.SetSize(2, 3), S_OK);
  ASSERT_EQ(small.SetHeadingText(0, "A"), S_OK);
  // The carriage return and the line feed in a heading each become one space, hence the two spaces
  // in the expected text. Left in, they would break the heading line in two.
  ASSERT_EQ(small.SetHeadingText(1, "B\r\nline"), S_OK);
  ASSERT_EQ(small.SetHeadingText(2, "hidden"), S_OK);
  ASSERT_EQ(small.SetUseColumn(2, FALSE), S_OK);
  ASSERT_EQ(small.SetCellText(0, 0, "1"), S_OK);
  ASSERT_EQ(small.SetCellText(0, 1, "2\t3"), S_OK);
  ASSERT_EQ(small.SetCellText(1, 0, "gone"), S_OK);
  ASSERT_EQ(small.SetUseRow(1, FALSE), S_OK);
  CSafeString text;
  ASSERT_EQ(small.GetTabbedText(&text), S_OK);
  // The hidden column and the hidden row are both left out. A tab within a cell's text passes
  // through unchanged.
  EXPECT_STREQ(text, "A\tB  line\r\n1\t2\t3\r\n");
  // The text follows the display order, for the headings as well as for the cells.
  ASSERT_EQ(small.MoveColumn(0, 1), S_OK);
  ASSERT_EQ(small.GetTabbedText(&text), S_OK);
  EXPECT_STREQ(text, "B  line\tA\r\n2\t3\t1\r\n");
  CTable none;
  ASSERT_EQ(none.SetSize(2, 0), S_OK);
  ASSERT_EQ(none.GetTabbedText(&text), S_OK);
  // Without columns there is still one line end for the heading and one for each of the two rows.
  EXPECT_STREQ(text, "\r\n\r\n\r\n");
}

}  // namespace
