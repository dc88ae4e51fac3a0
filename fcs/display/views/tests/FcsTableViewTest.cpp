// The result table pane of the correlation view on a real document: its
// scroll bars as the pane's size needs them, scrolling both ways, the left
// offset limit, the column cursor and double click, a layout asked for on
// another thread, the refreshes, the selection following a running job;
// and the fit view's table, which selects one row at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/data/WorkQueue.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "fcs/display/views/tests/FcsPaneTestFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace FcsTableViewTests {
namespace {

using namespace FcsPaneTesting;

// A running job as the table sees it: the entries it announced and the
// element it works on.
class ScriptedJob : public IFcsJobStatus {
 public:
  // Taken from the front, so entries reach the table in the order given here, and an entry once
  // taken does not come back.
  std::deque<FcsElement> announced;
  // The third number is the repetition and the fourth the correlation, where -1 stands for every
  // correlation of that repetition.
  FcsElement current{0, 0, 0, -1, 0};
  BOOL done = FALSE;
  int GetStatusTextId() const override { return 608; }
  double GetProgress() const override { return 0.5; }
  BOOL GetFreeStatusText(CSafeString&) const override { return FALSE; }
  BOOL IsDone() const override { return done; }
  BOOL IsViewPolling() const override { return TRUE; }
  BOOL TakeAnnouncedElement(FcsElement& element) override {
    if (announced.empty()) return FALSE;
    element = announced.front();
    announced.pop_front();
    return TRUE;
  }
  // Returns an element even when done is TRUE, so a pane can tell that the job has ended only by
  // asking IsDone.
  BOOL GetCurrentElement(FcsElement& element) override {
    element = current;
    return TRUE;
  }
};

// Rows stand for pairs of correlation m and repetition r, with r = -1 for the average.
// Correlations 0 to 2, with repetitions 0 to 2 and an average each, give the 12 rows that the
// tests count on.
class FcsTablePane : public FcsDiagramViews {
 protected:
  void SetUp() override {
    FcsDiagramViews::SetUp();
    auto* view = dynamic_cast<CFcsCorrelationView*>(document->WindowSet().GetView(2));
    ASSERT_NE(view, nullptr);
    correlationView = view;
    pane = view->GetTablePane();
    ASSERT_NE(pane, nullptr);
    table = pane->GetTable();
    ASSERT_NE(table, nullptr);
    data = table->GetSource();
    ASSERT_NE(data, nullptr);
    // The expected scroll ranges, row limits and row counts below are worked out from these 12
    // rows, so a document with another number stops the test here.
    ASSERT_EQ(table->GetShownRowCount(), 12);
    Resize(2000, 1000);
    total = table->GetTotalWidth();
    ASSERT_GT(total, 200);
    // The strip left of the columns is taken to be as wide as a row is high. A client x minus
    // strip is therefore an x within the table, which is what IsNearColumnBorder expects.
    strip = table->GetRowHeight();
  }
  // Sets the outer size, scroll bars included. MoveWindow sends the size message before it
  // returns, so the tests can check the new layout straight away.
  void Resize(int width, int height) { ::MoveWindow(pane->GetSafeHwnd(), 0, 0, width, height, TRUE); }
  // The height that holds the heading and n rows.
  int Rows(int n) const { return table->GetHeadingHeight() + n * table->GetRowHeight() + 2; }
  // The client area already leaves out a shown up-down bar, so the result holds only until the
  // next Resize or change of bars; call it afterwards.
  int TableWidth() const {
    const RECT client = ClientOf();
    return static_cast<int>(client.right - client.left) - strip;
  }
  RECT ClientOf() const {
    RECT client{};
    ::GetClientRect(pane->GetSafeHwnd(), &client);
    return client;
  }
  // Reads the selection from the data, not from the table, so it also sees what another pane on
  // the same data selected. An entry without a shown row is not reported.
  std::vector<int> Selected() const {
    std::vector<int> rows;
    int m = -1, r = -1;
    for (int row = 0; row < table->GetShownRowCount(); ++row)
      if (table->GetRowMeasurement(table->GetDataRow(row), &m, &r) && data->GetSelected(m, r)) rows.push_back(row);
    return rows;
  }
  // A shown row is first turned into its data row, because hidden rows make the two numberings
  // differ.
  std::pair<int, int> EntryOfRow(int row) const {
    int m = -1, r = -1;
    table->GetRowMeasurement(table->GetDataRow(row), &m, &r);
    return {m, r};
  }
  // The commands posted to the correlation view since the last call.
  std::vector<UINT> PostedToParent() {
    std::vector<UINT> commands;
    MSG message{};
    // The messages are removed without being dispatched, so the view never acts on them. Calling
    // this and dropping the result empties the queue before a step whose posts are to be checked.
    while (PeekMessageA(&message, correlationView->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
      commands.push_back(LOWORD(message.wParam));
    return commands;
  }

  CFcsView* correlationView = nullptr;
  CFcsTableView* pane = nullptr;
  CFcsResultTable* table = nullptr;
  IFcsData* data = nullptr;
  // total is the width of the columns without the strip, as it was in SetUp. Once a test changes
  // column widths it has to ask GetTotalWidth again.
  int total = 0, strip = 0;
};

TEST_F(FcsTablePane, ScrollBarsAreShownWhileTheTableNeedsThem) {
  // The bar sizes depend on the system's settings, so the cases are built from them and not from
  // fixed pixels.
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // The cases run in order on one pane, and the last repeats the first to show that the bars go
  // away again. In the up-down bar case, with a bar 17 wide, the table has 8 pixels to spare until
  // the bar for the hidden rows takes 17; it is then 9 short and needs the left-right bar too.
  struct Case {
    const char* what;
    int width, height;
    BOOL horizontal, vertical;
  } cases[] = {
      {"room for all", total + strip + barWidth + 40, Rows(14) + barHeight, FALSE, FALSE},
      {"too narrow", total / 2, Rows(14) + barHeight, TRUE, FALSE},
      {"too short", total + strip + barWidth + 40, Rows(5), FALSE, TRUE},
      {"both", total / 2, Rows(5), TRUE, TRUE},
      {"wide enough until the up-down bar takes its width", total + strip + barWidth / 2, Rows(5), TRUE, TRUE},
      {"room again", total + strip + barWidth + 40, Rows(14) + barHeight, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    Resize(c.width, c.height);
    EXPECT_EQ(pane->IsHorizontalBarShown(), c.horizontal) << c.what;
    EXPECT_EQ(pane->IsVerticalBarShown(), c.vertical) << c.what;
    // The window's own style has to agree with what the pane reports, since Windows draws the bars
    // by the style.
    const LONG_PTR style = GetWindowLongPtrA(pane->GetSafeHwnd(), GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, c.horizontal != FALSE) << c.what;
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.vertical != FALSE) << c.what;
    // GetScrollInfo fails unless the structure's size is filled in. Both ranges are read in every
    // case, so they have to be kept up even while a bar is hidden.
    SCROLLINFO rows{sizeof(SCROLLINFO), SIF_ALL}, across{sizeof(SCROLLINFO), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(pane->GetSafeHwnd(), SB_VERT, &rows));
    ASSERT_TRUE(GetScrollInfo(pane->GetSafeHwnd(), SB_HORZ, &across));
    // nMax is the last row's index and not a count: 12 rows run from 0 to 11.
    EXPECT_EQ(rows.nMax, 11) << c.what;
    EXPECT_EQ(static_cast<int>(rows.nPage), std::min(12, table->GetRowsPerPage())) << c.what;
    // Only the up-down bar narrows the columns' area; the left-right bar takes height.
    const int width = c.width - strip - (c.vertical ? barWidth : 0);
    // The largest offset is total - width / 2, and a view that starts there ends at total + width
    // / 2. With total 1000 and width 400 it shows 800 to 1200, the right half empty.
    EXPECT_EQ(across.nMax, total + width / 2) << c.what << ": half a width beyond the table";
    // A lower bound only, as boxes made for a taller pane may still be there.
    EXPECT_GE(pane->GetCheckBoxes().GetCount(), std::min(12, table->GetRowsPerPage())) << c.what << ": a box per row";
  }
}

TEST_F(FcsTablePane, ScrollingMovesTheRowsAndTheLeftOffsetWithinTheirRanges) {
  Resize(total / 2, Rows(5));
  ASSERT_TRUE(pane->IsVerticalBarShown());
  // Asked of the table and not taken as 5, because the left-right bar shown at this width also
  // takes height.
  const int fit = table->GetRowsPerPage();
  ASSERT_GT(fit, 1);
  // Row 3 gets the one unchecked box. The state of the topmost box then tells whether the boxes
  // moved along with the rows.
  ASSERT_TRUE(data->SetExcluded(EntryOfRow(3).first, EntryOfRow(3).second, TRUE));
  // Each step starts where the one before it ended. With 4 rows to a page the first row goes 1, 5,
  // 3, then 8 as the limit 12 - 4 for a thumb at 100, then 4, 0 and 0.
  struct Step {
    int code, position, first;
  } rows[] = {{SB_LINEDOWN, 0, 1},          {SB_PAGEDOWN, 0, std::min(1 + fit, 12 - fit)},
              {SB_THUMBPOSITION, 3, 3},     {SB_THUMBTRACK, 100, 12 - fit},
              {SB_PAGEUP, 0, 12 - 2 * fit}, {SB_THUMBPOSITION, 0, 0},
              {SB_LINEUP, 0, 0}};
  for (const Step& s : rows) {
    SendMessageA(pane->GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(s.code, s.position), 0);
    // For a page of more than 6 rows, 12 - 2 * fit falls below 0, while the first row stops at 0.
    EXPECT_EQ(table->GetFirstRow(), std::max(0, s.first)) << s.code << " " << s.position;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS};
    GetScrollInfo(pane->GetSafeHwnd(), SB_VERT, &info);
    EXPECT_EQ(info.nPos, table->GetFirstRow());
    // The boxes show the rows now on the page.
    HWND first = pane->GetCheckBoxes().GetButton(0)->GetSafeHwnd();
    EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), table->GetFirstRow() == 3 ? BST_UNCHECKED : BST_CHECKED);
  }

