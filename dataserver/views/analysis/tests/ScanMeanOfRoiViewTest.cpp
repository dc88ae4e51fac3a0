// The scan-mean-of-regions mode in its image window on a recording as the
// scan writes it: the live image in the main store, the means of two
// channels in the second store (kind 7, a plane per enabled region, sample
// 0 of line 0 holding the mean), three regions of which the second was not
// scanned. Panes and series per arrangement, the table's columns and time
// decimals, series styles and legends, following a growing recording with
// one refresh per post and shown whole at the scan's end, the time-range
// window following the newest data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/base/DisplayMode.h"
#include "platform/afx/Dc.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/ScanMeanOfRoiDialogBar.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/HoursAxis.h"
#include "dataserver/topography/MinutesAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiTableView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiViewXY.h"
#include "dataserver/views/analysis/tests/PaneHostTest.h"
#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"

namespace scan_mean_of_roi_view_test {
namespace {

constexpr int kChannels = 2, kTimes = 6, kRegions = 3, kScanned = 2, kSize = 16;
constexpr double kInterval = 0.5;

// The mean of channel c at time t in plane p (the p-th scanned region).
double Mean(int c, int t, int p) { return 10 + 30 * p + 5 * t + 100 * c + 0.25; }

// A scan job that reports the time points it has written.
class ProgressJob final : public JobDouble {
 public:
  ProgressJob() : JobDouble(true, "regions scan") {}
  BOOL GetScanProgress(ScanProgressReport* report) override {
    report->kind = 7, report->time = timePoints, report->line = 0, report->frames = 1;
    return TRUE;
  }
  int timePoints = 0;
};

class ScanMeanOfRoiViewTest : public PaneHostTest {
 protected:
  void Open(int imageSize = kSize) {
    const int image[kChannels] = {kImageType8Bit, kImageType8Bit};
    ASSERT_TRUE(store_->Allocate(kChannels, kTimes, 1, imageSize, imageSize, image, 0, nullptr));
    store_->SetImageKind(kImageKindFrameTimeSeries);
    ASSERT_TRUE(document_.GetStore(2, &means_, TRUE) && means_);
    const int floats[kChannels] = {kImageTypeFloat, kImageTypeFloat};
    ASSERT_TRUE(means_->Allocate(kChannels, kTimes, kScanned, 1, 1, floats, 0, nullptr));
    means_->SetImageKind(7);
    for (int c = 0; c < kChannels; ++c)
      for (int t = 0; t < kTimes; ++t)
        for (int p = 0; p < kScanned; ++p) {
          const float v = static_cast<float>(Mean(c, t, p));
          ASSERT_TRUE(means_->WriteLine(c, t, p, 0, 1, kImageTypeFloat, &v));
        }
    double* stamps = means_->GetTimeLine()->AllocateTimeStamps(kTimes);
    ASSERT_NE(stamps, nullptr);
    for (int t = 0; t < kTimes; ++t) stamps[t] = kInterval * t;
    ASSERT_NO_FATAL_FAILURE(Colour(means_));
    ASSERT_NO_FATAL_FAILURE(Colour(store_));
    COleRecording* recording = nullptr;
    ASSERT_TRUE(means_->GetRecording(&recording) && recording);
    recording->SetUseROIs(-1);
    CVectorOverlay* regions = recording->GetRoiOverlay();
    ASSERT_NE(regions, nullptr);
    for (int r = 0; r < kRegions; ++r) {
      const OverlayPoint corners[2] = {{1.0 + 5 * r, 2}, {4.0 + 5 * r, 6}};
      ASSERT_TRUE(regions->AddElement(kOverlayRectangle, 2, corners));
    }
    for (int r = 0; r < kRegions; ++r) regions->SetElementEnabled(r, r != 1);
    // As the scan leaves them: the live image's recording is the scan's too.
    COleRecording* live = nullptr;
    ASSERT_TRUE(store_->GetRecording(&live) && live);
    live->CopyFrom(recording);
    live->Release();
    recording->Release();
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeScanMeanOfRoi, FALSE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CScanMeanOfRoiView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ASSERT_NE(view_->Bar(), nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
    Pump();
  }
  void Colour(CImageDataStore* store) {
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(store->GetChannelColorTable(&table) && table);
    const COLORREF colours[kChannels] = {RGB(255, 0, 0), RGB(0, 255, 0)};
    for (int c = 0; c < kChannels; ++c) {
      table->SetChannelColor(c, static_cast<int>(colours[c]));
      table->SetChannelName(c, ("Ch" + std::to_string(c + 1)).c_str());
    }
    table->DropUse();
  }
  static void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  void Arrange(UINT command) {
    view_->Bar()->m_diagram.PressButton(static_cast<int>(command), TRUE);
    ::SendMessage(view_->m_hWnd, WM_COMMAND, command, 0);
    Pump();
  }
  void ShowTable() {
    view_->Bar()->m_imageTable.PressButton(kCmdScanRoiShowTable, TRUE);
    ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiShowTable, 0);
    Pump();
  }
  // The regions the image pane's display draws over the image.
  CVectorOverlay* ShownRegions() {
    CImageDisplay* display = view_->GetImagePane()->GetBoundDisplay();
    return display ? dynamic_cast<CVectorOverlay*>(display->GetImageOverlay(store_, FALSE).Get()) : nullptr;
  }
  static bool IsShown(CWnd* pane) { return pane && pane->m_hWnd && ::IsWindowVisible(pane->m_hWnd); }
  // The scanned plane of region r (the second region was not scanned).
  static int PlaneOf(int r) { return r == 0 ? 0 : 1; }

