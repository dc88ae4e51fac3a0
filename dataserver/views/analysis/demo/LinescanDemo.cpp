// A two-channel 12-bit line scan written by a scripted scan while its image
// window shows the line-scan mode, the view following the scan from the
// scan's thread. When the scan has ended the program grabs the screen and
// checks it against the data: one curve per channel in the channel's
// colour, each passing through the samples of the last repetition. Exit
// code 0 when all hold.
//
//   darvo_linescan_demo [--screenshot <file.png>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/views/analysis/LinescanDiagramView.h"
#include "dataserver/views/analysis/RecordingViewLinescan.h"
#include "dataserver/views/analysis/demo/AnalysisDemo.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// The same sizes and the same Sample function feed the store, the scripted scan and the screen
// check, so the expected curve is recomputed from the source rather than read back from the view.
// Each repetition is a single line of 200 samples.
constexpr int kChannels = 2, kTimes = 40, kSamples = 200;

// A slow wave per channel, moving with time; channel 1 higher.
WORD Sample(int c, int t, int, int, int x) {
  // Channel 0 spans 400 to 2000 and channel 1 spans 1900 to 3500, so both stay within 12 bits
  // (4095) and the cast never sees a negative value. Each repetition shifts the wave by three
  // samples, which makes the last one differ from its predecessors.
  return static_cast<WORD>(1200 + 1500 * c + 800 * std::sin((x + 3 * t) * 0.05));
}

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_linescan_demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  // Must outlive everything below, since the document and the store are reached through it, and
  // they are fetched only after Start has reported no failure.
  demo::AnalysisDemo start("Line-scan demo");
  if (const char* failed = start.Start()) return Fail(failed);
  CRecordingDocument& document = start.Document();
  CImageDataStore* store = start.Store();
  const int types[kChannels] = {kImageType12Bit, kImageType12Bit};
  if (!store->Allocate(kChannels, kTimes, 1, 1, kSamples, types, 0, nullptr)) return Fail("no image memory");
  store->SetImageKind(2);
  store->SetVoxelSize(0.2e-6, 0.2e-6, 1e-6);
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  if (!manager.SwitchMode(kViewModeLinescan, FALSE, FALSE)) return Fail("no switch to the line-scan mode");
  // A null at either cast ends up as a null view, and the frame fetched earlier is tested together
  // with it, so neither is used before that one check.
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CRecordingViewLinescan*>(handle->GetView()) : nullptr;
  if (!frame || !view || !view->GetDiagramPane()) return Fail("no line-scan view");
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 1000, 760, TRUE);
  demo::Pump(20);
  ScriptedScanJob* job = ScriptedScanJob::Create(store, 2, FALSE, Sample);
  if (!job) return Fail("no scripted scan");
  // The scan's thread reports each repetition; the window thread paints.
  for (int t = 0; t < kTimes; ++t) {
    if (!job->Advance(1)) return Fail("the scan stopped early");
    // The join keeps the call on a foreign thread yet never concurrent with this one, and keeps
    // the captured references valid. This thread dispatches no messages while it joins, so
    // OnScanProgress must not wait for it to handle one; the pump afterwards delivers what was
    // posted.
    std::thread scan([&] { view->OnScanProgress(job); });
    scan.join();
    demo::Pump(2);
  }
  job->Stop(1000);
  job->Release();
  demo::Pump(20);
  CLinescanDiagramView* pane = view->GetDiagramPane();
  // Positions count from 0, so the last of 40 repetitions is 39.
  if (pane->GetTimePosition() != kTimes - 1) return Fail("the view did not follow the scan to its end");
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);

  // Grabbed only after the forced redraw and the pump, so that the pixels belong to the final
  // repetition.
  ScreenPicture picture;
  if (!picture.ok()) return Fail("no screen grab");
  CDiagram* diagram = pane->GetDiagram();
  if (!diagram || diagram->GetYSeriesCount() != kChannels) return Fail("not one curve per channel");
  const RECT plot = diagram->GetPlotRect();
  const CDiagramAxis& xAxis = *diagram->GetXAxis();
  const CDiagramAxis& yAxis = *diagram->GetYAxis();
  // The plot lies inside its pane, its last sample too, so no curve's end is cut.
  RECT client{};
  ::GetClientRect(pane->m_hWnd, &client);
  // Linear map from sample index to pane column. With a visible range of 0 to 199 and a plot from
  // 50 to 950, sample 199 lands on 950.
  const double lastX = plot.left + (kSamples - 1 - xAxis.GetVisibleMinimum()) /
                                       (xAxis.GetVisibleMaximum() - xAxis.GetVisibleMinimum()) * (plot.right - plot.left);
  std::printf("plot %ld..%ld in a pane of %ld, last sample at %.0f\n", plot.left, plot.right, client.right, lastX);
  // The right edge of a client rectangle is one past its last pixel column, so in a pane 1000 wide
  // the last sample may lie at 999 at most.
  if (plot.left < 0 || plot.right > client.right || plot.bottom > client.bottom || lastX > client.right - 1)
    return Fail("the plot runs past its pane");
  for (int c = 0; c < kChannels; ++c) {
    // The other colour only goes into the printed report; 1 - c names the other channel only as
    // long as there are two.
    const COLORREF own = view->GetDisplayColor(c, 0.5), other = view->GetDisplayColor(1 - c, 0.5);
    int inOwn = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
      for (int x = plot.left; x < plot.right; ++x) inOwn += picture.At(pane->m_hWnd, x, y) == own;
    // The curve passes through the last repetition's samples.
    int hits = 0, checked = 0;
    // Takes samples 10, 29 and so on up to 181, ten in all.
    for (int s = 10; s < kSamples; s += 19) {
      const double value = Sample(c, kTimes - 1, 0, 0, s);
      const int px = static_cast<int>(std::lround(plot.left + (s - xAxis.GetVisibleMinimum()) /
                                                                  (xAxis.GetVisibleMaximum() - xAxis.GetVisibleMinimum()) *
                                                                  (plot.right - plot.left)));
      // Rows grow downwards, hence the subtraction from the bottom. Sample 10 of channel 1 is 2753
      // in the last repetition; on an axis from 0 to 4000 and a plot from 20 to 620 it lands on
      // row 207.
      const int py = static_cast<int>(std::lround(plot.bottom - (value - yAxis.GetVisibleMinimum()) /
                                                                    (yAxis.GetVisibleMaximum() - yAxis.GetVisibleMinimum()) *
                                                                    (plot.bottom - plot.top)));
      // Looks for the exact colour in a window of five columns by seven rows, which absorbs
      // rounding and line placement.
      bool hit = false;
      for (int dy = -3; dy <= 3 && !hit; ++dy)
        for (int dx = -2; dx <= 2 && !hit; ++dx) hit = picture.At(pane->m_hWnd, px + dx, py + dy) == own;
      hits += hit, ++checked;
    }
    std::printf("channel %d: %d pixels of its colour, %d of %d samples on the curve (colour %06lx, other %06lx)\n", c,
                inOwn, hits, checked, static_cast<unsigned long>(own), static_cast<unsigned long>(other));
    if (inOwn < 100) return Fail("a channel's curve is not drawn in its colour");
    // One miss is tolerated, so 9 of 10 samples pass.
    if (hits < checked - 1) return Fail("a curve does not pass through the last repetition's samples");
  }
  // Reached only when the checks have passed, and while the frame still exists to be captured.
  if (!screenshot.empty()) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  frame->DestroyWindow();
  demo::Pump(10);
  std::printf("darvo_linescan_demo: one curve per channel, following the scan to its end\n");
  return 0;
}