  const int width = TableWidth();
  // These steps also build on each other: a line is 10 pixels and a page is the visible width.
  // With width 300 the offsets are 10, 310, 300, 0, 0 and 55; the last thumb position lies far
  // beyond the table and ends at the limit.
  struct Across {
    int code, position, offset;
  } steps[] = {{SB_LINERIGHT, 0, 10},       {SB_PAGERIGHT, 0, 10 + width},   {SB_LINELEFT, 0, width},
               {SB_PAGELEFT, 0, 0},          {SB_LINELEFT, 0, 0},             {SB_THUMBPOSITION, 55, 55},
               {SB_THUMBTRACK, 30000, total - width / 2}};
  for (const Across& s : steps) {
    SendMessageA(pane->GetSafeHwnd(), WM_HSCROLL, MAKEWPARAM(s.code, s.position), 0);
    EXPECT_EQ(table->GetScrollOffset(), s.offset) << s.code << " " << s.position;
  }
  // End goes to the table's end, the layout then keeps half the width in view.
  SendMessageA(pane->GetSafeHwnd(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  yrel::platform::InjectKey(WM_KEYDOWN, VK_END, pane->GetSafeHwnd());
  // The injected key is handled while the messages are drained, so the offset can be checked only
  // after this.
  yrel::fcs::testing::DrainMessages();
  EXPECT_EQ(table->GetScrollOffset(), total - width / 2);
  // With room for everything the offset and the first row go back to 0.
  SendMessageA(pane->GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
  // Were the first row already 0 here, the check after the resize would prove nothing.
  ASSERT_GT(table->GetFirstRow(), 0);
  Resize(total + strip + 60, Rows(14));
  EXPECT_EQ(table->GetScrollOffset(), 0);
  EXPECT_EQ(table->GetFirstRow(), 0);
}

TEST_F(FcsTablePane, AColumnBorderSetsTheSizeCursorAndADoubleClickResetsItsWidth) {
  Resize(total + strip + 60, Rows(14));
  const int y = table->GetHeadingHeight() / 2;
  // Starts 20 pixels into the first column and walks right, so it stops at the leftmost pixel that
  // counts as near a border. The border itself may lie a little further right.
  int border = strip + 20;
  while (border < strip + total && !table->IsNearColumnBorder(border - strip)) ++border;
  ASSERT_LT(border, strip + total);
  // A spot away from any border: 12 pixels on, then past every pixel that still counts as near
  // one.
  int plain = border + 12;
  while (table->IsNearColumnBorder(plain - strip)) ++plain;

  // Cursors loaded without an instance are shared system cursors, so their handles can be compared
  // and need not be destroyed.
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), size = LoadCursorA(nullptr, IDC_SIZEWE);
  SetCursor(arrow);
  SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(plain, y));
  EXPECT_EQ(GetCursor(), arrow);
  SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(border, y));
  EXPECT_EQ(GetCursor(), size);
  // WM_SETCURSOR keeps the size cursor a move over a border set; elsewhere
  // the window's class cursor, the arrow, comes back.
  for (const auto& [x, keep] : {std::pair<int, bool>{border, true}, std::pair<int, bool>{plain, false}}) {
    POINT screen{x, y};
    ClientToScreen(pane->GetSafeHwnd(), &screen);
    // WM_SETCURSOR carries no position, so the real pointer has to stand at the tested place, in
    // screen coordinates.
    SetCursorPos(screen.x, screen.y);
    // Both cases begin with the size cursor, so for the plain spot the arrow has to be put back by
    // the message itself.
    SetCursor(size);
    SendMessageA(pane->GetSafeHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), keep ? size : arrow) << x;
  }

  // A border dragged 40 pixels right widens its column and the table; a
  // double click on it gives the column its default width back.
  std::vector<int> before;
  for (int c = 0; c < table->GetColumnCount(); ++c) before.push_back(table->GetColumn(c)->width);
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border, y));
  SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border + 40, y));
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(border + 40, y));
  // The dragged column is found by its changed width, so the test need not know which column the
  // first border belongs to.
  int widened = -1;
  for (int c = 0; c < table->GetColumnCount(); ++c)
    if (table->GetColumn(c)->width != before[static_cast<size_t>(c)]) widened = c;
  ASSERT_GE(widened, 0);
  const CFcsTableColumn* column = table->GetColumn(widened);
  // The press may land up to kBorderReach away from the true border, and the new width may differ
  // from 40 pixels more by that much.
  EXPECT_NEAR(column->width - before[static_cast<size_t>(widened)], 40, CFcsTable::kBorderReach);
  EXPECT_EQ(table->GetTotalWidth(), total + column->width - before[static_cast<size_t>(widened)]) << "laid out again";
  // Kept aside because column points at the live column, whose width the double click overwrites.
  const int widenedTotal = table->GetTotalWidth(), widenedWidth = column->width;
  // Looks for the border again from 3 pixels left of where the drag ended, since it need not be
  // exactly under the pointer.
  int newBorder = border + 40 - 3;
  while (!table->IsNearColumnBorder(newBorder - strip)) ++newBorder;
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(newBorder, y));
  EXPECT_EQ(column->width, column->defaultWidth);
  // A column of default width 100 widened to 140 takes a total of 1000 to 1040; the reset gives
  // 1040 - 140 + 100 = 1000.
  EXPECT_EQ(table->GetTotalWidth(), widenedTotal - widenedWidth + column->defaultWidth);
}

