// The point-scan mode in its image window on a point scan of known
// samples: the diagram panes of both modes, rows hidden with their
// channels, the table row, a running scan followed with one rebuild per
// post, and the diagrams' picture on the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/toolbars/measure/PointScanDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/toolbars/window/ViewBarRules.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/PointScanTableView.h"
#include "dataserver/views/analysis/PointScanView.h"
#include "dataserver/views/analysis/tests/PaneHostTest.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Dialogs.h"

namespace point_scan_view_test {

// Runs the point-scan view inside a real image window and works it as a user would, with bar
// buttons, commands and mouse messages. Open builds the recording and switches the window to the
// mode before a test touches view_. Pressing a bar button only changes the button; the view lays
// out its panes when the command or a refresh follows. Work the view posts to itself is done when
// the queue is pumped, so checks come after Pump, which Command calls itself. Each channel holds
// 30 lines of 100 samples, 3000 in all.
constexpr int kSamples = 100, kLines = 30, kChannels = 4;

// A scan job that reports the time points it has written.
class ProgressJob final : public JobDouble {
 public:
  ProgressJob() : JobDouble(true, "point scan") {}
  // The view asks the job for its progress on each OnScanProgress call, so a test sets timePoints
  // first and then reports.
  BOOL GetScanProgress(ScanProgressReport* report) override {
    report->kind = 3, report->time = timePoints, report->line = 0, report->frames = 1;
    return TRUE;
  }
  int timePoints = 0;
};

// Fixture whose view_ is borrowed: the image window owns the view, and the pointer is good only
// while the window stays in point-scan mode.
class PointScanViewTest : public PaneHostTest {
 protected:
  void Open() {
    std::vector<int> types(kChannels, kImageType8Bit);
    ASSERT_TRUE(store_->Allocate(kChannels, kLines, 1, 1, kSamples, types.data(), 0, nullptr));
    store_->SetImageKind(kImageKindPointScan);
    for (int c = 0; c < kChannels; ++c)
      for (int t = 0; t < kLines; ++t) {
        // Each channel is constant, 30, 60, 90 and 120, so a single value read from a diagram
        // tells which channel it draws.
        std::vector<BYTE> row(kSamples, static_cast<BYTE>(30 * (c + 1)));
        store_->WriteLine(c, t, 0, 0, kSamples, kImageType8Bit, row.data());
      }
    double* stamps = store_->GetTimeLine()->AllocateTimeStamps(kLines);
    for (int t = 0; t < kLines; ++t) stamps[t] = 0.01 * t;
    ASSERT_NO_FATAL_FAILURE(ColourChannels({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)}));
    // The window starts in the XY mode and is then switched, so the view and its bar come about
    // through the mode change.
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModePointScan, FALSE, TRUE));
    // The manager's current view is a wrapper and the point-scan view sits inside it. If either
    // cast fails, view_ is null and the assertion below stops the test.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CPointScanView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ASSERT_NE(view_->Bar(), nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
    Pump();
  }
  // PeekMessage does not wait, so this ends once the queue is empty; messages posted by a handler
  // during the dispatch are still picked up.
  static void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  // The command is sent, so its handler has returned before Pump runs what it posted.
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  // IsWindowVisible also needs every parent window to be visible, so a pane in a hidden frame
  // counts as not shown.
  static bool Shown(CWnd* pane) { return pane && pane->m_hWnd && ::IsWindowVisible(pane->m_hWnd); }
  // Changes the table only, so tests send a command afterwards to make the view take the colour
  // up. The table is handed out with a use that must be dropped again. Colour 0, black, switches a
  // channel off.
  void SetColour(int channel, COLORREF colour) {
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(store_->GetChannelColorTable(&table) && table);
    table->SetChannelColor(channel, static_cast<int>(colour));
    table->DropUse();
  }

  CPointScanView* view_ = nullptr;
};

