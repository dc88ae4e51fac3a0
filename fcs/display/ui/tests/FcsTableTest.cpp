// The own-drawn grid: column layout in the profile, mouse sizing and
// reordering, current row, text and report export, and painting compared
// pixel by pixel on a DIB section.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/ui/FcsTable.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A 32-bit top-down DIB section in a memory context.
class GridCanvas {
 public:
  GridCanvas(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, so At can compute y * width + x
    // directly. Rows of 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~GridCanvas() {
    // The bitmap has to leave the context before it can be deleted. Its pixel memory goes with it,
    // so m_bits has no release of its own.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }
  // 0xRRGGBB.
  DWORD At(int x, int y) const {
    // GDI may hold drawing calls back in a batch; without the flush the memory could still show
    // the state before them.
    GdiFlush();
    return static_cast<const DWORD*>(m_bits)[y * m_width + x] & 0xFFFFFF;
  }
  // The right and bottom edges are excluded, as usual for a RECT.
  std::set<DWORD> Colours(const RECT& r) const {
    std::set<DWORD> colours;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) colours.insert(At(x, y));
    return colours;
  }
  RECT All() const { return RECT{0, 0, m_width, m_height}; }

 private:
  int m_width, m_height;
  void* m_bits = nullptr;
  HBITMAP m_bitmap = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

// The plain sum of the three channels, from 0 to 765; 0x808080 gives 384.
DWORD Brightness(DWORD rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); }
DWORD Brightest(const std::set<DWORD>& colours) {
  DWORD best = 0;
  for (DWORD c : colours) best = std::max(best, Brightness(c));
  return best;
}
// Starts from the largest possible sum, so an empty set yields 765, just as Brightest yields 0 for
// one.
DWORD Darkest(const std::set<DWORD>& colours) {
  DWORD best = 3 * 255;
  for (DWORD c : colours) best = std::min(best, Brightness(c));
  return best;
}

// COLORREF keeps red in the low byte and the canvas keeps blue there, so the two are swapped
// before comparing.
DWORD Rgb(COLORREF c) { return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c); }

// A table of rows x columns, every row and column shown, cell (r, c) "r.c".
void Fill(CFcsTable& table, int rows, int columns) {
  ASSERT_TRUE(table.SetSize(rows, columns));
  for (int c = 0; c < columns; ++c) {
    table.SetHeadingText(c, ("H" + std::to_string(c)).c_str());
    table.SetColumnShown(c, 1);
    for (int r = 0; r < rows; ++r) table.SetCell(r, c, (std::to_string(r) + "." + std::to_string(c)).c_str());
  }
  for (int r = 0; r < rows; ++r) table.SetRowShown(r, 1);
  // The columns are measured last, when headings and cells have their texts.
  ASSERT_TRUE(table.MeasureColumns(FALSE));
}

TEST(FcsTable, StoredWidthsAreLimitedAndOrdersThatAreNoPermutationAreReset) {
  FcsTestApp app;
  // Widths are limited to 8 through 1000, and a text that is no number falls back to the computed
  // width. Orders are limited first and then checked: 5 with 0 becomes 1 with 0, a valid
  // permutation, whereas 1 with 1 names a column twice and is reset to 0, 1.
  struct Case {
    const char* width1;
    const char* order1;
    const char* order2;
    int width;  // -1: the computed width
    int firstOrder, secondOrder;
  } cases[] = {
      {"2000", "1", "1", 1000, 0, 1},
      {"3", "1", "0", 8, 1, 0},
      {"wide", "0", "1", -1, 0, 1},
      {"120", "5", "0", 120, 1, 0},  // 5 is limited to 1
  };
  for (const Case& c : cases) {
    // The profile entries count from 1, so "FcsColumnsWidth1" belongs to column 0.
    WriteProfileStringValue("FcsTableFlags", "FcsColumnsWidth1", c.width1);
    WriteProfileStringValue("FcsTableFlags", "FcsColumnsOrder1", c.order1);
    WriteProfileStringValue("FcsTableFlags", "FcsColumnsOrder2", c.order2);
    CFcsTable table;
    ASSERT_TRUE(table.SetSize(1, 2));
    table.SetHeadingText(0, "Number");
    ASSERT_TRUE(table.LoadColumnLayout());
    const int computed = table.GetColumn(0)->defaultWidth;
    EXPECT_EQ(table.GetColumn(0)->width, c.width < 0 ? computed : c.width) << c.width1;
    EXPECT_EQ(table.GetColumn(0)->order, c.firstOrder) << c.order1 << c.order2;
    EXPECT_EQ(table.GetColumn(1)->order, c.secondOrder) << c.order1 << c.order2;
  }
}