  CImageDataStore* means_ = nullptr;
  CScanMeanOfRoiView* view_ = nullptr;
};

TEST_F(ScanMeanOfRoiViewTest, TheMeansAndTheImageAreToldApartByTheirKind) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(view_->MeanData(), means_);
  EXPECT_EQ(view_->ReferenceImage(), store_);
  EXPECT_EQ(CScanMeanOfRoiView::MeanDataOf(means_, store_), means_) << "the means in the main store";
  EXPECT_EQ(CScanMeanOfRoiView::ReferenceImageOf(means_, store_), store_);
  EXPECT_EQ(CScanMeanOfRoiView::MeanDataOf(store_, nullptr), nullptr) << "no means";
  EXPECT_EQ(CScanMeanOfRoiView::ReferenceImageOf(means_, nullptr), nullptr) << "no image";
  ASSERT_NE(view_->GetImagePane(), nullptr);
  EXPECT_EQ(view_->GetImagePane()->QueryRecording(), store_) << "the image pane shows the image";
  const ScanMeanOfRoiRegions regions = view_->Regions();
  EXPECT_EQ(regions.GetRoiCount(), kRegions);
  EXPECT_EQ(regions.GetEnabledRoiCount(), kScanned);
}

TEST_F(ScanMeanOfRoiViewTest, PanesAndSeriesFollowTheArrangement) {
  struct Case {
    UINT command;
    int panes;
    std::vector<std::vector<std::pair<int, int>>> series;  // per pane: (region, channel)
    std::vector<std::string> titles;
  } const cases[] = {
      {kCmdScanRoiAllInOne, 1, {{{0, 0}, {2, 0}, {0, 1}, {2, 1}}}, {""}},
      {kCmdScanRoiPerChannel, kChannels, {{{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}}, {"", ""}},
      {kCmdScanRoiPerRoi, kScanned, {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}}, {"ROI 1", "ROI 3"}},
  };
  ASSERT_NO_FATAL_FAILURE(Open());
  // Every region listed in the bar counts as shown.
  for (const auto& roi : view_->Bar()->GetRois()) EXPECT_TRUE(roi.shown);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Arrange(c.command);
    ASSERT_EQ(view_->GetDiagramPaneCount(), c.panes);
    for (int j = 0; j < c.panes; ++j) {
      CScanMeanOfRoiDiagramView* pane = view_->GetDiagramPane(j);
      EXPECT_TRUE(IsShown(pane)) << j;
      ASSERT_NE(pane->GetDiagram(), nullptr) << j;
      EXPECT_EQ(pane->GetTitle(), c.titles[static_cast<size_t>(j)]);
      const auto& expected = c.series[static_cast<size_t>(j)];
      ASSERT_EQ(pane->SeriesPairs(), expected) << "pane " << j;
      ASSERT_EQ(pane->GetDiagram()->GetXSeries(0)->GetCount(), kTimes);
      for (size_t s = 0; s < expected.size(); ++s) {
        const auto [region, channel] = expected[s];
        // Per region the pane index is the plane; elsewhere the region's plane.
        const int plane = c.command == kCmdScanRoiPerRoi ? region : PlaneOf(region);
        for (int t = 0; t < kTimes; ++t)
          ASSERT_FLOAT_EQ(pane->GetDiagram()->GetYSeries(static_cast<int>(s))->GetValue(t), Mean(channel, t, plane))
              << "pane " << j << " series " << s << " t " << t;
      }
    }
  }
}

TEST_F(ScanMeanOfRoiViewTest, TheTableListsTheShownRegionsInTheDiagramsOrder) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ShowTable();
  ASSERT_TRUE(IsShown(view_->GetTablePane()));
  auto expected = [](bool perChannel) {
    std::string text = "Time  (s)";
    std::vector<std::pair<int, int>> order;  // (region, channel)
    for (int outer = 0; outer < 2; ++outer)
      for (int inner = 0; inner < 2; ++inner)
        order.emplace_back(perChannel ? 2 * inner : 2 * outer, perChannel ? outer : inner);
    for (const auto& [r, c] : order) {
      const std::string channel = " Ch" + std::to_string(c + 1), roi = " ROI " + std::to_string(r + 1);
      text += "\tIntensity" + (perChannel ? channel + roi : roi + channel) + " ";
    }
    text += "\r\n";
    for (int t = 0; t < kTimes; ++t) {
      char cell[32];
      std::snprintf(cell, sizeof cell, "%.2f", kInterval * t);
      text += cell;
      for (const auto& [r, c] : order) {
        std::snprintf(cell, sizeof cell, "\t%.1f", Mean(c, t, PlaneOf(r)));
        text += cell;
      }
      text += "\r\n";
    }
    return text;
  };
  EXPECT_EQ(TableText(view_->GetTablePane()->GetPainter()), expected(false)) << "region by region";
  Arrange(kCmdScanRoiPerChannel);
  EXPECT_EQ(TableText(view_->GetTablePane()->GetPainter()), expected(true)) << "channel by channel";
  // No channel switched on: nothing to tabulate, the table goes.
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(means_->GetChannelColorTable(&table) && table);
  for (int c = 0; c < kChannels; ++c) table->SetChannelColor(c, 0);
  table->DropUse();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, 1471, 0);
  Pump();
  EXPECT_FALSE(IsShown(view_->GetTablePane()));
}