TEST_F(PointScanViewTest, OneDiagramOrOnePerChannel) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(view_->GetPaneCount(), 1);
  EXPECT_TRUE(Shown(view_->GetDiagramPane(0)));
  EXPECT_FALSE(Shown(view_->GetTablePane())) << "the table waits for its button";
  EXPECT_EQ(view_->GetFillLevel(), kLines);
  ASSERT_NE(view_->GetDiagramPane(0)->GetDiagram(), nullptr);
  EXPECT_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetYSeriesCount(), kChannels);
  // One diagram per channel: three more panes; back: they go.
  view_->Bar()->m_diagram.PressButton(kCmdPointScanPerChannel, TRUE);
  Command(kCmdPointScanPerChannel);
  ASSERT_EQ(view_->GetPaneCount(), kChannels);
  for (int j = 0; j < kChannels; ++j) {
    ASSERT_TRUE(Shown(view_->GetDiagramPane(j))) << j;
    ASSERT_NE(view_->GetDiagramPane(j)->GetDiagram(), nullptr) << j;
    // Pane j must read channel j: pane 2 shows 90 at any sample, here the sixth.
    EXPECT_EQ(view_->GetDiagramPane(j)->GetDiagram()->GetYSeries(0)->GetValue(5), 30 * (j + 1)) << j;
  }
  // A channel switched to black hides its row.
  SetColour(2, 0);
  Command(1471);
  // Panes keep their channel's index when one is hidden: pane 2 goes and pane 3 stays pane 3, with
  // no moving up.
  EXPECT_FALSE(Shown(view_->GetDiagramPane(2)));
  EXPECT_TRUE(Shown(view_->GetDiagramPane(3)));
  view_->Bar()->m_diagram.PressButton(kCmdPointScanAllInOne, TRUE);
  Command(kCmdPointScanAllInOne);
  EXPECT_EQ(view_->GetPaneCount(), 1);
  // Channel 3 is still black, so the common diagram has three curves.
  EXPECT_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetYSeriesCount(), kChannels - 1);
}

TEST_F(PointScanViewTest, TheTableRowNeedsItsButtonAndAShownChannel) {
  ASSERT_NO_FATAL_FAILURE(Open());
  view_->Bar()->m_table.PressButton(kCmdPointScanShowTable, TRUE);
  Command(kCmdPointScanShowTable);
  EXPECT_TRUE(Shown(view_->GetTablePane()));
  // One row per sample: 30 lines of 100 make 3000.
  EXPECT_EQ(view_->GetTablePane()->GetRowCount(), kLines * kSamples);
  for (int c = 0; c < kChannels; ++c) SetColour(c, 0);
  // The table's button is still down here, so it is the lack of a shown channel alone that hides
  // the row.
  Command(1471);
  EXPECT_FALSE(Shown(view_->GetTablePane())) << "no channel shown";
}

TEST_F(PointScanViewTest, ARunningScanIsFollowedWithOneRebuildPerPost) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ProgressJob job;
  // Many reports between two turns of the window thread: one post, the newest count.
  for (int n = 5; n <= 12; ++n) {
    job.timePoints = n;
    view_->OnScanProgress(&job);
  }
  MSG msg;
  int posts = 0;
  // The messages are taken by hand instead of with Pump, which would dispatch the post without
  // counting it. The filter leaves everything but commands in the queue.
  while (::PeekMessage(&msg, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    if (LOWORD(msg.wParam) == CPointScanView::kCmdFillLevelChanged) ++posts;
    ::DispatchMessage(&msg);
  }
  EXPECT_EQ(posts, 1);
  // The post was made at the report of 5 but the count is fetched when it is handled, so the view
  // goes straight to 12.
  EXPECT_EQ(view_->GetFillLevel(), 12);
  CDiagram* diagram = view_->GetDiagramPane(0)->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetXSeries(0)->GetCount(), 12 * kSamples) << "the curves end at the lines received";
  view_->OnScanProgress(&job);
  // The count is still 12, equal to the last report. PM_NOREMOVE only looks, so a post wrongly
  // made would stay in the queue.
  EXPECT_FALSE(::PeekMessage(&msg, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "nothing new: no post";
  // The scan's end shows every time point it wrote.
  view_->OnScanProgress(nullptr);
  Pump();
  // A null job means the scan has ended. The level goes from 12 to 30, as the recording has stamps
  // for all its lines.
  EXPECT_EQ(view_->GetFillLevel(), kLines);
  ASSERT_NE(view_->GetDiagramPane(0)->GetDiagram(), nullptr);
  EXPECT_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetXSeries(0)->GetCount(), kLines * kSamples);
}

