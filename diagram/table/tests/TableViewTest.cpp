// The table view on an offscreen window: measuring, the three arrange
// modes, scroll bars, pixels of heading, rows, selection and grid, and
// the mouse actions with their events.
#include "diagram/table/TableView.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/testing/TestDib.h"
#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/WindowCapture.h"

namespace {

// Records events and whether the view's lock was free when each came.
class CEventRecorder final : public IPlotwerkEventSink {
 public:
  // The lock is kept by reference, so the depths read in OnEvent are those at the moment of the
  // event.
  explicit CEventRecorder(CObjectLock& lock) : m_lock(lock) {}
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constants because the fixture owns the recorder as a member; no Release may
  // delete it.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP OnEvent(DISPID event, UINT, VARIANT*) override {
    events.push_back(event);
    // The flag is never reset, so one event sent under the lock, exclusive or shared, is still
    // known when TearDown checks it.
    if (m_lock.ExclusiveDepth() || m_lock.SharedDepth()) heldDuringEvent = true;
    return S_OK;
  }
  // Hands over the events so far and leaves the list empty, so each check sees only what came
  // since the previous one.
  std::vector<DISPID> Take() {
    std::vector<DISPID> taken;
    taken.swap(events);
    return taken;
  }
  std::vector<DISPID> events;
  bool heldDuringEvent = false;

 private:
  CObjectLock& m_lock;
};

// Dispatches what is queued for this thread and returns once the queue is empty. It never waits,
// so it can be called when nothing is pending.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A shown 300 x 200 view with three columns and 40 rows.
class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    CDataTable& table = view.Table();
    ASSERT_EQ(table.SetSize(40, 3), S_OK);
    const char* headings[] = {"Name", "Value", "Note"};
    for (LONG c = 0; c < 3; ++c) ASSERT_EQ(table.SetHeadingText(c, headings[c]), S_OK);
    for (LONG r = 0; r < 40; ++r) {
      CSafeString text;
      text.Format("row %ld", static_cast<long>(r));
      ASSERT_EQ(table.SetCellText(r, 0, text), S_OK);
      ASSERT_EQ(table.SetCellText(r, 2, "x"), S_OK);
    }
    // Column 1 holds numbers and the other two hold texts, so measuring and painting deal with
    // both kinds of cell.
    std::vector<double> values(40);
    for (int i = 0; i < 40; ++i) values[i] = i * 1.5;
    ASSERT_EQ(table.SetDataDouble(1, values.data(), 0, 40), S_OK);
    ASSERT_EQ(table.SetResolution(1, 0.1), S_OK);
    view.SetEventSink(&recorder);
    view.Reposition(0, 0, 300, 200);
    ASSERT_EQ(view.SetVisible(true), S_OK);
    // Recalculation needs the contents, the window size and the resolution, so it comes after all
    // of them.
    ASSERT_EQ(view.Recalculate(), S_OK);
    Drain();
    // Events from setting up are dropped; the tests compare complete event lists and must start
    // from an empty one.
    recorder.Take();
  }
  void TearDown() override {
    // The window is destroyed while the recorder still exists, and the lock check comes last so
    // that it covers events sent on the way.
    view.DestroyHandle();
    Drain();
    EXPECT_FALSE(recorder.heldDuringEvent);
    ClearRecordedError();
  }
  // Reads one pixel of the window as it is shown. The captured bitmap is copied into a 300 x 200
  // test bitmap, the size of the view, whose pixels can be read directly.
  COLORREF Pixel(int x, int y) {
    HBITMAP shown = yrel::platform::win::CaptureWindow(view.GetHwnd());
    CTestDib copy(300, 200);
    HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
    HGDIOBJ a = SelectObject(from, shown), b = SelectObject(to, copy.Bitmap());
    BitBlt(to, 0, 0, 300, 200, from, 0, 0, SRCCOPY);
    // The previous bitmaps must be selected back first, as GDI does not delete a bitmap that is
    // still selected into a device context.
    SelectObject(from, a);
    SelectObject(to, b);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(shown);
    return copy.Pixel(x, y);
  }
  static void Mouse(UINT message, int x, int y, WPARAM flags) {
    yrel::platform::InjectMouse(message, POINT{x, y}, flags);
    Drain();
  }
  // Adds up the widths in display order from the left edge, shifted by the horizontal offset.
  // Widths of 50 and 30 with an offset of 10 give 70 for position 1. Each call uses the current
  // widths and order, so the result changes after a drag or a move.
  LONG Border(LONG position) {  // window x of a display position's right border
    LONG x = -view.Table().GetHorizontalOffset();
    for (LONG j = 0; j <= position; ++j) x += view.Table().GetColumnWidth(view.Table().DisplayOrder()[j]);
    return x;
  }
  CTableView view;
  // Must stay declared after the view: members are initialised in order of declaration, and the
  // recorder takes the view's lock.
  CEventRecorder recorder{view.Lock()};
};