TEST_F(ScanMeanOfRoiViewTest, TimeColumnDecimalsFollowTheSmallestStepInTheUnit) {
  struct Case {
    double step;
    int unit, decimals;
  } const cases[] = {
      {20, CScanMeanOfRoiView::kSeconds, 0},     {0.5, CScanMeanOfRoiView::kSeconds, 2},
      {0.0005, CScanMeanOfRoiView::kSeconds, 5}, {1e-9, CScanMeanOfRoiView::kSeconds, 7},
      {600, CScanMeanOfRoiView::kMinutes, 0},    {2, CScanMeanOfRoiView::kMinutes, 3},
      {36000, CScanMeanOfRoiView::kHours, 0},    {3600, CScanMeanOfRoiView::kHours, 1},
      {0.04, CScanMeanOfRoiView::kHours, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CScanMeanOfRoiTableView::TimeDecimals(c.step, c.unit), c.decimals) << c.step << " unit " << c.unit;
}

TEST_F(ScanMeanOfRoiViewTest, SeriesStylesAndLegendsByArrangement) {
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Case {
    UINT command;
    bool symbols;
    // (region, channel) -> expected colour, symbol
    std::vector<std::pair<std::pair<int, int>, std::pair<COLORREF, int>>> styles;
    std::vector<std::string> legend;
    int columns;
  } const cases[] = {
      // Two channels in one diagram: channel colours, regions told apart by kinds.
      {kCmdScanRoiAllInOne, false,
       {{{0, 0}, {ScaleColor(0.5, RGB(255, 0, 0)), 1}}, {{2, 0}, {ScaleColor(0.5, RGB(255, 0, 0)), 2}},
        {{2, 1}, {ScaleColor(0.5, RGB(0, 255, 0)), 2}}},
       {"  Ch1 ROI 1 : ", "  Ch2 ROI 1 : ", "  Ch1 ROI 3 : ", "  Ch2 ROI 3 : "},
       2},
      // Per channel: region colours, plain lines; a legend of the regions.
      {kCmdScanRoiPerChannel, false,
       {{{0, 1}, {ScaleColor(0.5, GetAutoRoiColor(0)), 10}}, {{2, 1}, {ScaleColor(0.5, GetAutoRoiColor(2)), 10}}},
       {"  ROI 1 : ", "  ROI 3 : "},
       2},
      // Per region with symbols: black, kinds by channel; a legend of the channels.
      {kCmdScanRoiPerRoi, true, {{{1, 0}, {0, 1}}, {{1, 1}, {0, 2}}}, {"  Ch1 : ", "  Ch2 : "}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    view_->Bar()->m_diagram.PressButton(kCmdScanRoiMono, c.symbols);
    Arrange(c.command);
    CScanMeanOfRoiDiagramView* pane = view_->GetDiagramPane(view_->GetDiagramPaneCount() - 1);
    for (const auto& [pair, style] : c.styles) {
      EXPECT_EQ(pane->GetSeriesColor(pair.first, pair.second), style.first) << pair.first << "," << pair.second;
      EXPECT_EQ(pane->GetSeriesSymbol(pair.first, pair.second), style.second) << pair.first << "," << pair.second;
    }
    int columns = 0;
    std::vector<int> series;
    EXPECT_EQ(pane->LegendEntries(&columns, &series), c.legend);
    EXPECT_EQ(columns, c.columns);
  }
  // The grid's samples are the series of its cells: channel outer, region inner.
  view_->Bar()->m_diagram.PressButton(kCmdScanRoiMono, FALSE);
  Arrange(kCmdScanRoiAllInOne);
  int columns = 0;
  std::vector<int> series;
  view_->GetDiagramPane(0)->LegendEntries(&columns, &series);
  EXPECT_EQ(series, (std::vector<int>{0, 2, 1, 3}));
}

TEST_F(ScanMeanOfRoiViewTest, AGrowingRecordingIsFollowedWithOneRefreshPerPost) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ShowTable();
  ProgressJob job;
  for (int n = 1; n <= 4; ++n) {
    job.timePoints = n;
    view_->OnScanProgress(&job);
  }
  EXPECT_TRUE(view_->IsRefreshPending());
  MSG msg;
  int posts = 0;
  while (::PeekMessage(&msg, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    if (LOWORD(msg.wParam) == CScanMeanOfRoiView::kCmdLiveRefresh) ++posts;
    ::DispatchMessage(&msg);
  }
  EXPECT_EQ(posts, 1);
  EXPECT_FALSE(view_->IsRefreshPending());
  EXPECT_EQ(view_->GetTimeCount(), 4);
  ASSERT_NE(view_->GetDiagramPane(0)->GetDiagram(), nullptr);
  EXPECT_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetXSeries(0)->GetCount(), 4) << "the curves end at the newest";
  EXPECT_EQ(view_->GetTablePane()->GetPainter()->GetEndRow() - view_->GetTablePane()->GetPainter()->GetFirstRow(), 4);
  view_->OnScanProgress(&job);
  EXPECT_FALSE(::PeekMessage(&msg, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "nothing new: no post";
  // The scan's end shows every time point it wrote.
  view_->OnScanProgress(nullptr);
  Pump();
  EXPECT_EQ(view_->GetTimeCount(), kTimes);
  EXPECT_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetXSeries(0)->GetCount(), kTimes);
}

TEST_F(ScanMeanOfRoiViewTest, ASizeChangeOfTheRecordingShowsEveryTimePointItHolds) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ShowTable();
  constexpr int kMore = kTimes + 3;
  const int floats[kChannels] = {kImageTypeFloat, kImageTypeFloat};
  ASSERT_TRUE(means_->Allocate(kChannels, kMore, kScanned, 1, 1, floats, 0, nullptr));
  means_->SetImageKind(7);
  for (int c = 0; c < kChannels; ++c)
    for (int t = 0; t < kMore; ++t)
      for (int p = 0; p < kScanned; ++p) {
        const float v = static_cast<float>(Mean(c, t, p));
        ASSERT_TRUE(means_->WriteLine(c, t, p, 0, 1, kImageTypeFloat, &v));
      }
  double* stamps = means_->GetTimeLine()->AllocateTimeStamps(kMore);
  ASSERT_NE(stamps, nullptr);
  for (int t = 0; t < kMore; ++t) stamps[t] = kInterval * t;
  ASSERT_EQ(view_->GetTimeCount(), kTimes) << "nothing follows before the view is told";
  ASSERT_NO_FATAL_FAILURE(PostScanJobsChanged());
  Pump();
  EXPECT_EQ(view_->GetTimeCount(), kMore);
  CDiagram* diagram = view_->GetDiagramPane(0)->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  ASSERT_EQ(diagram->GetXSeries(0)->GetCount(), kMore);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMaximum(), kInterval * (kMore - 1)) << "the axis reaches the newest";
  const CMeasurementTablePainter* painter = view_->GetTablePane()->GetPainter();
  EXPECT_EQ(painter->GetEndRow() - painter->GetFirstRow(), kMore);
}