TEST_F(PointScanViewTest, TheContentSizeStacksThePanesPreferredSizesAndWeighsTheRowsByThem) {
  ASSERT_NO_FATAL_FAILURE(Open());
  view_->Bar()->m_diagram.PressButton(kCmdPointScanPerChannel, TRUE);
  Command(kCmdPointScanPerChannel);
  view_->Bar()->m_table.PressButton(kCmdPointScanShowTable, TRUE);
  Command(kCmdPointScanShowTable);
  ASSERT_EQ(view_->GetPaneCount(), kChannels);
  RECT content{};
  ASSERT_TRUE(view_->GetContentSize(&content));
  // The gap is read from the layout, so the expected size follows it if it changes.
  const int gap = view_->GetPaneLayout()->m_verticalGap;
  LONG widest = 0, stacked = 0;
  for (int j = 0; j < kChannels; ++j) {
    RECT r{};
    ASSERT_TRUE(view_->GetDiagramPane(j)->GetPreferredRect(&r));
    widest = std::max<LONG>(widest, r.right - r.left);
    // Each diagram adds its height and one gap. With the table's own gap below, four diagrams and
    // a table count five gaps.
    stacked += r.bottom - r.top + gap;
  }
  RECT table{};
  ASSERT_TRUE(view_->GetTablePane()->GetTableExtent(&table));
  // The rows share one width, so the widest of them decides, be it a diagram or the table.
  EXPECT_EQ(content.right, std::max<LONG>(widest, table.right - table.left));
  EXPECT_EQ(content.bottom, stacked + gap + (table.bottom - table.top));
  // Laid out into that size, every diagram gets about its preferred height.
  view_->GetPaneLayout()->MoveWindows(content, TRUE);
  for (int j = 0; j < kChannels; ++j) {
    RECT preferred{}, shown{};
    view_->GetDiagramPane(j)->GetPreferredRect(&preferred);
    ::GetWindowRect(view_->GetDiagramPane(j)->m_hWnd, &shown);
    // The heights are shares of the total in whole pixels, hence the tolerance of 3.
    EXPECT_NEAR(shown.bottom - shown.top, preferred.bottom - preferred.top, 3) << "pane " << j;
  }
}

