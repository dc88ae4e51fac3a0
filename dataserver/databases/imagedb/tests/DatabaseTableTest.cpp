/*
 * Drives a CDatabaseTable without a real view: a table is filled with numbered texts at fixed
 * pixel sizes, then its layout, scrolling, column order, border dragging, measuring and drawing
 * are compared with values worked out by hand. Fill gives the tests their common geometry and
 * Order reads back the display order after a move. Drags run as BeginDrag, optionally TrackDrag,
 * then EndDrag against a small hidden window, while the drawing test reads pixels from a memory
 * bitmap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseTable.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/WinUser.h"

namespace {

// A table of `columns` columns of width 50 and `records` records, with heights fixed.
void Fill(CDatabaseTable& t, int columns, int records, int width = 50) {
  for (int c = 0; c < columns; ++c) {
    t.Texts().SetAt(0, c, ("Title " + std::to_string(c)).c_str());
    for (int r = 1; r <= records; ++r) t.Texts().SetAt(r, c, ("cell " + std::to_string(r) + "," + std::to_string(c)).c_str());
  }
  t.SetHeights(24, 17);
  // The area holds the columns exactly, under a 24 pixel title row and above five 17 pixel rows:
  // three columns give 150 by 109.
  RECT area{0, 0, columns * width, 24 + 17 * 5};
  t.ComputeLayout(area);
  for (int c = 0; c < columns; ++c) t.SetColumnWidth(c, width);
  t.ComputeLayout(area);
}

std::vector<int> Order(const CDatabaseTable& t) {
  std::vector<int> order;
  for (int p = 0; p < t.GetColumnCount(); ++p) order.push_back(t.GetDisplayEntry(p));
  return order;
}

class DatabaseTableTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // The drag tests pass this popup to the table. It is created without WS_VISIBLE, and at 400
    // pixels it is wider than four 50 pixel columns, which leaves room to press beyond them.
    window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    ReportingTest::TearDown();
  }
  HWND window = nullptr;
};

TEST_F(DatabaseTableTest, LayoutRowsAndScrollRanges) {
  CDatabaseTable t;
  Fill(t, 3, 20);
  EXPECT_EQ(t.GetRecordCount(), 20);
  EXPECT_EQ(t.GetRowsPerPage(), 5) << "(109 - 24) / 17";
  EXPECT_EQ(t.GetRowsInView(), 5);
  // One pixel more than five rows: 86 / 17 is 5 with 1 left over, so a sixth row shows a sliver.
  t.ComputeLayout(RECT{0, 0, 150, 24 + 17 * 5 + 1});
  EXPECT_EQ(t.GetRowsInView(), 6) << "a partly visible row counts in view";
  EXPECT_EQ(t.GetRowsPerPage(), 5);
  EXPECT_EQ(t.GetTotalWidth(), 150);
  t.SetColumnVisible(1, 0);
  t.ComputeLayout(RECT{0, 0, 120, 100});
  EXPECT_EQ(t.GetTotalWidth(), 100) << "hidden columns take no width";

  // The client is now 100 high, so a page is (100 - 24) / 17 = 4 rows. Focus on 12 scrolls to 9,
  // showing rows 9 to 12; going back to 3 puts row 3 at the top.
  t.SetFocusRow(12);
  EXPECT_EQ(t.GetFirstRow(), 12 - t.GetRowsPerPage() + 1) << "the least scroll that shows the focus row";
  t.SetFocusRow(3);
  EXPECT_EQ(t.GetFirstRow(), 3);
  t.SetFocusRow(99);
  EXPECT_EQ(t.GetFocusRow(), 19);
  t.SetFocusRow(-4);
  EXPECT_EQ(t.GetFocusRow(), 0);
  // The first row is limited so that the last page stays full: 20 records less 4 per page gives
  // 16.
  t.SetFirstRow(50);
  EXPECT_EQ(t.GetFirstRow(), 20 - t.GetRowsPerPage());
  t.SetFirstRow(-1);
  EXPECT_EQ(t.GetFirstRow(), 0);

  EXPECT_EQ(t.RowAt(10, 23), -1) << "the title row";
  EXPECT_EQ(t.RowAt(10, 24), 0);
  EXPECT_EQ(t.RowAt(10, 24 + 17 * 2 + 5), 2);
  // Hits count from the first visible row: y = 41 lies one row below the titles, so it gives 4 + 1
  // = 5.
  t.SetFirstRow(4);
  EXPECT_EQ(t.RowAt(10, 24 + 17), 5);
  EXPECT_EQ(t.RowAt(10, 24 + 17 * 10), -1) << "below the rows in view";

  SCROLLINFO rows{}, across{};
  t.SetOffset(-5);
  EXPECT_EQ(t.GetOffset(), 0);
  t.SetOffset(30);
  t.GetScrollInfo(rows, SB_VERT);
  t.GetScrollInfo(across, SB_HORZ);
  // The vertical range ends at the last record's index, 20 - 1, and its position is the first row
  // set above. The horizontal one is in pixels: two visible columns of 50 against a client of 120.
  EXPECT_EQ(rows.nMax, 19);
  EXPECT_EQ(rows.nPage, 4u) << "(100 - 24) / 17 whole rows";
  EXPECT_EQ(rows.nPos, 4);
  EXPECT_EQ(across.nMax, 100);
  EXPECT_EQ(across.nPage, 120u);
  EXPECT_EQ(across.nPos, 30);
}

TEST_F(DatabaseTableTest, MovingAColumnShiftsTheOthers) {
  // Positions count from 1 while `order` lists entries from 0, and the moved column lands just
  // before `to`. With {5, 2} entry 1 leaves position 2 and goes in front of entry 4, giving 0, 2,
  // 3, 1, 4. A move that changes nothing still answers 1; a position outside 1 to 5 answers 0.
  struct Case {
    int to, from;
    std::vector<int> order;
    int answer;
  };
  const Case cases[] = {
      {1, 4, {3, 0, 1, 2, 4}, 1}, {5, 2, {0, 2, 3, 1, 4}, 1}, {3, 3, {0, 1, 2, 3, 4}, 1},
      {2, 1, {0, 1, 2, 3, 4}, 1}, {0, 2, {0, 1, 2, 3, 4}, 0}, {2, 6, {0, 1, 2, 3, 4}, 0},
  };
  for (const Case& c : cases) {
    CDatabaseTable t;
    Fill(t, 5, 3);
    EXPECT_EQ(t.MoveColumn(c.to, c.from), c.answer) << c.to << "<-" << c.from;
    EXPECT_EQ(Order(t), c.order) << c.to << "<-" << c.from;
  }
}

TEST_F(DatabaseTableTest, TitlesAreMovedByDraggingThemOntoAnotherColumn) {
  struct Case {
    int pressX, releaseX;
    std::vector<int> order;
    int answer;
  };
  // The columns start at 0, 50, 100 and 150. Presses at 25 and 125 are in the middle of a title,
  // well away from the borders, where a press would start a resize instead.
  const Case cases[] = {
      {125, 10, {2, 0, 1, 3}, 1},   // onto the left half of the first column
      {25, 130, {1, 2, 0, 3}, 1},   // onto the right half of the third: just before the fourth
      {25, 190, {0, 1, 2, 3}, 0},   // right half of the last: unchanged
  };
  for (const Case& c : cases) {
    CDatabaseTable t;
    Fill(t, 4, 3);
    EXPECT_EQ(t.BeginDrag(window, c.pressX, 5, FALSE), 1);
    EXPECT_NE(t.GetMoveColumn(), 0);
    EXPECT_EQ(t.EndDrag(window, c.releaseX), c.answer);
    EXPECT_EQ(Order(t), c.order) << c.pressX << "->" << c.releaseX;
    EXPECT_EQ(t.GetMoveColumn(), 0);
  }
  CDatabaseTable t;
  Fill(t, 4, 3);
  EXPECT_EQ(t.BeginDrag(window, 25, 40, FALSE), 0) << "a press on a row moves nothing";
  EXPECT_EQ(t.BeginDrag(window, 390, 5, FALSE), 0) << "beyond all columns";
}

TEST_F(DatabaseTableTest, BordersAreDraggedAndShrinkingCarriesToTheLeft) {
  CDatabaseTable t;
  Fill(t, 4, 3);
  EXPECT_EQ(t.IsOverBorder(101), 1);
  EXPECT_EQ(t.IsOverBorder(97), 0);
  // Widening the second column.
  ASSERT_EQ(t.BeginDrag(window, 99, 5, FALSE), 1);
  EXPECT_TRUE(t.IsResizing());
  // The new width is the release point less the column's left edge, 130 - 50 = 80; the pixel
  // between the press at 99 and the border at 100 doesn't count.
  EXPECT_EQ(t.TrackDrag(window, 130, 5), 1);
  ASSERT_EQ(t.EndDrag(window, 130), 1);
  EXPECT_EQ(t.GetColumnWidth(1), 80);
  EXPECT_FALSE(t.IsResizing());
  // Shrinking the third column (border at 180) to x = 60: 120 pixels less.
  ASSERT_EQ(t.BeginDrag(window, 180, 5, FALSE), 1);
  ASSERT_EQ(t.EndDrag(window, 60), 1);
  // Of the 120 pixels the third column gives 42 (50 to 8) and the second 72 (80 to 8). The
  // remaining 6 come from the first, 50 to 44, and the three widths again add up to x = 60.
  EXPECT_EQ(t.GetColumnWidth(2), 8);
  EXPECT_EQ(t.GetColumnWidth(1), 8);
  EXPECT_EQ(t.GetColumnWidth(0), 44) << "the rest of the shrink is carried leftwards";
  // A border dragged beyond the client's left edge stops at left + 3.
  ASSERT_EQ(t.BeginDrag(window, 44, 5, FALSE), 1);
  ASSERT_EQ(t.EndDrag(window, -50), 1);
  EXPECT_EQ(t.GetColumnWidth(0), 8) << "3 pixels, at least the minimum";
  // With automatic widths a border press does not resize.
  EXPECT_EQ(t.BeginDrag(window, 16, 5, TRUE), 0);
  EXPECT_EQ(t.GetColumnWidth(1), 8);
}

TEST_F(DatabaseTableTest, MeasuringGivesMultiLineTitlesTheirHeight) {
  CDatabaseTable one, two;
  for (CDatabaseTable* t : {&one, &two}) {
    // The tables differ only in the second title line, so a difference in title height can come
    // from nothing else.
    t->Texts().SetAt(0, 0, t == &one ? "Stack Size" : "Stack Size\n( Pixel )");
    t->Texts().SetAt(0, 1, "Name");
    t->Texts().SetAt(1, 0, "512 x 512");
    t->Texts().SetAt(1, 1, "a much longer recording name");
    ASSERT_EQ(t->AutoWidths(FALSE), 1);
  }
  EXPECT_GT(two.GetTitleHeight(), one.GetTitleHeight() + 8);
  EXPECT_EQ(two.GetRowHeight(), one.GetRowHeight());
  const CDatabaseTable::Column* name = one.GetColumn(1);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->width, name->naturalWidth);
  EXPECT_EQ(name->naturalWidth, name->widestCell + 4) << "a long cell decides the width";
  EXPECT_GT(name->widestCell, name->titleBlock);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(DatabaseTableTest, DrawingLeavesTheAreaBelowAndRightOfTheCellsWhite) {
  CDatabaseTable t;
  Fill(t, 2, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 300;
  // A negative height makes the bitmap top-down, so its first row in memory is the top one.
  info.bmiHeader.biHeight = -200;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Every pixel starts in a colour that none of the checks expect, so an area the table leaves
  // unpainted shows up.
  std::fill(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + 300 * 200, 0x00123456u);
  t.SetFocusRow(1);
  ASSERT_EQ(t.Draw(dc, RECT{0, 0, 300, 200}, FALSE), 1);
  EXPECT_EQ(GetPixel(dc, 250, 10), RGB(255, 255, 255)) << "right of the last column";
  EXPECT_EQ(GetPixel(dc, 20, 150), RGB(255, 255, 255)) << "below the last row";
  // The cells cover 100 by 58 pixels. The first row spans y = 24 to 40 and the first column x = 0
  // to 49, so each grid line is the last pixel line of its cell.
  EXPECT_EQ(GetPixel(dc, 20, 24 + 16), RGB(127, 127, 127)) << "the grid line under the first row";
  EXPECT_EQ(GetPixel(dc, 49, 30), RGB(127, 127, 127)) << "the grid line right of the first column";
  EXPECT_EQ(GetPixel(dc, 10, 12), GetSysColor(COLOR_BTNFACE)) << "titles on the button face";
  EXPECT_EQ(GetPixel(dc, 10, 24 + 17 + 8), GetSysColor(COLOR_HIGHLIGHT)) << "the focus row is highlighted";
  CDatabaseTable empty;
  EXPECT_EQ(empty.Draw(dc, RECT{0, 0, 300, 200}, FALSE), 0);
  // This pixel had the title's button face after the first drawing, so the empty table must have
  // painted although Draw answered 0.
  EXPECT_EQ(GetPixel(dc, 10, 12), RGB(255, 255, 255)) << "a table without columns is white";
  // A bitmap can't be deleted while it is selected into a device context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