TEST(FcsTable, SavedLayoutsAreReadBackByTheNextTable) {
  FcsTestApp app;
  CFcsTable table;
  Fill(table, 2, 3);
  table.SetColumnWidth(1, 77);
  // Positions are counted from 1 here: the third column moves to the front. The order field says
  // which column stands at a display position, not where a column went, so positions 0, 1 and 2
  // then hold columns 2, 0 and 1.
  ASSERT_TRUE(table.MoveColumn(3, 1));
  ASSERT_TRUE(table.SaveColumnLayout());
  CFcsTable next;
  // SetSize loads the saved layout by itself; no LoadColumnLayout call is needed.
  ASSERT_TRUE(next.SetSize(2, 3));
  EXPECT_EQ(next.GetColumn(1)->width, 77);
  EXPECT_EQ(next.GetColumn(0)->order, 2);
  EXPECT_EQ(next.GetColumn(1)->order, 0);
  EXPECT_EQ(next.GetColumn(2)->order, 1);
  CFcsTable fixed;
  // Has to precede SetSize, which would otherwise take the stored widths over.
  fixed.SetFixedWidths(TRUE);
  ASSERT_TRUE(fixed.SetSize(2, 3));
  EXPECT_EQ(fixed.GetColumn(1)->width, fixed.GetColumn(1)->defaultWidth) << "fixed widths ignore the profile";
}

TEST(FcsTable, AnEmptyTableAfterAFailedAllocationIsReported) {
  CFcsTable table;
  Fill(table, 3, 2);
  // The product is 2 to the 42nd cells, although each factor fits an int. After the failure the
  // table is empty rather than left at its former 3 x 2, and cell access yields null.
  EXPECT_EQ(table.SetSize(1 << 30, 4096), 0) << "32 TB of cells";
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.GetColumnCount(), 0);
  EXPECT_EQ(table.GetCell(0, 0), nullptr);
  EXPECT_TRUE(table.SetSize(2, 2)) << "the table is usable again";
  EXPECT_TRUE(table.SetCell(1, 1, "x"));
}

TEST(FcsTable, DraggingABorderLeftTakesWhatTheColumnCannotGiveFromItsLeftNeighbours) {
  CFcsTable table;
  Fill(table, 2, 3);
  // No column goes below 8. In the first case column 2 gives 40 - 8 = 32 of the 50 pixels and
  // column 1 the other 18, ending at 42. In the third, all three together can give just 2 + 1 + 42
  // = 45 of 60, and the rest of the drag has no effect. Dragging right widens the one column
  // alone.
  struct Case {
    int widths[3];
    int column;  // 1-based display position whose right border is dragged
    int dx;
    int expected[3];
  } cases[] = {
      {{60, 40, 50}, 2, -50, {42, 8, 50}},
      {{60, 40, 50}, 2, 30, {60, 70, 50}},
      {{10, 9, 50}, 3, -60, {8, 8, 8}},
      {{60, 40, 50}, 1, -20, {40, 40, 50}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) table.SetColumnWidth(i, c.widths[i]);
    // The right border of a column lies at the sum of the widths up to and including it, 100 for
    // column 2 in the first case.
    int border = 0;
    for (int i = 0; i < c.column; ++i) border += c.widths[i];
    int changed = 0;
    ASSERT_TRUE(table.OnMouseDown(nullptr, border, 2, POINT{0, 0}, &changed));
    ASSERT_TRUE(table.OnMouseUp(nullptr, border + c.dx, 2, POINT{0, 0}, &changed));
    EXPECT_EQ(changed, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.GetColumn(i)->width, c.expected[i]) << c.column << " " << c.dx;
  }
}

TEST(FcsTable, FixedWidthsIgnoreBorderDragsAndADoubleClickRestoresTheDefault) {
  CFcsTable table;
  Fill(table, 2, 2);
  table.SetColumnWidth(0, 60);
  table.SetFixedWidths(TRUE);
  int changed = 0;
  // A drag from the border at 60 to 20 would take 40 pixels off a column with free widths.
  table.OnMouseDown(nullptr, 60, 2, POINT{0, 0}, &changed);
  table.OnMouseUp(nullptr, 20, 2, POINT{0, 0}, &changed);
  EXPECT_EQ(table.GetColumn(0)->width, 60);
  // One pixel beside the border still counts as a hit. The double click works although the widths
  // are fixed for dragging.
  EXPECT_TRUE(table.OnDoubleClick(61, POINT{0, 0}));
  EXPECT_EQ(table.GetColumn(0)->width, table.GetColumn(0)->defaultWidth);
  EXPECT_FALSE(table.OnDoubleClick(30, POINT{0, 0})) << "away from a border";
}