TEST_F(PointScanViewTest, AZoomInOneDiagramReachesEveryDiagramAndTheTable) {
  ASSERT_NO_FATAL_FAILURE(Open());
  view_->Bar()->m_diagram.PressButton(kCmdPointScanPerChannel, TRUE);
  Command(kCmdPointScanPerChannel);
  view_->Bar()->m_table.PressButton(kCmdPointScanShowTable, TRUE);
  Command(kCmdPointScanShowTable);
  CPointScanDiagramView* first = view_->GetDiagramPane(0);
  ::UpdateWindow(first->m_hWnd);
  Pump();
  // The mouse points are taken from the plot rectangle, so the pane is painted and the queue
  // emptied before it is read.
  const RECT plot = first->GetDiagram()->GetPlotRect();
  ASSERT_GT(plot.right - plot.left, 40);
  // The drag runs from a quarter to a half of the plot's width, which selects about a quarter of
  // the time axis.
  const int y = (plot.top + plot.bottom) / 2, x0 = plot.left + (plot.right - plot.left) / 4,
            x1 = plot.left + (plot.right - plot.left) / 2;
  ::SendMessage(first->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y));
  ::SendMessage(first->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, y + 20));
  ::SendMessage(first->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x1, y + 20));
  const CDiagramAxis* zoomed = first->GetDiagram()->GetXAxis();
  const double from = zoomed->GetVisibleMinimum(), to = zoomed->GetVisibleMaximum();
  // A quarter of 0.29 s is about 0.07 s. The bound of 0.174 s leaves room for rounding, yet fails
  // if the axis did not zoom.
  ASSERT_LT(to - from, 0.29 * 0.6) << "a part of the 0.29 s shown";
  // The last pane stands for the others: it got no mouse message, so its limits can only have come
  // through the view.
  EXPECT_DOUBLE_EQ(view_->GetDiagramPane(3)->GetDiagram()->GetXAxis()->GetVisibleMinimum(), from);
  EXPECT_DOUBLE_EQ(view_->GetDiagramPane(3)->GetDiagram()->GetXAxis()->GetVisibleMaximum(), to);
  CPointScanTableView* table = view_->GetTablePane();
  EXPECT_GT(table->GetFirstSample(), 0);
  EXPECT_LT(table->GetLastSample(), kLines * kSamples);
  EXPECT_LT(table->GetRowCount(), kLines * kSamples / 2) << "the table lists the zoomed range";
  // A right click in another diagram resets them all and the table.
  ::SendMessage(view_->GetDiagramPane(2)->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x0, y));
  // The click went to pane 2, so the reset of pane 0 shows that it is passed on as the zoom was.
  EXPECT_DOUBLE_EQ(first->GetDiagram()->GetXAxis()->GetVisibleMinimum(), 0.0);
  EXPECT_EQ(table->GetRowCount(), kLines * kSamples);
  // With channel 1 off the table still finds the samples of a range.
  SetColour(0, 0);
  // The table must not depend on the first channel being shown when it turns times into sample
  // numbers.
  Command(1471);
  view_->SetDiagramRange(0.05, 0.1);
  EXPECT_EQ(table->GetFirstSample(), 5 * kSamples);
  EXPECT_EQ(table->GetLastSample(), 10 * kSamples);
}

TEST_F(PointScanViewTest, EachShownDiagramPrintsInItsStrip) {
  ASSERT_NO_FATAL_FAILURE(Open());
  view_->Bar()->m_diagram.PressButton(kCmdPointScanPerChannel, TRUE);
  Command(kCmdPointScanPerChannel);
  // With channel 2 off, three diagrams are left and item 1 is channel 3: print items count the
  // shown diagrams, not the channels.
  SetColour(1, 0);
  Command(1471);
  // A page 3000 high shared by three diagrams gives strips of 1000, so item 2 must lie between
  // 2000 and 3000.
  const RECT page{0, 0, 3000, 3000};
  RECT placed[3]{};
  for (int item = 0; item < 3; ++item) {
    double sx = 0, sy = 0;
    ASSERT_TRUE(view_->CalcPrintLayout(item, &page, &placed[item], &sx, &sy, nullptr, nullptr)) << item;
    EXPECT_GT(sx, 1.0);
    // One scale for both directions keeps the diagram's proportions.
    EXPECT_EQ(sx, sy);
    EXPECT_GE(placed[item].top, item * 1000) << "strip " << item;
    // The placed rectangle has the unscaled size, so its height is multiplied by sy before it is
    // compared. The extra 1 allows for rounding.
    EXPECT_LE(placed[item].top + (placed[item].bottom - placed[item].top) * sy, (item + 1) * 1000 + 1);
  }
  double sx = 0, sy = 0;
  RECT none{};
  // Items run from 0 to 2; the first number past them is refused, which tells a caller where to
  // stop.
  EXPECT_FALSE(view_->CalcPrintLayout(3, &page, &none, &sx, &sy, nullptr, nullptr)) << "three diagrams shown";
  RECT preferred{};
  ASSERT_TRUE(view_->GetDiagramPane(0)->GetPreferredRect(&preferred));
  EXPECT_GE(preferred.right - preferred.left, 520);
}