TEST_F(TableViewTest, MeasuringGivesHeadingAndRowHeightsAndOptimalWidths) {
  CDataTable& table = view.Table();
  EXPECT_GT(table.HeadingHeight, 8);
  EXPECT_GT(table.RowHeight, 0);
  for (LONG c = 0; c < 3; ++c) {
    const CTableColumn& column = table.Column(c);
    // The wider of heading and widest cell decides, plus 8 pixels. A heading of 40 with cells up
    // to 52 would give 60.
    EXPECT_EQ(column.OptimalWidth, std::max(column.HeadingWidth, column.CellWidth) + 8) << c;
    EXPECT_EQ(column.Width, column.OptimalWidth) << c;  // Free mode
  }
  // Free mode: a set width lasts until the next recalculation.
  ASSERT_EQ(table.SetColumnWidth(0, 200), S_OK);
  ASSERT_EQ(view.Recalculate(), S_OK);
  EXPECT_EQ(table.GetColumnWidth(0), table.Column(0).OptimalWidth);
  // Fixed mode keeps set widths; a negative one counts as 0.
  table.SetColumnArrangeMode(0);
  ASSERT_EQ(table.SetColumnWidth(0, -20), S_OK);
  ASSERT_EQ(table.SetColumnWidth(1, 90), S_OK);
  ASSERT_EQ(view.Recalculate(), S_OK);
  EXPECT_EQ(table.GetColumnWidth(0), 0);
  EXPECT_EQ(table.GetColumnWidth(1), 90);
}

TEST_F(TableViewTest, TheVerticalBarShowsWhenRowsDoNotFitAndTheFitModeNeedsNoHorizontalOne) {
  CDataTable& table = view.Table();
  EXPECT_TRUE(IsWindowVisible(view.VerticalBar().GetHwnd()));
  // The vertical bar takes its width from the client area, so column fitting and hit testing work
  // with the narrower area.
  EXPECT_EQ(table.ClientRight, 300 - CScrollBarControl::GetVerticalScrollBarWidth());
  LONG minimum, maximum, page, position;
  ASSERT_EQ(view.VerticalBar().GetRange(&minimum, &maximum, &page, &position), S_OK);
  EXPECT_EQ(maximum, 40);
  // The page is the number of rows fully in view, which makes the thumb's size match the visible
  // share of the 40 rows.
  EXPECT_EQ(page, table.FullyVisibleRowCount());
  // Wider columns than the client: a horizontal bar too.
  table.SetColumnArrangeMode(0);
  ASSERT_EQ(table.SetColumnWidth(2, 500), S_OK);
  // Layout is enough here: it places the bars for the widths as they are, without measuring the
  // contents again.
  ASSERT_EQ(view.Layout(), S_OK);
  EXPECT_TRUE(IsWindowVisible(view.HorizontalBar().GetHwnd()));
  EXPECT_TRUE(IsWindowVisible(view.Corner().GetHwnd()));
  // Fit: the columns fill the client width, no horizontal bar.
  table.SetColumnArrangeMode(2);
  ASSERT_EQ(view.Recalculate(), S_OK);
  EXPECT_FALSE(IsWindowVisible(view.HorizontalBar().GetHwnd()));
  EXPECT_EQ(table.GetTotalWidth(), table.ClientRight);
  // Few rows: no bars at all.
  ASSERT_EQ(table.SetSize(2, 3), S_OK);
  ASSERT_EQ(view.Recalculate(), S_OK);
  EXPECT_FALSE(IsWindowVisible(view.VerticalBar().GetHwnd()));
  EXPECT_EQ(table.ClientRight, 300);
}