TEST_F(ScanMeanOfRoiViewTest, TheSessionsTimeUnitRescalesTheTimeRangeFieldAndTheTimeAxis) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CScanMeanOfRoiDialogBar* bar = view_->Bar();
  bar->m_scaling.PressButton(kCmdScanRoiTimeRange, TRUE);
  bar->m_timeRange = 90.0;
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiTimeRange, 0);
  Pump();
  auto fieldText = [&] {
    char text[64] = {};
    ::GetDlgItemTextA(bar->m_hWnd, kScanRoiTimeRangeEdit, text, sizeof text);
    return std::string(text);
  };
  struct Case {
    int unit;
    double field;
    const char* axis;
  } const cases[] = {{CRecordingView::kMinutes, 1.5, "minutes"},
                     {CRecordingView::kHours, 90.0 / 3600, "hours"},
                     {CRecordingView::kSeconds, 90.0, "seconds"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    document_.ViewManager().SetTimeUnit(c.unit);
    EXPECT_EQ(view_->GetTimeUnit(), c.unit);
    EXPECT_NEAR(std::stod(fieldText()), c.field, 1e-3) << fieldText();
    CDiagram* diagram = view_->GetDiagramPane(0)->GetDiagram();
    ASSERT_NE(diagram, nullptr);
    const CDiagramAxis* axis = diagram->GetXAxis();
    const bool minutes = dynamic_cast<const CMinutesAxis*>(axis) != nullptr,
               hours = dynamic_cast<const CHoursAxis*>(axis) != nullptr;
    EXPECT_EQ(minutes, c.unit == CRecordingView::kMinutes);
    EXPECT_EQ(hours, c.unit == CRecordingView::kHours);
  }
}

TEST_F(ScanMeanOfRoiViewTest, ADisplayRefreshLaysThePanesOutAsTheBarsArrangementAsks) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(view_->GetDiagramPaneCount(), 1);
  // The button goes down without its command: only the refresh tells the view.
  view_->Bar()->m_diagram.PressButton(kCmdScanRoiPerRoi, TRUE);
  document_.ViewManager().RefreshCurrentDisplay();
  Pump();
  ASSERT_EQ(view_->GetDiagramPaneCount(), kScanned);
  for (int i = 0; i < kScanned; ++i) {
    ASSERT_TRUE(IsShown(view_->GetDiagramPane(i))) << i;
    EXPECT_NE(view_->GetDiagramPane(i)->GetDiagram(), nullptr) << i;
  }
}

TEST_F(ScanMeanOfRoiViewTest, ATimeRangeWindowFollowsTheNewestDataUntilScrolledBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CScanMeanOfRoiDialogBar* bar = view_->Bar();
  bar->m_scaling.PressButton(kCmdScanRoiTimeRange, TRUE);
  bar->m_timeRange = 1.0;
  ProgressJob job;
  auto grow = [&](int n) {
    job.timePoints = n;
    view_->OnScanProgress(&job);
    Pump();
  };
  grow(2);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiTimeRange, 0);
  Pump();
  CScanMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  auto range = [&] {
    const CDiagramAxis* axis = pane->GetDiagram()->GetXAxis();
    return std::pair<double, double>(axis->GetFullMinimum(), axis->GetFullMaximum());
  };
  EXPECT_EQ(range(), (std::pair<double, double>(0.0, 1.0))) << "the first second";
  for (int n = 3; n <= kTimes; ++n) {
    grow(n);
    const double newest = kInterval * (n - 1);
    EXPECT_EQ(range(), (std::pair<double, double>(newest - 1.0, newest))) << "following at " << n;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(::GetScrollInfo(pane->m_hWnd, SB_HORZ, &info)) << "the last pane scrolls";
  EXPECT_EQ(info.nMax, CScanMeanOfRoiDiagramView::kScrollUnits);
  EXPECT_EQ(static_cast<int>(info.nPage), static_cast<int>(1.0 * 10000 / 2.5));
  ::SendMessage(pane->m_hWnd, WM_HSCROLL, SB_LEFT, 0);
  Pump();
  EXPECT_EQ(range(), (std::pair<double, double>(0.0, 1.0))) << "scrolled back";
  // The recording grows on (new stamps): the window stays where it was left.
  ::SendMessage(view_->m_hWnd, WM_COMMAND, 3038, 0);
  Pump();
  EXPECT_EQ(range(), (std::pair<double, double>(0.0, 1.0)));
}