TEST_F(FcsTablePane, ALayoutAskedForOnAnotherThreadIsDoneThroughTheParent) {
  Resize(total / 2, Rows(14));
  const int width = TableWidth();
  // The table itself takes an offset far beyond its limit and only a layout brings it back, so the
  // offset shows whether a layout has run.
  ASSERT_TRUE(table->SetScrollOffset(100000));
  PostedToParent();
  std::thread worker([&] { pane->UpdateLayout(); });
  // This thread handles no messages while it waits, so UpdateLayout must post its request: a
  // message sent to this thread's window from the worker would leave both waiting for ever.
  worker.join();
  EXPECT_EQ(table->GetScrollOffset(), 100000) << "nothing done on the worker";
  yrel::fcs::testing::DrainMessages();
  EXPECT_EQ(table->GetScrollOffset(), total - width / 2) << "done on the window's thread";
}

TEST_F(FcsTablePane, TheSelectionFollowsTheEntriesARunningJobMeasures) {
  Resize(total + strip + 60, Rows(14));
  // Hidden unused rows: an announced entry excluded meanwhile loses its row.
  CFcsTableDialogBar* bar = document->WindowSet().GetTableBar();
  // The order matters: the bar reads the profile in InitBar, and the command then makes the pane
  // take over the bar's setting.
  WriteProfileLong("FcsTableColumns", "HideUnusedRows", 1);
  ASSERT_TRUE(bar->InitBar());
  SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, kFcsCmdHideUnusedRows, 0);
  ASSERT_TRUE(data->SetExcluded(1, 2, TRUE));
  ASSERT_EQ(table->GetShownRowCount(), 12) << "not yet updated";
  // Repetition 0 is not what the job measures, so this entry has to be gone from the selection
  // after the first progress call.
  ASSERT_TRUE(data->SetSelected(0, 0, TRUE));
  PostedToParent();

  ScriptedJob job;
  // Repetition 2 of correlation 1, the entry excluded above. Taking the announcement updates its
  // row, which is then hidden.
  job.announced = {FcsElement{0, 0, 2, 1, 0}};
  job.current = FcsElement{0, 0, 1, -1, 0};  // every correlation of repeat 1
  EXPECT_EQ(pane->OnMeasureProgress(&job), 1);
  EXPECT_TRUE(job.announced.empty());
  EXPECT_EQ(table->GetShownRowCount(), 11) << "the announced entry's row updated";
  std::vector<std::pair<int, int>> entries;
  for (int row : Selected()) entries.push_back(EntryOfRow(row));
  EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(EntryOfRow(table->GetCurrentRow()), std::make_pair(2, 1)) << "the last of them current";
  std::vector<UINT> posted = PostedToParent();
  EXPECT_NE(std::find(posted.begin(), posted.end(), CFcsTableView::kEntryChangedCommand), posted.end());

  job.current = FcsElement{0, 0, 2, 0, 0};  // one entry
  pane->OnMeasureProgress(&job);
  entries.clear();
  for (int row : Selected()) entries.push_back(EntryOfRow(row));
  EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(EntryOfRow(table->GetCurrentRow()), std::make_pair(0, 2));

  // A finished job leaves the selection as it is.
  job.done = TRUE;
  // Were this followed, the rows of repetition 0 for three correlations would be selected instead
  // of the one row left from before.
  job.current = FcsElement{0, 0, 0, -1, 0};
  PostedToParent();
  pane->OnMeasureProgress(&job);
  EXPECT_EQ(Selected().size(), 1u);
  EXPECT_TRUE(PostedToParent().empty());
  // The profile value outlives this test, so it is put back and the bar reads it again.
  WriteProfileLong("FcsTableColumns", "HideUnusedRows", 0);
  bar->InitBar();
}