TEST_F(TableViewTest, PaintingShowsHeadingRowsSelectionAndGrid) {
  CDataTable& table = view.Table();
  // Row 0 is the first one below the heading because nothing has been scrolled yet.
  const LONG rowY = table.HeadingHeight + table.RowHeight / 2;  // middle of row 0
  EXPECT_EQ(Pixel(Border(0) + 3, 2), GetSysColor(COLOR_BTNFACE));  // heading background
  // The grid line is the last pixel inside a column, so it is one to the left of the border
  // position. The samples at 3 pixels left miss it and show the cell itself.
  EXPECT_EQ(Pixel(Border(0) - 1, rowY), 0x7F7F7F);                 // vertical grid line
  // In the same way, the horizontal line is the last pixel row of a table row.
  EXPECT_EQ(Pixel(Border(0) - 3, table.HeadingHeight + table.RowHeight - 1), 0x7F7F7F);  // horizontal one
  EXPECT_EQ(Pixel(Border(0) - 3, rowY), 0xFFFFFF);
  ASSERT_EQ(table.SetRowSelected(0, TRUE), S_OK);
  ASSERT_EQ(table.SetCellFillColor(1, 2, RGB(0, 200, 0)), S_OK);
  view.Redraw();
  // A COLORREF keeps blue in the high byte, so 0x800000 is a dark blue and not a red.
  EXPECT_EQ(Pixel(Border(0) - 3, rowY), 0x800000);  // navy selection
  EXPECT_EQ(Pixel(Border(2) - 3, rowY + table.RowHeight), RGB(0, 200, 0));
  // Right of the columns: the fill colour.
  table.SetColumnArrangeMode(0);
  ASSERT_EQ(table.SetColumnWidth(2, 10), S_OK);
  ASSERT_EQ(view.Layout(), S_OK);
  view.Redraw();
  EXPECT_EQ(Pixel(Border(2) + 5, rowY), 0xFFFFFF);
}

TEST_F(TableViewTest, DraggingABorderLeftInFreeModePassesTheRestToTheLeft) {
  CDataTable& table = view.Table();
  // At 15 pixels wide the column can give up only 7 before it reaches the minimum of 8. Of the 20
  // pixels dragged, the other 13 must come from column 0.
  ASSERT_EQ(table.SetColumnWidth(1, 15), S_OK);
  const LONG first = table.GetColumnWidth(0);
  const LONG y = table.HeadingHeight / 2;
  Mouse(WM_LBUTTONDOWN, Border(1), y, MK_LBUTTON);
  EXPECT_EQ(table.DragColumn, 1);
  Mouse(WM_MOUSEMOVE, Border(1) - 20, y, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, Border(1) - 20, y, 0);
  EXPECT_EQ(table.GetColumnWidth(1), 8);
  EXPECT_EQ(table.GetColumnWidth(0), first - 13);
  // The release must end the drag, or later mouse moves would go on changing widths.
  EXPECT_EQ(table.DragColumn, -1);
}

TEST_F(TableViewTest, AFitModeDragMovesWidthButLeavesNoColumnNarrowerThanEightPixels) {
  CDataTable& table = view.Table();
  table.SetColumnArrangeMode(2);
  ASSERT_EQ(view.Layout(), S_OK);
  // In Fit mode the total has to stay as it is: what one column loses in a drag, the others gain.
  const LONG total = table.GetTotalWidth();
  const LONG y = table.HeadingHeight / 2;
  // Far past the left edge: the first column stops at 8 pixels.
  Mouse(WM_LBUTTONDOWN, Border(0), y, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, 0, y, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 0, y, 0);
  EXPECT_EQ(table.GetColumnWidth(0), 8);
  EXPECT_EQ(table.GetTotalWidth(), total);
  // The last border cannot be taken.
  Mouse(WM_LBUTTONDOWN, Border(2), y, MK_LBUTTON);
  // There is no column to the right of the last border to exchange width with, so the press starts
  // no drag.
  EXPECT_EQ(table.DragColumn, -1);
  Mouse(WM_LBUTTONUP, Border(2), y, 0);
}

TEST_F(TableViewTest, AHeadingDraggedOntoAnotherMovesItsColumn) {
  CDataTable& table = view.Table();
  const LONG y = table.HeadingHeight / 2;
  // Five pixels left of the border is outside its grip, so the press picks up the heading instead
  // of starting a width drag.
  Mouse(WM_LBUTTONDOWN, Border(0) - 5, y, MK_LBUTTON);
  EXPECT_EQ(table.MovingColumn, 0);
  // Two pixels before the last border is the right half of the last column, so column 0 lands
  // behind it and the other two move up.
  Mouse(WM_LBUTTONUP, Border(2) - 2, y, 0);
  EXPECT_EQ(table.DisplayOrder(), (std::vector<LONG>{1, 2, 0}));
  // Released over the right half of the column to its left: its own place.
  const LONG middleOfFirst = Border(0) - 2;
  Mouse(WM_LBUTTONDOWN, Border(1) - 3, y, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, middleOfFirst, y, 0);
  EXPECT_EQ(table.DisplayOrder(), (std::vector<LONG>{1, 2, 0}));
}