TEST_F(ScanMeanOfRoiViewTest, ACyclesWindowShowsTheNewestTimePointsAndScrollsByTimePoints) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CScanMeanOfRoiDialogBar* bar = view_->Bar();
  bar->m_scaling.PressButton(kCmdScanRoiCycles, TRUE);
  bar->m_cycles = 1;  // counts as 2
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiCycles, 0);
  Pump();
  CScanMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  const CDiagramAxis* axis = pane->GetDiagram()->GetXAxis();
  EXPECT_DOUBLE_EQ(axis->GetFullMinimum(), kInterval * (kTimes - 3)) << "the last two cycles";
  EXPECT_DOUBLE_EQ(axis->GetFullMaximum(), kInterval * (kTimes - 1));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(::GetScrollInfo(pane->m_hWnd, SB_HORZ, &info));
  EXPECT_EQ(info.nMax, kTimes);
  EXPECT_EQ(static_cast<int>(info.nPage), 2);
  EXPECT_EQ(info.nPos, kTimes - 3) << "the first time point shown";
  ::SendMessage(pane->m_hWnd, WM_HSCROLL, SB_LEFT, 0);
  Pump();
  axis = pane->GetDiagram()->GetXAxis();
  EXPECT_DOUBLE_EQ(axis->GetFullMinimum(), 0.0);
  EXPECT_DOUBLE_EQ(axis->GetFullMaximum(), 2 * kInterval) << "two cycles from the first time point";
  // Back to the full range: no scroll bar, every time point.
  bar->m_scaling.PressButton(kCmdScanRoiAutomatic, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiAutomatic, 0);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, 3038, 0);
  Pump();
  axis = pane->GetDiagram()->GetXAxis();
  EXPECT_DOUBLE_EQ(axis->GetFullMinimum(), 0.0);
  EXPECT_DOUBLE_EQ(axis->GetFullMaximum(), kInterval * (kTimes - 1));
}

TEST_F(ScanMeanOfRoiViewTest, TheImageIsFirstShownAtTheReferenceImagesFitToTheScreen) {
  // 768 >= 256 and 768 >= 512 hold, 768 >= 1024 does not.
  yrel::platform::SetDisplayMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 768}}});
  ASSERT_NO_FATAL_FAILURE(Open(512));
  EXPECT_EQ(view_->GetFitZoomIndex(), -2);
  // Without means there is no reference image: the least zoom.
  document_.ReleaseStore(2);
  EXPECT_EQ(view_->ReferenceImage(), nullptr);
  EXPECT_EQ(view_->GetFitZoomIndex(), CRecordingView::kMinZoomIndex);
}

TEST_F(ScanMeanOfRoiViewTest, TheSliceBarMovesTheImagePanesTimePoint) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CSliceDialogBar* slice = view_->GetBar<CSliceDialogBar>(kBarSlice);
  ASSERT_NE(slice, nullptr);
  ASSERT_NE(view_->GetImagePane(), nullptr);
  slice->SetSecondSliderPos(3);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, 2730, 0);
  Pump();
  EXPECT_EQ(view_->GetImagePane()->GetTimePosition(), 3) << "the live image's time point";
  EXPECT_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetXSeries(0)->GetCount(), kTimes) << "the curves stay whole";
}

// The slice button is offered once the means have two time points, also
// for a recording of region means alone; the slice bar stays hidden until
// it is pressed and then offers the time slider over every time point.
TEST_F(ScanMeanOfRoiViewTest, TheSliceButtonOffersTheTimeSliderOfMoreThanOneTimePoint) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  CKqvToolbarControl& tools = bars->Select()->m_tools;
  CSliceDialogBar* slice = bars->Slice();
  auto button = [&](int id) -> CToolbarButton* {
    for (int i = 0; i < tools.GetButtonCount(); ++i)
      if (tools.GetButton(i)->m_commandId == id) return tools.GetButton(i);
    return nullptr;
  };
  auto sliceButton = [&] { return button(kCmdShowSliceBar); };
  ASSERT_NE(sliceButton(), nullptr);
  EXPECT_FALSE(sliceButton()->IsHidden());
  EXPECT_TRUE(tools.IsButtonEnabled(kCmdShowSliceBar));
  EXPECT_FALSE(bars->IsBarShown(kBarSlice)) << "kept hidden";
  ClickToolbarButton(tools, kCmdShowSliceBar);
  EXPECT_TRUE(bars->IsBarShown(kBarSlice));
  const CSliceDialogBar::Column& time = slice->m_columns[1];
  EXPECT_EQ(time.minimum, 0);
  EXPECT_EQ(time.maximum, kTimes - 1);
  EXPECT_TRUE(time.Visible() && time.enabled);
  // Region means in the main store keep the button.
  store_->SetImageKind(7);
  view_->UpdateControlBarButtons();
  EXPECT_FALSE(sliceButton()->IsHidden());
  EXPECT_TRUE(tools.IsButtonEnabled(kCmdShowSliceBar));
  ASSERT_NE(button(kCmdAnimationDialog), nullptr);
  EXPECT_TRUE(button(kCmdAnimationDialog)->IsHidden()) << "no animation of region means";
  // One time point: nothing to choose.
  store_->SetImageKind(kImageKindFrameTimeSeries);
  ASSERT_TRUE(means_->Allocate(kChannels, 1, kScanned, 1, 1, std::vector<int>(kChannels, kImageTypeFloat).data(), 0,
                               nullptr));
  view_->OnRecordingSizeChanged();
  Pump();
  EXPECT_FALSE(tools.IsButtonEnabled(kCmdShowSliceBar));
}