TEST_F(FcsTablePane, TheRefreshesRebuildAndTellTheNeighbours) {
  ASSERT_TRUE(data->SetSelected(1, 1, TRUE));
  ASSERT_TRUE(data->SetCurrentCorrelation(2, 1));
  pane->SetCurrentRow(0);
  // Set once more because choosing row 0 may have moved the data's current entry. The table and
  // the data have to disagree before the refresh, or it would have nothing to show.
  ASSERT_TRUE(data->SetCurrentCorrelation(2, 1));
  PostedToParent();
  pane->RefreshView();
  EXPECT_EQ(EntryOfRow(table->GetCurrentRow()), std::make_pair(2, 1)) << "the data's current entry";
  EXPECT_EQ(Selected().size(), 1u) << "several rows may stay selected";
  EXPECT_TRUE(PostedToParent().empty());
  for (void (CFcsTableView::*refresh)() : {&CFcsTableView::ReactivateView, &CFcsTableView::RestartView}) {
    (pane->*refresh)();
    // Emptying the queue in each round makes sure that the second refresh is not credited with the
    // first one's command.
    std::vector<UINT> posted = PostedToParent();
    EXPECT_NE(std::find(posted.begin(), posted.end(), CFcsTableView::kEntryChangedCommand), posted.end());
  }
}