TEST_F(PointScanViewTest, TheDiagramsGoToTheClipboardAsAPicture) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(view_->CopyToClipboard());
  // Opening fails while another window holds the clipboard open, so this also shows that the view
  // closed it after copying.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The handle belongs to the clipboard, so the test only looks at it and does not free it.
  EXPECT_NE(::GetClipboardData(CF_METAFILEPICT), nullptr);
  ::CloseClipboard();
}

// Pasted on the print sheet: each shown diagram, the table no picture.
TEST_F(PointScanViewTest, TheOwnFormatHoldsTheShownDiagramsAndNoTable) {
  ASSERT_NO_FATAL_FAILURE(Open());
  view_->Bar()->m_diagram.PressButton(kCmdPointScanPerChannel, TRUE);
  Command(kCmdPointScanPerChannel);
  view_->Bar()->m_table.PressButton(kCmdPointScanShowTable, TRUE);
  Command(kCmdPointScanShowTable);
  // The table has to be visible here, or its absence from the pictures would prove nothing.
  ASSERT_TRUE(::IsWindowVisible(view_->GetTablePane()->m_hWnd));
  // Five panes are on screen but four pictures are expected, one for each channel's diagram.
  ExpectOwnFormatPicturesAreThePrintItems(*view_, kChannels);
}

TEST_F(PointScanViewTest, ASizeChangeShowsEveryTimePointOfTheRecording) {
  ASSERT_NO_FATAL_FAILURE(Open());
  constexpr int kMore = 50;
  std::vector<int> types(kChannels, kImageType8Bit);
  // The same store object is allocated anew with 50 lines instead of 30, so the view's pointer to
  // it stays good while the sizes it remembers are out of date.
  ASSERT_TRUE(store_->Allocate(kChannels, kMore, 1, 1, kSamples, types.data(), 0, nullptr));
  store_->SetImageKind(kImageKindPointScan);
  for (int c = 0; c < kChannels; ++c)
    for (int t = 0; t < kMore; ++t) {
      // The value is now the line number, so one sample tells which line was read.
      std::vector<BYTE> row(kSamples, static_cast<BYTE>(t));
      store_->WriteLine(c, t, 0, 0, kSamples, kImageType8Bit, row.data());
    }
  // The stamps are allocated again for the new line count, since the view's times and its fill
  // level rest on them.
  double* stamps = store_->GetTimeLine()->AllocateTimeStamps(kMore);
  for (int t = 0; t < kMore; ++t) stamps[t] = 0.01 * t;
  EXPECT_EQ(view_->GetFillLevel(), kLines) << "nothing follows before the view is told";
  ASSERT_NO_FATAL_FAILURE(PostScanJobsChanged());
  Pump();
  EXPECT_EQ(view_->GetFillLevel(), kMore);
  CDiagram* diagram = view_->GetDiagramPane(0)->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetXSeries(0)->GetCount(), kMore * kSamples);
  EXPECT_EQ(diagram->GetYSeries(0)->GetValue((kMore - 1) * kSamples), kMore - 1) << "the newest line is read";
  ASSERT_NE(view_->GetTablePane(), nullptr);
  // The table's button was not pressed in this test, so the rows are brought up to date in a
  // hidden table too.
  EXPECT_EQ(view_->GetTablePane()->GetRowCount(), kMore * kSamples);
}

