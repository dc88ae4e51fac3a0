// A measured FCS document's correlation view: count rate, correlation
// curves and both histograms above the result table, the panes made by the
// views library; checked headless and, on a desktop, with a screenshot.
//
//   corvisto_correlation_view_demo [--screenshot <file.png>]
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "fcs/display/ui/demo/DemoWindows.h"
#include "fcs/display/views/FcsDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "dataserver/display/PaneLayout.h"
#include "platform/afx/Document.h"
#include "platform/base/Clock.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

using fcs_demo::Pump;
using fcs_demo::ScreenshotPath;

constexpr int kPoints = 80, kRepeats = 3;

// Returns 1 so that main can report and leave in one statement, with 1 as the exit code.
int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_correlation_view_demo: %s\n", what);
  return 1;
}

// Two channels with their auto and cross correlations, three repeats, a
// dust-filter cut in every trace, histograms of both channels.
bool Fill(CFcsData& data) {
  CFcsMeasureParameters method;
  if (!method.PrepareForImport(0) || !method.m_correlations.SetCount(3)) return false;
  // A zero second channel marks an autocorrelation; {1, 2} is the cross correlation of both
  // channels.
  const LONG channels[3][2] = {{1, 0}, {2, 0}, {1, 2}};
  for (int c = 0; c < 3; ++c) {
    method.m_correlations.GetRecord(c)->CorrelationChannelA = channels[c][0];
    method.m_correlations.GetRecord(c)->CorrelationChannelB = channels[c][1];
  }
  // The counts 3 and 2 must match the correlation and channel loops below, and the array sizes are
  // set before any curve is written.
  if (!data.AddDataSet(1, 1, kRepeats, 3, 2) || !data.SetMeasureParameters(0, &method) ||
      !data.SetArraySizes(0, kPoints, kPoints, kPoints, kPoints))
    return false;
  std::vector<double> g(kPoints), tau(kPoints), rate(kPoints), time(kPoints), marks(kPoints), h(kPoints);
  std::vector<double> seconds(kPoints), hertz(kPoints);
  for (int r = 0; r < kRepeats; ++r) {
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < kPoints; ++i) {
        // Logarithmic lag times: each is 1.15 times the last, from 1e-6 at i = 0 to about 0.062 at
        // i = 79.
        tau[i] = 1e-6 * std::pow(1.15, i);
        // The amplitude differs per curve so that they stay apart on screen: 0.25 for c = 0, r =
        // 0, but 0.25 - 0.10 + 0.02 = 0.17 for c = 2, r = 2. All decay towards 1.
        g[i] = 1.0 + (0.25 - 0.05 * c + 0.01 * r) / ((1.0 + tau[i] / 6e-5) * std::sqrt(1.0 + tau[i] / 1.5e-3));
      }
      // Anything but the full number of points stored counts as a failure.
      if (data.SetCorrelation(0, 0, 0, r, c, g.data(), tau.data(), kPoints) != kPoints) return false;
      data.SetMeasureFlags(0, 0, 0, r, c, kCellComplete);
    }
    for (int ch = 0; ch < 2; ++ch) {
      for (int i = 0; i < kPoints; ++i) {
        time[i] = 0.05 * (i + 1);
        // Points 30 to 35, at times 1.55 to 1.80, get a burst of 40000 on top of the base rate.
        // The marks below must cover the same indices, or the cut would miss the burst.
        rate[i] = 30000.0 * (ch + 1) + 2500.0 * std::sin(0.4 * i + r) + (i >= 30 && i < 36 ? 40000.0 : 0.0);
        marks[i] = i >= 30 && i < 36 ? 1.0 : 0.0;
        seconds[i] = 2e-6 * (i + 1);
        hertz[i] = 1000.0 * (i + 1);
        // A bell curve of height 500 peaking at index 30 for the first channel and 40 for the
        // second; on the two axes above, the first peak lies at 62e-6 s and 31000 Hz.
        h[i] = std::exp(-0.5 * std::pow((i - 30.0 - 10 * ch) / 8.0, 2)) * 500.0;
      }
      if (data.SetCountRate(0, 0, 0, r, ch, rate.data(), time.data(), marks.data(), kPoints) != kPoints) return false;
      // The pulse distance pane shows the first over seconds, the count-rate histogram pane the second over Hz.
      data.SetCountRateHistogram(0, 0, 0, r, ch, h.data(), seconds.data(), kPoints);
      data.SetPulseDensityHistogram(0, 0, 0, r, ch, h.data(), hertz.data(), kPoints);
    }
  }
  // Selects all three correlations of the first repeat, so several curves are displayed together.
  return data.SetCurrentCorrelation(0, 0) && data.SetSelected(0, 0, TRUE) && data.SetSelected(1, 0, TRUE) &&
         data.SetSelected(2, 0, TRUE);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = ScreenshotPath(argc, argv);
  CDarvoApp app("Correlation view demo");
  // Must precede the creation of the frame, whose diagram panes come from the makers registered
  // here.
  RegisterFcsViews();
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  if (!Fill(*data)) return Fail("the data could not be written");
  int drawn = 0;
  {
    // The inner block ends the document's life before the data is released at the bottom.
    fcs_demo::DemoDocument document;
    document.SetTitle("Rhodamine, two channels");
    document.windows.Attach(&document, data);
    if (!document.windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame))
      return Fail("no document window");
    CFcsViewManager& windows = document.windows;
    CFrameWnd* frame = windows.GetFrames()[0];
    ::SetWindowPos(frame->GetSafeHwnd(), nullptr, 10, 10, 1260, 900, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame->RecalcLayout();
    if (windows.SetCorrelationDiagrams(TRUE, TRUE, TRUE, TRUE) != 1) return Fail("no diagram switches");
    auto* view = dynamic_cast<CFcsCorrelationView*>(windows.GetCurrentView());
    if (!view || !view->GetTablePane()) return Fail("no correlation view");
    view->UpdateDisplayMode();
    ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(40);
    // The four pairs address the two by two diagram area. The pane pointer starts as null for
    // each, so a lookup that sets nothing fails at the cast.
    const int paths[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto& p : paths) {
      CWnd* pane = nullptr;
      view->GetPaneLayout()->GetPaneWindow(&pane, 3, 0, p[0], p[1]);
      auto* diagram = dynamic_cast<CFcsDiagramView*>(pane);
      if (!diagram || !::IsWindowVisible(diagram->GetSafeHwnd())) return Fail("a diagram pane is missing");
      // A missing or hidden pane ends the run at once, while one without curves is only left out
      // of the count, which must reach 4 after the loop.
      if (diagram->GetDiagram() && diagram->GetDiagram()->GetYSeriesCount() > 0) ++drawn;
    }
    if (drawn != 4) return Fail("a diagram pane shows no curves");
    if (windows.GetResultTable()->GetRowCount() <= 0) return Fail("the result table is empty");
    const bool headless = yrel::platform::IsHeadless();
    // Without a desktop a requested screenshot is skipped and the run still succeeds, since the
    // checks above have already passed.
    if (!screenshot.empty() && !headless) {
      if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", screenshot.c_str());
    }
    std::printf("corvisto_correlation_view_demo: %d diagram panes with curves above %d result rows (%s)\n", drawn,
                windows.GetResultTable()->GetRowCount(), headless ? "headless" : "screen");
    // The windows go while document and data still exist, and their remaining messages are handled
    // before the block ends.
    windows.DestroyWindows();
    Pump(5);
  }
  data->Release();
  return 0;
}