// The fit view's table: Shift and Ctrl select nothing more than nothing,
// a refresh deselects.
TEST_F(FcsTablePane, TheFitTableSelectsNoRanges) {
  auto* fit = MakePane<CFcsFitTableView>();
  fit->OnInitialUpdate();
  EXPECT_FALSE(fit->IsMultiSelection());
  EXPECT_TRUE(pane->IsMultiSelection());
  // Shift+Down twice from row 2 ends on row 4, which selects rows 2, 3 and 4 in the correlation
  // pane.
  struct Case {
    CFcsTableView* view;
    size_t selected;  // after Shift+Down twice from row 2
  } cases[] = {{pane, 3u}, {fit, 0u}};
  for (const Case& c : cases) {
    // Both panes work on the same data, so the rows selected in the first case would otherwise
    // still count in the second.
    c.view->DeselectRows(-1);
    c.view->SetCurrentRow(2);
    HWND window = c.view->GetSafeHwnd();
    // Drains after each key, so that Shift is already down when the arrow keys are handled.
    const auto key = [&](UINT message, int code) {
      yrel::platform::InjectKey(message, code, window);
      yrel::fcs::testing::DrainMessages();
    };
    key(WM_KEYDOWN, VK_SHIFT);
    for (int i = 0; i < 2; ++i) key(WM_KEYDOWN, VK_DOWN), key(WM_KEYUP, VK_DOWN);
    key(WM_KEYUP, VK_SHIFT);
    EXPECT_EQ(table->GetCurrentRow(), 4);
    EXPECT_EQ(Selected().size(), c.selected) << (c.view == fit ? "fit" : "correlation");
  }
  // Both ends belong to the range, hence 6 rows. They are selected through the other pane, and the
  // fit view's refresh still clears them.
  pane->SelectRange(0, 5);
  ASSERT_EQ(Selected().size(), 6u);
  fit->RefreshView();
  EXPECT_TRUE(Selected().empty());
  fit->DestroyWindow();
}