TEST_F(PointScanViewTest, TheModeShowsItsBarAndOffersNoSlicesAnimationOrCrop) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The bars belong to the window and not to the mode's view, so this pointer is still used after
  // the mode is left.
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(bars->GetBar(kBarPointScan), nullptr);
  EXPECT_TRUE(::IsWindowVisible(bars->GetBar(kBarPointScan)->m_hWnd));
  // The copy button lies on the file buttons, the others on the tool buttons.
  const struct {
    ToolButton button;
    bool enabled, files;
  } kButtons[] = {{ToolButton::kChannels, true, false}, {ToolButton::kZoom, true, false},
                  {ToolButton::kContrast, true, false}, {ToolButton::kPalette, true, false},
                  {ToolButton::kCopy, true, true},      {ToolButton::kSlice, false, false},
                  {ToolButton::kOverlay, false, false}, {ToolButton::kAnimate, false, false},
                  {ToolButton::kCrop, false, false}};
  CDialogBarSelectDialogBar* select = bars->Select();
  for (const auto& b : kButtons) {
    const int id = ToolButtonId(b.button);
    // The button state is an integer, so it is compared with 0 before it is held against the bool.
    EXPECT_EQ((b.files ? select->m_files : select->m_tools).IsButtonEnabled(id) != 0, b.enabled) << id;
  }
  // Leaving the mode takes its bar away.
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeXY, FALSE, TRUE));
  Pump();
  // The bar is hidden and not destroyed: it can still be fetched after the switch.
  EXPECT_FALSE(::IsWindowVisible(bars->GetBar(kBarPointScan)->m_hWnd));
}

TEST_F(PointScanViewTest, ARefreshLaysThePanesOutAsTheBarsModeAsks) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The button goes down without its command: only the refresh tells the view.
  view_->Bar()->m_diagram.PressButton(kCmdPointScanPerChannel, TRUE);
  // The pressed button alone has changed nothing yet, so the panes found below come from the
  // refresh.
  ASSERT_EQ(view_->GetPaneCount(), 1);
  document_.ViewManager().GetCurrentView()->RefreshDisplay();
  Pump();
  ASSERT_EQ(view_->GetPaneCount(), kChannels);
  for (int j = 0; j < kChannels; ++j) {
    ASSERT_TRUE(Shown(view_->GetDiagramPane(j))) << j;
    ASSERT_NE(view_->GetDiagramPane(j)->GetDiagram(), nullptr) << j;
    // One curve in each pane shows that the diagrams were rebuilt for the mode and not just
    // multiplied.
    EXPECT_EQ(view_->GetDiagramPane(j)->GetDiagram()->GetYSeriesCount(), 1) << j;
  }
}

TEST_F(PointScanViewTest, RefreshedControlsShowTheTimeRangeInMilliseconds) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CPointScanDialogBar* bar = view_->Bar();
  // The member is in seconds and is set without touching the edit field, so the field shows the
  // new value only after a refresh.
  bar->m_timeRange = 0.25;
  // A change of the session's time unit refreshes the controls of every view.
  document_.ViewManager().SetTimeUnit(CRecordingView::kMinutes);
  char text[64] = {};
  // The call returns the number of characters copied, so 0 would mean an empty or missing field.
  ASSERT_GT(::GetDlgItemTextA(bar->m_hWnd, kPointScanTimeRangeEdit, text, sizeof text), 0u);
  // 0.25 s must read 250 although the session's unit is now minutes: this field stays in
  // milliseconds. Parsing the text leaves its number format open.
  EXPECT_DOUBLE_EQ(std::atof(text), 250.0) << text;
}

// The diagram pane's copied picture is the pane at its preferred size at
// least, drawn at scale 1, and there is one picture only.
TEST_F(PointScanViewTest, TheDiagramsPictureIsThePaneAtItsPreferredSizeAtLeast) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CPointScanDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  RECT preferred{};
  // The preferred rectangle is the lower bound for the picture's size, so it must be known before
  // the picture is checked.
  ASSERT_TRUE(pane->GetPreferredRect(&preferred));
  ExpectDiagramPicture(*pane, preferred, 1);
}

}  // namespace point_scan_view_test