TEST(FcsTable, AHeadingDropsItsColumnBeforeTheFirstColumnWhoseMiddleLiesRightOfThePointer) {
  CFcsTable table;
  Fill(table, 1, 3);
  // Equal widths put the borders at 50, 100 and 150 and the middles at 25, 75 and 125. The press
  // at 120 is well away from a border, so it takes hold of the heading instead of sizing. At the
  // release at 10 the first middle to the right is 25, so the column goes to the front.
  for (int i = 0; i < 3; ++i) table.SetColumnWidth(i, 50);
  int changed = 0;
  // The pointer on the heading of the third column, released at x 10.
  ASSERT_TRUE(table.OnMouseDown(nullptr, 120, 2, POINT{0, 0}, &changed));
  ASSERT_TRUE(table.OnMouseUp(nullptr, 10, 2, POINT{0, 0}, &changed));
  EXPECT_EQ(changed, 1);
  CSafeString text;
  ASSERT_TRUE(table.GetText(text));
  EXPECT_STREQ(text, "H2\tH0\tH1\r\n0.2\t0.0\t0.1\r\n");
}

TEST(FcsTable, TheCurrentRowIsClampedAndScrolledIntoView) {
  CFcsTable table;
  Fill(table, 20, 1);
  table.Layout(RECT{0, 0, 200, table.GetHeadingHeight() + 5 * table.GetRowHeight()});
  // Five of the 20 rows fit, and each case starts from the scroll position the last one left. Row
  // 5 scrolls just far enough, showing 1 to 5; row 2 is then in view and scrolls nothing. Row 40
  // is limited to 19, with 15 to 19 visible.
  struct Case {
    int row, current, first;
  } cases[] = {{5, 5, 1}, {2, 2, 1}, {0, 0, 0}, {40, 19, 15}, {-3, 0, 0}};
  for (const Case& c : cases) {
    table.SetCurrentRow(c.row);
    EXPECT_EQ(table.GetCurrentRow(), c.current) << c.row;
    EXPECT_EQ(table.GetFirstRow(), c.first) << c.row;
  }
  CFcsTable empty;
  // SetSize alone leaves the rows hidden, so there is no row for the selection to move to.
  ASSERT_TRUE(empty.SetSize(10, 1));
  empty.SetCurrentRow(5);
  EXPECT_EQ(empty.GetCurrentRow(), 0) << "no shown row";
}

TEST(FcsTable, HiddenRowsAndColumnsStayOutOfTheTextAndTheReport) {
  CFcsTable table;
  Fill(table, 3, 3);
  table.SetHeadingText(1, "Diffusion\nTime 1\n[ us ]");
  // Table and report number their alignments differently: the table's 2 is the report's 1, and the
  // table's 1 the report's 2.
  table.SetAlignment(0, 2);
  table.SetAlignment(1, 1);
  table.SetColumnShown(2, 0);
  table.SetRowShown(1, 0);
  CSafeString text;
  ASSERT_TRUE(table.GetText(text));
  EXPECT_STREQ(text, "H0\tDiffusion Time 1 [ us ]\r\n0.0\t0.1\r\n2.0\t2.1\r\n");
  CReportTable report;
  ASSERT_TRUE(table.ExportToReportTable(report, FALSE, FALSE));
  ASSERT_EQ(report.GetRows(), 2);
  ASSERT_EQ(report.GetColumns(), 2);
  // The line breaks of a heading become separate lines in the report, three here, but blanks in
  // the text, where they would break the heading row.
  EXPECT_EQ(report.GetHeadingLines(), 3);
  EXPECT_STREQ(report.GetCell(1, 1), "2.1");
  EXPECT_EQ(report.GetAlignment(0), 1) << "right";
  EXPECT_EQ(report.GetAlignment(1), 2) << "centred";
  // Row 1 is hidden, so the selection ends up on table row 2, the second of the shown rows, whose
  // first cell reads "2.0".
  table.SetCurrentRow(1);
  ASSERT_TRUE(table.ExportToReportTable(report, TRUE, FALSE));
  ASSERT_EQ(report.GetRows(), 1);
  EXPECT_STREQ(report.GetCell(0, 0), "2.0");
  ASSERT_TRUE(table.ExportToReportTable(report, FALSE, TRUE)) << "single selection: the current row";
  EXPECT_EQ(report.GetRows(), 1);
  for (int r = 0; r < 3; ++r) table.SetRowShown(r, 0);
  EXPECT_FALSE(table.ExportToReportTable(report, FALSE, FALSE)) << "no shown row";
}