// Only entries whose measurement has started have a row; an average row
// goes with its record's last repetition.
TEST_F(FcsTablePane, EntriesNotYetMeasuredHaveNoRow) {
  // The arguments end in repetition 2, correlation 1 and the flag, where 0 means not measured. The
  // table follows only when it is rebuilt.
  ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 2, 1, 0));
  ASSERT_TRUE(pane->RebuildTable());
  // Two rows go: repetition 2 of correlation 1 and that correlation's average.
  EXPECT_EQ(table->GetShownRowCount(), 10);
  for (int row = 0; row < table->GetShownRowCount(); ++row) EXPECT_NE(EntryOfRow(row).first == 1 &&
                                                                      (EntryOfRow(row).second == 2 ||
                                                                       EntryOfRow(row).second == -1), true) << row;
  ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 2, 1, 1));  // started
  // Takes the correlation first and then the repetition, the reverse of SetMeasureFlags. It brings
  // back this one row, so the count is 11 and not 12: the average's row does not return with it.
  pane->UpdateRow(1, 2);
  EXPECT_EQ(table->GetShownRowCount(), 11);
}

// The averages' rows of a run whose jobs ended before the table took their
// announcements show once no job runs: the window shows what the file will.
TEST_F(FcsTablePane, AnEndedJobLeavesEveryMeasuredRowShownAnnouncedOrNot) {
  ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 2, 1, 0));
  ASSERT_TRUE(pane->RebuildTable());
  ASSERT_EQ(table->GetShownRowCount(), 10) << "the last repeat and the average of correlation 1 not measured yet";
  // Measured now; the job that measured it ended without the table hearing of it.
  ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 2, 1, 2));
  ScriptedJob ended;
  ended.done = TRUE;
  // An ended job and no job at all have to lead to the same result. The casts give both list
  // entries one type, which the loop needs.
  for (IFcsJobStatus* job : {static_cast<IFcsJobStatus*>(&ended), static_cast<IFcsJobStatus*>(nullptr)}) {
    // Taken back to 10 rows in each round, since the round before has brought the table to 12.
    ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 2, 1, 0));
    ASSERT_TRUE(pane->RebuildTable());
    ASSERT_EQ(table->GetShownRowCount(), 10);
    // The flag changes in the data alone, with no UpdateRow and no announcement, so the two rows
    // can come back only through the progress call.
    ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 2, 1, 2));
    pane->OnMeasureProgress(job);
    EXPECT_EQ(table->GetShownRowCount(), 12) << (job ? "an ended job" : "no job");
  }
}