TEST_F(ScanMeanOfRoiViewTest, TheContentSizeStacksTheDiagramsBesideTheImageOverTheTable) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ShowTable();
  Arrange(kCmdScanRoiPerChannel);
  RECT content{};
  ASSERT_TRUE(view_->GetContentSize(&content));
  const int gap = view_->GetPaneLayout()->m_verticalGap;
  LONG stacked = 0, widest = 0;
  for (int j = 0; j < view_->GetDiagramPaneCount(); ++j) {
    RECT r{};
    ASSERT_TRUE(view_->GetDiagramPane(j)->GetPreferredSize(&r));
    EXPECT_LE(r.right, 300) << "the width is capped";
    stacked += r.bottom + gap;
    widest = std::max<LONG>(widest, r.right);
  }
  SIZE image{};
  RECT table{};
  ASSERT_TRUE(view_->GetImagePane()->GetContentExtent(&image));
  ASSERT_TRUE(view_->GetTablePane()->GetTableExtent(&table));
  EXPECT_EQ(content.bottom, std::max<LONG>(stacked, image.cy) + gap + table.bottom);
  EXPECT_EQ(content.right, std::max<LONG>(image.cx + widest + gap, table.right));
}

TEST_F(ScanMeanOfRoiViewTest, TheImageIsPrintItemZeroEvenWhenItsPaneIsHidden) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Arrange(kCmdScanRoiPerChannel);
  view_->Bar()->m_imageTable.PressButton(kCmdScanRoiShowImage, FALSE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiShowImage, 0);
  Pump();
  ASSERT_FALSE(IsShown(view_->GetImagePane()));
  struct Case {
    RECT page;
    int item;
    BOOL laid;
    RECT share;  // where the item must lie
  } const cases[] = {
      // Landscape: the image the right 30 %, the two diagrams stacked left of it.
      {{0, 0, 3000, 2000}, 0, TRUE, {2100, 0, 3000, 2000}},
      {{0, 0, 3000, 2000}, 1, TRUE, {0, 0, 2100, 1000}},
      {{0, 0, 3000, 2000}, 2, TRUE, {0, 1000, 2100, 2000}},
      // Portrait: three strips.
      {{0, 0, 2000, 3000}, 0, TRUE, {0, 0, 2000, 1000}},
      {{0, 0, 2000, 3000}, 2, TRUE, {0, 2000, 2000, 3000}},
      {{0, 0, 2000, 3000}, 3, FALSE, {}},
  };
  for (const Case& c : cases) {
    RECT rect{};
    double sx = 0, sy = 0;
    int keep = 0, scaled = 0;
    ASSERT_EQ(view_->CalcPrintLayout(c.item, &c.page, &rect, &sx, &sy, &keep, &scaled), c.laid) << c.item;
    if (!c.laid) continue;
    EXPECT_GE(rect.left, c.share.left) << c.item;
    EXPECT_GE(rect.top, c.share.top) << c.item;
    EXPECT_LE(rect.right, c.share.right) << c.item;
    EXPECT_LE(rect.bottom, c.share.bottom) << c.item;
  }
}

// With the image hidden and all in one diagram, the copied picture is the
// diagram pane drawn at the scale of ten of the picture's tenfold extents.
TEST_F(ScanMeanOfRoiViewTest, TheCopiedDiagramIsDrawnAtScaleTen) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Arrange(kCmdScanRoiAllInOne);
  view_->Bar()->m_imageTable.PressButton(kCmdScanRoiShowImage, FALSE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiShowImage, 0);
  Pump();
  ASSERT_FALSE(IsShown(view_->GetImagePane()));
  CScanMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(IsShown(pane));
  ASSERT_TRUE(view_->CopyToClipboard());
  ExpectPictureIsThePaneAtScale(*pane, ClipboardMetafilePicture(), 10.0);
}

// Pasted on the print sheet: the image and each channel's diagram, the
// table shown beside them no picture.
TEST_F(ScanMeanOfRoiViewTest, TheOwnFormatHoldsThePrintItemsAndNoTable) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Arrange(kCmdScanRoiPerChannel);
  view_->Bar()->m_imageTable.PressButton(kCmdScanRoiShowImage, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiShowImage, 0);
  ShowTable();
  Pump();
  ASSERT_TRUE(IsShown(view_->GetImagePane()));
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 3);
}

