/*
 * Drives a table through sizing, painting and mouse input and checks the widths, pixels and
 * selection that result. The fixture fills and measures the table on a canvas bitmap and then
 * fixes the column widths, so that borders lie at x = 60, 140 and 200 of a 240-pixel client area.
 * Mouse tests send a press, sometimes a move, and a release, and then read the widths or the
 * column order. Row positions come from the measured header and row heights, not from constants.
 */
#include "dataserver/drawing/TableModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/com/HResult.h"

namespace {


// Three columns "A", "B", "C" of fixed widths 60, 80, 60 and four rows.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.SetSize(3, 4);
    const char* headers[] = {"A", "B", "C"};
    for (int c = 0; c < 3; ++c) {
      table.SetHeaderText(c, headers[c]);
      for (int r = 0; r < 4; ++r) table.SetCellText(r, c, (std::string(headers[c]) + std::to_string(r)).c_str());
    }
    // The client area is 40 pixels wider than the three columns, which leaves a strip on the right
    // for the tests of what lies outside them.
    table.SetRect(0, 0, 240, 120);
    table.SetSizingMode(CTableModel::kFixedWidths);
    ASSERT_EQ(table.Measure(canvas.Bitmap(), FALSE), S_OK);
    // The widths are set after measuring so that they hold whatever the measuring chose.
    table.SetColumnWidth(0, 60);
    table.SetColumnWidth(1, 80);
    table.SetColumnWidth(2, 60);
  }
  // Needs a measured table. RowTop(4) is the bottom of the last row, as the rows count from 0 to
  // 3.
  int RowTop(int index) const { return table.GetHeaderHeight() + index * table.GetRowHeight(); }

  DibCanvas canvas{240, 120};
  CTableModel table;
};

}  // namespace

TEST(TableModel, NewTableHasTheDocumentedDefaults) {
  CTableModel table;
  EXPECT_EQ(table.GetSizingMode(), CTableModel::kResizable);
  EXPECT_EQ(table.GetSelectedRow(), -1);
  EXPECT_EQ(table.GetHeaderFontHeight(), 16);
  EXPECT_EQ(table.GetCellFontHeight(), 16);
  // Colours are COLORREF values with blue in the high byte, so 0x800000 is the dark blue that the
  // painting test expects as RGB(0, 0, 0x80).
  EXPECT_EQ(table.GetSelectionColor(), 0x800000);
  EXPECT_EQ(table.GetGridColor(), 0x7F7F7F);
  EXPECT_EQ(table.GetDefaultBackColor(), 0xFFFFFF);
  EXPECT_EQ(table.GetDefaultTextColor(), 0);
}

TEST(TableModel, FittingSharesTheClientWidthAndGivesTheRemainderToTheLastColumn) {
  CTableModel table;
  table.SetSize(4, 0);
  table.SetColumnWidth(0, 50);
  table.SetColumnWidth(1, 100);
  table.SetColumnWidth(2, 40);
  table.SetColumnWidth(3, 50);
  table.SetColumnVisible(2, FALSE);
  table.SetRect(0, 0, 301, 100);
  // The visible widths sum to 200 and are scaled to 301: 50 becomes 75.25, cut to 75, and 100
  // becomes 150.5, cut to 150. The last column takes what is left, 301 - 75 - 150 = 76. The hidden
  // column keeps its 40 and has no share.
  ASSERT_EQ(table.SetSizingMode(CTableModel::kFitted), S_OK);
  EXPECT_EQ(table.GetColumnWidth(0), 75);
  EXPECT_EQ(table.GetColumnWidth(1), 150);
  EXPECT_EQ(table.GetColumnWidth(3), 76);
  EXPECT_EQ(table.GetColumnWidth(2), 40);
}

TEST_F(TableTest, SelectingBeyondTheCountSelectsTheLastRow) {
  table.Select(99);
  EXPECT_EQ(table.GetSelectedRow(), 3);
  // Hiding row 1 moves row 2 up to visible index 1, while its row number stays 2.
  table.SetRowVisible(1, FALSE);
  EXPECT_EQ(table.GetVisibleRowCount(), 3);
  EXPECT_EQ(table.RowToVisibleIndex(2), 1);
}

TEST_F(TableTest, TextIsTabSeparatedWithCarriageReturnLineFeeds) {
  table.SetSize(2, 1);
  // The carriage return and the line feed each turn into a blank, hence the two blanks in the
  // expected text. Left as they are, they would break the header line in two.
  table.SetHeaderText(1, "Two\r\nlines");
  const std::string expected = "A\tTwo  lines\r\nA0\tB0\r\n";
  // Without a buffer the call only returns the length, which sizes the string for the second call.
  int size = table.GetText(nullptr);
  ASSERT_EQ(size, static_cast<int>(expected.size()));
  std::string text(static_cast<size_t>(size), '\0');
  table.GetText(text.data());
  EXPECT_EQ(text, expected);
}