// The table bar's column switches (1385) lay the table out again: a table
// narrowed below the pane's width loses its left-right bar, widened again
// it gets it back.
TEST_F(FcsTablePane, SwitchingColumnsOffAndOnHidesAndShowsTheLeftRightBar) {
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // Three quarters of the columns fit, so the left-right bar is needed until enough columns are
  // switched off.
  const int width = strip + total * 3 / 4;
  Resize(width, Rows(14) + barHeight);
  ASSERT_TRUE(pane->IsHorizontalBarShown());
  // Without an up-down bar the columns have exactly width - strip to themselves, which the
  // comparison in the loop relies on.
  ASSERT_FALSE(pane->IsVerticalBarShown());
  CFcsTableDialogBar* bar = document->WindowSet().GetTableBar();
  const char* wide[] = {"CountsPerMolecule",     "CountRate",           "ColumnComponents",
                        "ColumnDiffusionTime1",  "ColumnDiffusionTime2", "ColumnDiffusionTime3",
                        "ColumnParticles1",      "ColumnParticles2",    "ColumnParticles3",
                        "ColumnNumberParticles", "ColumnCorrelation",   "ColumnStructureParameter",
                        "ColumnTripletFraction", "ColumnTripletTime"};
  // Off first and then on, which also leaves these columns switched on in the profile at the end.
  struct Step {
    long shown;
    BOOL horizontal;
  } steps[] = {{0, FALSE}, {1, TRUE}};
  for (const Step& step : steps) {
    for (const char* key : wide) WriteProfileLong("FcsTableColumns", key, step.shown);
    // As with the hidden rows, the bar has to read the profile before the command tells the pane
    // to lay out by it.
    ASSERT_TRUE(bar->InitBar());
    SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, kFcsCmdColumnFlags, 0);
    // Makes sure the switched-off columns were wide enough; otherwise the bar would rightly stay
    // and the next check would fail for the wrong reason.
    if (!step.shown) ASSERT_LT(table->GetTotalWidth(), width - strip) << "the narrowed table fits the pane";
    EXPECT_EQ(pane->IsHorizontalBarShown(), step.horizontal) << step.shown;
    const LONG_PTR style = GetWindowLongPtrA(pane->GetSafeHwnd(), GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, step.horizontal != FALSE) << step.shown;
  }
}

// The initial update, a reactivation and a running job's progress set the
// display bar's mode buttons for the rows the table now shows.
TEST_F(FcsTablePane, TheInitialUpdateAReactivationAndARunningJobsProgressSetTheModeButtons) {
  CFcsViewSelectDialogBar* select = document->WindowSet().GetViewSelectBar();
  ASSERT_NE(select, nullptr);
  CKqvToolbarControl& buttons = select->Toolbar();
  ScriptedJob job;
  job.current = FcsElement{0, 0, 0, 0, 0};
  const UINT shown[] = {kFcsCmdCorrelationMode, kFcsCmdColumns, kFcsCmdInfo};
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the pane and the job
    // are handed in.
    void (*call)(CFcsTableView&, IFcsJobStatus&);
  } cases[] = {
      {"initial update", [](CFcsTableView& view, IFcsJobStatus&) { view.OnInitialUpdate(); }},
      {"reactivated", [](CFcsTableView& view, IFcsJobStatus&) { view.ReactivateView(); }},
      {"a running job's progress", [](CFcsTableView& view, IFcsJobStatus& running) { view.OnMeasureProgress(&running); }},
  };
  for (const Case& c : cases) {
    // Disabled again before every call, so a button found enabled was set by this call and not by
    // an earlier one.
    for (UINT button : shown) ASSERT_TRUE(select->EnableCommand(button, FALSE));
    c.call(*pane, job);
    for (UINT button : shown) EXPECT_TRUE(buttons.IsButtonEnabled(static_cast<int>(button))) << c.what << " " << button;
  }
}

}  // namespace
}  // namespace FcsTableViewTests