TEST_F(ScanMeanOfRoiViewTest, TheImageIsPaintedInTheRegionsDisplayWithTheMeansRegions) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CScanMeanOfRoiViewXY* image = view_->GetImagePane();
  const CVectorOverlay* shown = ShownRegions();
  ASSERT_NE(shown, nullptr) << "the image display's overlay";
  EXPECT_NE(shown, view_->GetRoiOverlay()) << "a copy";
  ASSERT_EQ(shown->GetElementCount(), kRegions);
  for (int r = 0; r < kRegions; ++r) {
    OverlayPoint copied{}, scanned{};
    ASSERT_TRUE(shown->GetElementKnot(r, 0, &copied) && view_->GetRoiOverlay()->GetElementKnot(r, 0, &scanned));
    EXPECT_DOUBLE_EQ(copied.x, scanned.x) << "a frame scanned whole: unmoved " << r;
    EXPECT_DOUBLE_EQ(copied.y, scanned.y) << r;
  }
  RECT client{};
  ::GetClientRect(image->m_hWnd, &client);
  DibCanvas canvas(std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1), 24);
  {
    CDC dc(canvas.Dc());
    image->OnDraw(&dc);
  }
  EXPECT_EQ(image->DisplayMode().GetModeWord() & ~IDisplayMode::kMonoBit, 0x180u);
  // Line layouts are painted as their section.
  struct Case {
    int kind, lines, planes, times;
    DWORD word;
  } const cases[] = {{kImageKindFrameTimeSeries, 8, 1, 4, 0x180}, {1, 1, 1, 4, 0x2181}, {9, 1, 3, 1, 0x2181},
                     {kImageKindFrameTimeSeries, 1, 3, 4, 0x2181}, {kImageKindFrameTimeSeries, 1, 3, 1, 0x180}};
  for (const Case& c : cases) {
    CImageDataStore* other = nullptr;
    ASSERT_TRUE(document_.GetStore(3, &other, TRUE) && other);
    const int types[1] = {kImageType8Bit};
    ASSERT_TRUE(other->Allocate(1, c.times, c.planes, c.lines, 8, types, 0, nullptr));
    other->SetImageKind(c.kind);
    EXPECT_EQ(CScanMeanOfRoiViewXY::ModeWord(other), c.word) << c.kind << " " << c.lines << " " << c.planes;
  }
}

TEST_F(ScanMeanOfRoiViewTest, TheRegionsOverALiveImageFittedToThemAreMovedIntoIt) {
  ASSERT_NO_FATAL_FAILURE(Open());
  RealDisplayEngine engine;
  view_->Bar()->m_imageTable.PressButton(kCmdScanRoiShowImage, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiShowImage, 0);
  Pump();
  // The live image's recording is the scan's: its frame was fitted to the
  // enabled regions, so the image begins at their bounding corner.
  yrel::document::testing::RecordingTreeBuilder tree;
  COleRecording* live = tree.recording;
  tree.Track(1, {{"Ch1", true}}, {});
  live->SetSamplesPerLine(kSize);
  live->SetLinesPerPlane(kSize);
  live->SetScanMode("MeanOfRoi");
  live->SetUseROIs(-1);
  live->SetFitFramesizeToROIs(-1);
  const OverlayPoint corners[kRegions][2] = {{{4, 5}, {7, 9}}, {{1, 1}, {2, 2}}, {{9, 6}, {12, 11}}};
  for (int r = 0; r < kRegions; ++r) ASSERT_TRUE(live->GetRoiOverlay()->AddElement(kOverlayRectangle, 2, corners[r]));
  live->GetRoiOverlay()->SetElementEnabled(1, FALSE);
  const long dx = live->GetRoiFrameLeft(), dy = live->GetRoiFrameTop();
  ASSERT_GT(dx, 0);
  ASSERT_GT(dy, 0);
  store_->SetRecording(live);
  for (int c = 0; c < kChannels; ++c)  // a grey image under the outlines
    for (int t = 0; t < kTimes; ++t)
      for (int y = 0; y < kSize; ++y) {
        std::vector<BYTE> row(kSize, 100);
        store_->WriteLine(c, t, 0, y, kSize, kImageType8Bit, row.data());
      }
  // The display refresh shows the regions anew.
  document_.ViewManager().RefreshCurrentDisplay();
  Pump();
  CVectorOverlay* bound = ShownRegions();
  ASSERT_NE(bound, nullptr);
  ASSERT_EQ(bound->GetElementCount(), kRegions);
  for (int r = 0; r < kRegions; ++r) {
    OverlayPoint moved{}, kept{};
    ASSERT_TRUE(bound->GetElementKnot(r, 0, &moved));
    ASSERT_TRUE(live->GetRoiOverlay()->GetElementKnot(r, 0, &kept));
    EXPECT_DOUBLE_EQ(moved.x, corners[r][0].x - dx) << r;
    EXPECT_DOUBLE_EQ(moved.y, corners[r][0].y - dy) << r;
    EXPECT_DOUBLE_EQ(kept.x, corners[r][0].x) << "the recording's regions stay " << r;
  }
  // Painted by the engine at one screen pixel per sample: the outlines lie
  // at the moved corners, not where the recording has them.
  CScanMeanOfRoiViewXY* pane = view_->GetImagePane();
  pane->SetFitToWindow(FALSE);
  pane->SetZoomIndex(0);
  RECT image{}, client{};
  ASSERT_TRUE(pane->CalcImageRect(&image));
  ASSERT_EQ(image.right - image.left, kSize);
  ::GetClientRect(pane->m_hWnd, &client);
  DibCanvas canvas(client.right, client.bottom, 24);
  {
    CDC dc(canvas.Dc());
    pane->OnDraw(&dc);
  }
  const COLORREF inside = canvas.At(image.left + 2, image.top + 2), outline = canvas.At(image.left, image.top);
  ASSERT_NE(inside, outline) << "the first region's corner is outlined over the image";
  // Pixels of the outline of (x0, y0)-(x1, y1) in outline colour, and the outline's length.
  auto outlined = [&](int x0, int y0, int x1, int y1) {
    int n = 0, length = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (x == x0 || x == x1 || y == y0 || y == y1) {
          ++length;
          n += x >= 0 && y >= 0 && canvas.At(image.left + x, image.top + y) == outline;
        }
    return std::pair<int, int>(n, length);
  };
  for (int r : {0, 2}) {
    SCOPED_TRACE(r);
    const int x0 = static_cast<int>(corners[r][0].x), y0 = static_cast<int>(corners[r][0].y);
    const int x1 = static_cast<int>(corners[r][1].x), y1 = static_cast<int>(corners[r][1].y);
    const auto [moved, length] = outlined(x0 - dx, y0 - dy, x1 - dx, y1 - dy);
    EXPECT_EQ(moved, length) << "the whole outline at the moved place";
    const auto [unmoved, same] = outlined(x0, y0, x1, y1);
    EXPECT_LT(unmoved, same) << "not at the recording's place";
  }
  // The copy takes the pane's rendering, outlines and all, fitted into its share.
  ASSERT_TRUE(view_->CopyToClipboard());
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_GT(picture.xExt, 0);
  RECT all{};
  for (CRecordingView* shown : view_->GetPaneViews(TRUE)) {
    const RECT r = CMultiPaneRecordingView::PaneRectIn(shown, view_->m_hWnd);
    if (::IsRectEmpty(&all)) all = r;
    else ::UnionRect(&all, &all, &r);
  }
  DibCanvas copy(all.right - all.left, all.bottom - all.top, 24);
  copy.Fill(RGB(255, 255, 255));
  ASSERT_TRUE(PlayMetafilePicture(copy, picture));
  RECT share = CMultiPaneRecordingView::PaneRectIn(pane, view_->m_hWnd);
  ::OffsetRect(&share, -all.left, -all.top);
  int outlines = 0;
  for (int y = share.top; y < share.bottom; ++y) outlines += copy.Count(share.left, y, share.right, y + 1, outline);
  EXPECT_GT(outlines, 4 * (share.bottom - share.top) / kSize) << "the outlines drawn over it";
}

