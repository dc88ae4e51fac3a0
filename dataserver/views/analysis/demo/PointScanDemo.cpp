// A two-channel 12-bit point scan written by a scripted scan while its image
// window shows the point-scan mode, the view following the scan from the
// scan's thread. When the scan has ended the program grabs the screen and
// checks it: one curve per channel in the channel's colour, reaching the
// newest time point at the right of the plot. Exit code 0 when all hold.
//
//   darvo_point_scan_demo [--screenshot <file.png>]
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/views/analysis/PointScanDiagramView.h"
#include "dataserver/views/analysis/PointScanView.h"
#include "dataserver/views/analysis/demo/AnalysisDemo.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kChannels = 2, kLines = 60, kSamples = 50;
constexpr double kLineSeconds = 0.05;

// A slow wave per channel along the scan; channel 1 higher.
WORD Sample(int c, int t, int, int, int x) {
  return static_cast<WORD>(1000 + 1500 * c + 700 * std::sin((t * kSamples + x) * 0.01));
}

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_point_scan_demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  demo::AnalysisDemo start("Point-scan demo");
  if (const char* failed = start.Start()) return Fail(failed);
  CRecordingDocument& document = start.Document();
  CImageDataStore* store = start.Store();
  const int types[kChannels] = {kImageType12Bit, kImageType12Bit};
  if (!store->Allocate(kChannels, kLines, 1, 1, kSamples, types, 0, nullptr)) return Fail("no image memory");
  store->SetImageKind(kImageKindPointScan);
  double* stamps = store->GetTimeLine()->AllocateTimeStamps(kLines);
  if (!stamps) return Fail("no time stamps");
  for (int t = 0; t < kLines; ++t) stamps[t] = kLineSeconds * t;
  CChannelColorTable* colours = nullptr;
  if (!store->GetChannelColorTable(&colours) || !colours) return Fail("no channel colours");
  colours->SetChannelColor(0, static_cast<int>(RGB(255, 0, 0)));
  colours->SetChannelColor(1, static_cast<int>(RGB(0, 255, 0)));
  colours->DropUse();
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  if (!manager.SwitchMode(kViewModePointScan, FALSE, FALSE)) return Fail("no switch to the point-scan mode");
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CPointScanView*>(handle->GetView()) : nullptr;
  if (!frame || !view || !view->GetDiagramPane(0)) return Fail("no point-scan view");
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 1000, 700, TRUE);
  demo::Pump(20);
  ScriptedScanJob* job = ScriptedScanJob::Create(store, 3, FALSE, Sample);
  if (!job) return Fail("no scripted scan");
  // The scan's thread reports each line; the window thread rebuilds once per post.
  for (int t = 0; t < kLines; ++t) {
    if (!job->Advance(1)) return Fail("the scan stopped early");
    std::thread scan([&] { view->OnScanProgress(job); });
    scan.join();
    demo::Pump(2);
    // While the scan runs the curves end at the line the scan has reached.
    if (t == kLines / 2 && view->GetFillLevel() != t) return Fail("the view does not follow the running scan");
  }
  job->Stop(1000);
  job->Release();
  // The scan's end notice: the view shows every time point written.
  view->OnScanProgress(nullptr);
  demo::Pump(20);
  if (view->GetFillLevel() != kLines) return Fail("the view did not follow the scan to its end");
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);

  CPointScanDiagramView* pane = view->GetDiagramPane(0);
  CDiagram* diagram = pane->GetDiagram();
  if (!diagram || diagram->GetYSeriesCount() != kChannels) return Fail("not one curve per channel");
  const CDiagramSeries* x = diagram->GetXSeries(0);
  if (!x || x->GetCount() != kLines * kSamples) return Fail("the curves do not hold every sample received");
  ScreenPicture picture;
  if (!picture.ok()) return Fail("no screen grab");
  const RECT plot = diagram->GetPlotRect();
  const CDiagramAxis& xAxis = *diagram->GetXAxis();
  // The time axis ends at the newest time point's stamp.
  const double newest = kLineSeconds * (kLines - 1);
  const int newestColumn = static_cast<int>(std::lround(
      plot.left + (newest - xAxis.GetVisibleMinimum()) / (xAxis.GetVisibleMaximum() - xAxis.GetVisibleMinimum()) *
                      (plot.right - plot.left)));
  std::printf("newest time at column %d of the plot %ld..%ld\n", newestColumn, static_cast<long>(plot.left),
              static_cast<long>(plot.right));
  if (newestColumn > plot.right || newestColumn < plot.right - (plot.right - plot.left) / 10)
    return Fail("the newest time point is not at the right of the plot");
  for (int c = 0; c < kChannels; ++c) {
    int kind = 0, width = 0;
    COLORREF own = 0;
    pane->GetChannelStyle(c, &kind, &own, &width);
    int inOwn = 0, nearNewest = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
      for (int px = plot.left; px < plot.right; ++px) {
        if (picture.At(pane->m_hWnd, px, y) != own) continue;
        ++inOwn;
        if (px >= newestColumn - 3) ++nearNewest;
      }
    std::printf("channel %d: %d pixels of its colour, %d at the newest time\n", c, inOwn, nearNewest);
    if (inOwn < 100) return Fail("a channel's curve is not drawn in its colour");
    if (nearNewest == 0) return Fail("a curve does not reach the newest time");
  }
  if (!screenshot.empty()) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  frame->DestroyWindow();
  demo::Pump(10);
  std::printf("darvo_point_scan_demo: one curve per channel, following the scan to its newest time\n");
  return 0;
}