TEST_F(TableViewTest, AClickMakesARowCurrentOnlyWhenOneIsAndFiresTheEvent) {
  CDataTable& table = view.Table();
  const LONG x = Border(0) - 5;
  const LONG row2 = table.HeadingHeight + table.RowHeight * 2 + 2;
  Mouse(WM_LBUTTONDOWN, x, row2, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, x, row2, 0);
  // Without a current row a click does nothing and sends no event. The table must be given a
  // current row before the user can change it.
  EXPECT_EQ(table.GetCurrentDataRow(), -1);
  EXPECT_TRUE(recorder.Take().empty());
  table.SetCurrentDataRow(0);
  Mouse(WM_LBUTTONDOWN, x, row2, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, x, row2, 0);
  EXPECT_EQ(table.GetCurrentDataRow(), 2);
  // Exactly one event is expected: the click sends it, while setting row 0 directly on the table
  // above sent none.
  EXPECT_EQ(recorder.Take(), std::vector<DISPID>{kYrelTableCurrentRowChanged});
  // The current row is drawn as selected while nothing is selected.
  EXPECT_EQ(Pixel(Border(0) - 5, row2 + 1), 0x800000);
}

TEST_F(TableViewTest, ADoubleClickOnABorderGivesTheOptimalWidth) {
  CDataTable& table = view.Table();
  const LONG optimal = table.Column(0).OptimalWidth;
  // The column is first made 30 pixels too wide, so that the double click has something to
  // correct.
  ASSERT_EQ(table.SetColumnWidth(0, optimal + 30), S_OK);
  const LONG y = table.HeadingHeight / 2;
  Mouse(WM_LBUTTONDBLCLK, Border(0), y, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, Border(0), y, 0);
  EXPECT_EQ(table.GetColumnWidth(0), optimal);
}

TEST_F(TableViewTest, ScrollingWithTheBarsMovesTheTableAndAlwaysFires) {
  CDataTable& table = view.Table();
  // The bar is set to position 10 and the view is then told that it changed, the way a user's
  // scrolling arrives. The handler reads the position from the bar itself.
  view.VerticalBar().SetRange(0, 40, table.FullyVisibleRowCount(), 10);
  ASSERT_EQ(view.OnCommand(CTableView::kVerticalBarId, 0), S_OK);
  EXPECT_EQ(table.GetFirstVisibleRow(), 10);
  ASSERT_EQ(view.OnCommand(CTableView::kVerticalBarId, 0), S_OK);  // unchanged, still fired
  EXPECT_EQ(recorder.Take(),
            (std::vector<DISPID>{kYrelTableFirstVisibleRowChanged, kYrelTableFirstVisibleRowChanged}));
  // A row range beyond 16 bits scrolls too.
  ASSERT_EQ(table.SetSize(100000, 3), S_OK);
  ASSERT_EQ(view.Layout(), S_OK);
  recorder.Take();
  // The position is set on the raw window, below the control's own SetRange. For this row range
  // one step of the bar stands for four rows, so 20000 is read as 20000 * 4 = 80000. Positions
  // have to go through the control's conversion, never straight from the window.
  SetScrollPos(view.VerticalBar().GetHwnd(), SB_CTL, 20000, TRUE);
  ASSERT_EQ(view.OnCommand(CTableView::kVerticalBarId, 0), S_OK);
  EXPECT_EQ(table.GetFirstVisibleRow(), 80000);
  // Row numbers of the body follow the scroll position.
  EXPECT_EQ(table.RowAt(5, table.HeadingHeight + 1), 80000);
}

TEST_F(TableViewTest, TheCursorFollowsTheArea) {
  CDataTable& table = view.Table();
  EXPECT_EQ(table.HitTest(Border(0) - 6, table.HeadingHeight / 2), CTable::kHitHeading);
  // In Free mode a column border can be gripped beside the rows as well as in the heading.
  EXPECT_EQ(table.HitTest(Border(0), table.HeadingHeight + 3), CTable::kHitBorder);
  EXPECT_EQ(table.HitTest(Border(0) - 6, table.HeadingHeight + 3), CTable::kHitRow);
  EXPECT_EQ(table.HitTest(Border(2) + 20, 50), CTable::kHitElsewhere);
  table.SetColumnArrangeMode(0);
  // The same point as above now counts as part of the row, because Fixed mode does not let the
  // user drag widths.
  EXPECT_EQ(table.HitTest(Border(0), table.HeadingHeight + 3), CTable::kHitRow);  // no border handles
}

}  // namespace