TEST_F(TableTest, PaintedCellsHaveTheirColoursAndTheSelectionIsWhiteOnBlue) {
  table.SetCellColors(2, 1, RGB(0, 255, 0), -1);
  table.Select(1);
  ASSERT_EQ(table.Paint(canvas.Bitmap()), S_OK);
  const int header = table.GetHeaderHeight();
  const int rowHeight = table.GetRowHeight();
  ASSERT_GT(header, 8);
  ASSERT_GT(rowHeight, 0);
  // Header line in the face colour; cells in their backgrounds.
  EXPECT_TRUE(canvas.Holds(2, 2, 58, header - 2, CDrawingContext::GetFaceColor()));
  EXPECT_EQ(canvas.At(62, RowTop(2) + 2), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(2, RowTop(0) + 2), RGB(255, 255, 255));
  // Grid lines close every cell on the right and every row at the bottom.
  EXPECT_EQ(canvas.At(59, RowTop(0) + 3), RGB(0x7F, 0x7F, 0x7F));
  EXPECT_EQ(canvas.At(30, RowTop(1) - 1), RGB(0x7F, 0x7F, 0x7F));
  // The selected row: selection background with white text.
  const COLORREF selection = RGB(0, 0, 0x80);
  EXPECT_TRUE(canvas.Holds(62, RowTop(1) + 1, 138, RowTop(2) - 1, selection));
  EXPECT_TRUE(canvas.Holds(62, RowTop(1) + 1, 138, RowTop(2) - 1, RGB(255, 255, 255)));
  EXPECT_FALSE(canvas.Holds(62, RowTop(0) + 1, 138, RowTop(1) - 1, selection));
  // Right of the last column: the default background.
  EXPECT_EQ(canvas.At(220, 60), RGB(255, 255, 255));
}

TEST_F(TableTest, AlignmentAboveEightStopsPainting) {
  // The bad alignment is reported when the table is painted, with E_UNEXPECTED.
  table.SetColumnAlignment(1, 9);
  EXPECT_EQ(table.Paint(canvas.Bitmap()), E_UNEXPECTED);
}