TEST_F(ScanMeanOfRoiViewTest, TheRegionsComeFromTheLiveImageMovedOrFromTheSecondImageAsTheyStand) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // A recording whose frame was fitted to its one region at (3, 4)-(8, 9).
  auto fitted = [](bool usesRegions) {
    yrel::document::testing::RecordingTreeBuilder tree;
    COleRecording* recording = tree.recording;
    recording->AddRef();  // outlives the builder
    tree.Track(1, {{"Ch1", true}}, {});
    recording->SetSamplesPerLine(kSize);
    recording->SetLinesPerPlane(kSize);
    recording->SetScanMode("MeanOfRoi");
    recording->SetUseROIs(usesRegions ? -1 : 0);
    recording->SetFitFramesizeToROIs(-1);
    const OverlayPoint corners[2] = {{3, 4}, {8, 9}};
    recording->GetRoiOverlay()->AddElement(kOverlayRectangle, 2, corners);
    return recording;
  };
  const struct {
    bool meansInMain;  // else the live image is the main store
    bool usesRegions;
    int count;         // regions shown
    double x, y;       // the first knot shown
  } cases[] = {{false, true, 1, 0, 0}, {true, true, 1, 3, 4}, {false, false, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.meansInMain << c.usesRegions);
    CImageDataStore* image = c.meansInMain ? means_ : store_;
    CImageDataStore* means = c.meansInMain ? store_ : means_;
    image->SetImageKind(kImageKindFrame);
    means->SetImageKind(7);
    COleRecording* recording = fitted(c.usesRegions);
    if (c.usesRegions) ASSERT_GT(recording->GetRoiFrameLeft(), 0) << "a frame fitted to the region";
    image->SetRecording(recording);
    recording->Release();
    CVectorOverlay* shown = view_->GetImagePane()->CopyShownRegions();
    if (c.count == 0) {
      EXPECT_EQ(shown, nullptr) << "no store that is not the means scanned regions";
      continue;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetElementCount(), c.count);
    OverlayPoint knot{};
    EXPECT_TRUE(shown->GetElementKnot(0, 0, &knot));
    EXPECT_DOUBLE_EQ(knot.x, c.x);
    EXPECT_DOUBLE_EQ(knot.y, c.y);
    shown->Release();
  }
}

TEST_F(ScanMeanOfRoiViewTest, TheBarsTableButtonsSaveAndCopyTheTable) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ShowTable();
  const std::string expected = TableText(view_->GetTablePane()->GetPainter());
  ASSERT_NE(expected, "<none>");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "scan_mean_of_roi_table";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "means.txt").string();
  { std::ofstream(path) << "an older and much longer file that the save replaces whole, every byte of it"; }
  yrel::platform::UiAnswer answer;
  answer.result = IDOK;
  answer.text = path;
  yrel::platform::SetUiScript({answer});
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiSaveTable, 0);
  Pump();
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved, expected + std::string(1, '\0')) << "the text and its closing zero";
  std::filesystem::remove_all(folder);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdScanRoiCopyTable, 0);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(data))), expected);
  GlobalUnlock(data);
  ::CloseClipboard();
}

TEST_F(ScanMeanOfRoiViewTest, MeansOfOtherThanFloatDataAreRefused) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Shown();
  std::vector<double> values;
  EXPECT_FALSE(CScanMeanOfRoiView::ReadMeans(store_, 0, 0, kTimes, &values, FALSE));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Invalid parameter for profile calculation."}));
  EXPECT_FALSE(CScanMeanOfRoiView::ReadMeans(means_, 0, kScanned, kTimes, &values, TRUE)) << "no such plane";
  EXPECT_TRUE(Shown().empty()) << "silent";
  ASSERT_TRUE(CScanMeanOfRoiView::ReadMeans(means_, 1, 1, 100, &values, FALSE));
  ASSERT_EQ(values.size(), static_cast<size_t>(kTimes)) << "no more than the data holds";
  EXPECT_FLOAT_EQ(values[3], Mean(1, 3, 1));
}

}  // namespace
}  // namespace scan_mean_of_roi_view_test