TEST(FcsTable, PaintedCellsShowTheirColoursTheSelectionAndTheGrid) {
  CFcsTable table;
  Fill(table, 3, 2);
  table.SetColumnWidth(0, 80);
  table.SetColumnWidth(1, 80);
  // The two greys lie on either side of the switch in text colour: a background with a sum of 384
  // gets white text, one with 385 black.
  table.SetCellColour(0, 0, RGB(128, 128, 128));
  table.SetCellColour(0, 1, RGB(129, 128, 128));
  // The selection replaces a row's own colours, so it is kept away from row 0, whose greys are
  // examined.
  table.SetCurrentRow(2);
  GridCanvas canvas(240, 200);
  table.Layout(canvas.All());
  ASSERT_TRUE(table.Paint(canvas.dc(), canvas.All(), FALSE));
  const int h = table.GetHeadingHeight(), rh = table.GetRowHeight();
  // Row 0: grey (sum 384) with text lighter than it, then grey (sum 385)
  // with text darker than it.
  const RECT first{2, h + 1, 78, h + rh - 2}, second{82, h + 1, 158, h + rh - 2};
  // Both rectangles stop short of the grid lines, whose darker grey would spoil the darkest value
  // of the first cell. Smoothed text edges do no harm, as they lie between the text and background
  // colours.
  const std::set<DWORD> light = canvas.Colours(first), dark = canvas.Colours(second);
  EXPECT_EQ(light.count(0x808080), 1u);
  EXPECT_EQ(dark.count(0x818080), 1u);
  EXPECT_GT(Brightest(light), Brightness(0x808080)) << "white text";
  EXPECT_EQ(Darkest(light), Brightness(0x808080));
  EXPECT_LT(Darkest(dark), Brightness(0x818080)) << "black text";
  EXPECT_EQ(Brightest(dark), Brightness(0x818080));
  // Row 2 is current: the selection colour (navy) with white text.
  const RECT selected{4, h + 2 * rh + 3, 76, h + 3 * rh - 4};
  const std::set<DWORD> navy = canvas.Colours(selected);
  EXPECT_EQ(navy.count(0x000080), 1u);
  EXPECT_GT(Brightest(navy), Brightness(0x000080));
  EXPECT_EQ(Darkest(navy), Brightness(0x000080));
  // Grid lines under the rows and right of the columns; white beyond.
  EXPECT_EQ(canvas.At(40, h + rh - 1), 0x7F7F7Fu);
  // A cell's last pixel column and last pixel row belong to the grid: a width of 80 puts the line
  // at x 79. The columns end at 160, so x 200 is background.
  EXPECT_EQ(canvas.At(79, h + rh / 2), 0x7F7F7Fu);
  EXPECT_EQ(canvas.At(200, h + rh / 2), 0xFFFFFFu);
  EXPECT_EQ(canvas.At(40, h + 3 * rh + 10), 0xFFFFFFu);
  // The heading on the button face.
  EXPECT_EQ(canvas.Colours(RECT{4, 2, 20, h - 3}).count(Rgb(GetSysColor(COLOR_BTNFACE))), 1u);
}

TEST(FcsTable, RowsFromPointsCountFromTheFirstVisibleRow) {
  CFcsTable table;
  Fill(table, 10, 1);
  table.Layout(RECT{0, 0, 100, table.GetHeadingHeight() + 4 * table.GetRowHeight()});
  // Four rows fit, so 3 to 6 are visible. A point in the heading or below the last visible row
  // gives -1, even though the table has more rows further down.
  table.SetFirstRow(3);
  const int h = table.GetHeadingHeight(), rh = table.GetRowHeight();
  EXPECT_EQ(table.RowFromPoint(h - 1), -1);
  EXPECT_EQ(table.RowFromPoint(h), 3);
  EXPECT_EQ(table.RowFromPoint(h + 3 * rh + 1), 6);
  EXPECT_EQ(table.RowFromPoint(h + 4 * rh + 1), -1);
  SCROLLINFO info{};
  ASSERT_TRUE(table.GetScrollInfo(&info, TRUE));
  // nMax is the last row index, not the row count. With a page of 4, the highest first row is 10 -
  // 4 = 6, which is where the request for 9 ends.
  EXPECT_EQ(info.nMax, 9);
  EXPECT_EQ(info.nPage, 4u);
  EXPECT_EQ(info.nPos, 3);
  table.SetFirstRow(9);
  EXPECT_EQ(table.GetFirstRow(), 6) << "the last page stays full";
}

}  // namespace