TEST_F(TableTest, HitTestsTellBordersHeaderRowsAndOutside) {
  struct Case {
    int x, y, hit;
  } cases[] = {
      {59, 5, CTableModel::kHitBorder}, {30, 5, CTableModel::kHitHeader},   {30, RowTop(1) + 1, CTableModel::kHitRows},
      {230, 50, CTableModel::kHitOutside}, {-5, 50, CTableModel::kHitOutside},
  };
  for (const Case& c : cases) EXPECT_EQ(table.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  // A point in the header line belongs to no row and gives -1.
  EXPECT_EQ(table.RowFromPoint(30, RowTop(2) + 1), 2);
  EXPECT_EQ(table.RowFromPoint(30, 2), -1);
}

TEST_F(TableTest, DraggingABorderLeftPastItsColumnNarrowsTheColumnBefore) {
  table.SetSizingMode(CTableModel::kResizable);
  // Border of "B" at x = 140, dragged to 30: 110 pixels, "B" gives 72, "A" the rest.
  ASSERT_EQ(table.OnButtonDown(canvas.Bitmap(), 140, 5), S_OK);
  // While a border is held, the hit test answers with the border even for a point far from it.
  EXPECT_EQ(table.HitTest(100, 100), CTableModel::kHitBorder);
  table.OnMouseMove(canvas.Bitmap(), 80, 5);
  ASSERT_EQ(table.OnButtonUp(canvas.Bitmap(), 30, 5), S_OK);
  // "B" shrinks from 80 to the minimum of 8, which uses 72 of the 110 pixels. The other 38 come
  // off "A", 60 - 38 = 22, and "C" keeps its width.
  EXPECT_EQ(table.GetColumnWidth(1), 8);
  EXPECT_EQ(table.GetColumnWidth(0), 22);
  EXPECT_EQ(table.GetColumnWidth(2), 60);
}

TEST_F(TableTest, ABorderIsGrabbedInTheHeaderLineOrOnARowOnly) {
  table.SetSizingMode(CTableModel::kResizable);
  ASSERT_LT(RowTop(4), 110);  // room below the last row
  // Border of "B" at x = 140, released at 120: "B" narrows to 60 when grabbed.
  struct Case {
    int y, widthOfB;
  } cases[] = {{5, 60}, {RowTop(2) + 2, 60}, {RowTop(4) + 4, 80}};
  for (const Case& c : cases) {
    // The case before may have narrowed "B", so its border is moved back to x = 140. A press below
    // the last row still returns S_OK but grabs nothing.
    table.SetColumnWidth(1, 80);
    ASSERT_EQ(table.OnButtonDown(canvas.Bitmap(), 140, c.y), S_OK);
    ASSERT_EQ(table.OnButtonUp(canvas.Bitmap(), 120, c.y), S_OK);
    EXPECT_EQ(table.GetColumnWidth(1), c.widthOfB) << "y " << c.y;
    EXPECT_EQ(table.GetColumnWidth(0), 60) << "y " << c.y;
  }
}

TEST_F(TableTest, FittedBorderDragKeepsTheTotalWidth) {
  table.SetRect(0, 0, 200, 120);
  table.SetSizingMode(CTableModel::kFitted);  // 60, 80, 60 fit 200 exactly
  ASSERT_EQ(table.OnButtonDown(canvas.Bitmap(), 60, 5), S_OK);
  // "A" grows by 20 and the columns to its right pay for it in equal parts, 10 each.
  ASSERT_EQ(table.OnButtonUp(canvas.Bitmap(), 80, 5), S_OK);
  EXPECT_EQ(table.GetColumnWidth(0), 80);
  EXPECT_EQ(table.GetColumnWidth(1) + table.GetColumnWidth(2), 120);
  EXPECT_EQ(table.GetColumnWidth(1), 70);
  EXPECT_EQ(table.GetColumnWidth(2), 50);
}

TEST_F(TableTest, DraggingAHeaderMovesItsColumn) {
  ASSERT_EQ(table.OnButtonDown(canvas.Bitmap(), 20, 5), S_OK);  // header "A"
  // "C" spans 140 to 200 with its middle at 170. A release at 190 therefore drops "A" behind it,
  // and the order becomes B, C, A.
  ASSERT_EQ(table.OnButtonUp(canvas.Bitmap(), 190, 5), S_OK);   // right half of "C"
  EXPECT_EQ(table.GetDisplayColumn(0), 1);
  EXPECT_EQ(table.GetDisplayColumn(1), 2);
  EXPECT_EQ(table.GetDisplayColumn(2), 0);
  EXPECT_EQ(table.MoveColumn(0, 3), E_INVALIDARG);
}

TEST_F(TableTest, ClickingARowSelectsIt) {
  // The press alone selects the row; no release is needed.
  ASSERT_EQ(table.OnButtonDown(canvas.Bitmap(), 100, RowTop(2) + 2), S_OK);
  EXPECT_EQ(table.GetSelectedRow(), 2);
}

TEST(TableModel, NaturalWidthIsTheWiderOfHeaderAndCellsPlusEight) {
  // Header and cell texts of one column, each measured in the table's font.
  struct Case {
    const char* header;
    const char* cell;
  } cases[] = {{"Intensity (a.u.)", "7"}, {"N", "123456.789"}, {"Mean", "Mean"}};
  DibCanvas canvas{200, 100};
  for (const Case& c : cases) {
    int headerWidth = 0, cellWidth = 0, cy = 0;
    {
      // The braces end this context before the table measures on the same bitmap, because a bitmap
      // can be selected into only one device context at a time. Font kind and height must match
      // the table's defaults, or the widths would differ.
      CDrawingContext dc(canvas.Bitmap());
      dc.SetFontKind(1);
      dc.SetFontHeight(16);
      ASSERT_EQ(dc.MeasureText(&headerWidth, &cy, c.header, static_cast<int>(std::strlen(c.header))), S_OK);
      ASSERT_EQ(dc.MeasureText(&cellWidth, &cy, c.cell, static_cast<int>(std::strlen(c.cell))), S_OK);
    }
    ASSERT_GT(headerWidth, 0);
    CTableModel table;
    table.SetSize(1, 1);
    table.SetHeaderText(0, c.header);
    table.SetCellText(0, 0, c.cell);
    table.SetRect(0, 0, 200, 100);
    ASSERT_EQ(table.Measure(canvas.Bitmap(), FALSE), S_OK);
    const int expected = std::max(headerWidth, cellWidth) + 8;
    EXPECT_EQ(table.GetNaturalWidth(0), expected) << c.header;
    EXPECT_EQ(table.GetColumnWidth(0), expected) << c.header;
  }
}

TEST_F(TableTest, DoubleClickingABorderGivesTheColumnItsNaturalWidth) {
  table.SetSizingMode(CTableModel::kResizable);
  table.SetColumnWidth(1, 20);  // border of "B" at 80
  // The natural width was found during the fixture's measuring and does not change when the column
  // is narrowed.
  const int natural = table.GetNaturalWidth(1);
  ASSERT_GT(natural, 20);
  ASSERT_EQ(table.OnDoubleClick(canvas.Bitmap(), 80, 5), S_OK);
  EXPECT_EQ(table.GetColumnWidth(1), natural);
  EXPECT_EQ(table.GetColumnWidth(0), 60);
  // With fixed widths the double click still succeeds but resizes nothing.
  table.SetSizingMode(CTableModel::kFixedWidths);
  table.SetColumnWidth(1, 20);
  ASSERT_EQ(table.OnDoubleClick(canvas.Bitmap(), 80, 5), S_OK);
  EXPECT_EQ(table.GetColumnWidth(1), 20) << "fixed widths stay";
}
