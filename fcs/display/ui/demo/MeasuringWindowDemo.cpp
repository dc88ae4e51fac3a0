// The window of a measuring FCS document over a host program's window: the
// frame with its status bar (message, progress, "Stop"), the display,
// correlation, table and print bars, and the result table filling as the
// measurement's results come in; checked headless and, on a desktop, with
// a screenshot. Each result is a measurement of the simulated sample (its
// photons correlated by direct counting, its count rate binned, and the
// rates of its millisecond bins counted in classes); on a desktop the count-rate, correlation
// and count-rate histogram panes, all four diagrams on, are read back from
// the screen at the columns of the current result's points.
//
//   corvisto_measuring_window_demo [--screenshot <file.png>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/display/PaneLayout.h"
#include "fcs/correlator/testing/BruteForceCorrelator.h"
#include "fcs/correlator/testing/PhotonGenerator.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/ui/demo/DemoWindows.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsStatusBar.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "fcs/display/views/FcsDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "platform/afx/Document.h"
#include "platform/base/Clock.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_measuring_window_demo: %s\n", what);
  return 1;
}



// A measurement as its window sees it: running, with its progress.
class RunningJob : public IFcsJobStatus {
 public:
  int GetStatusTextId() const override { return IDS_FCS_MEASURE_RUNNING; }
  double GetProgress() const override { return progress; }
  BOOL GetFreeStatusText(CSafeString& text) const override { return text.Assign(" | Time left 00:00:12"); }
  BOOL IsDone() const override { return FALSE; }
  BOOL IsViewPolling() const override { return TRUE; }
  // As the display server's jobs do: each finished element announced once,
  // the element being measured named to the views.
  BOOL TakeAnnouncedElement(FcsElement& element) override {
    if (announced.empty()) return FALSE;
    element = announced.front();
    announced.erase(announced.begin());
    return TRUE;
  }
  BOOL GetCurrentElement(FcsElement& element) override {
    element = current;
    return TRUE;
  }
  double progress = 0;
  std::vector<FcsElement> announced;
  FcsElement current;
};

class MeasuringDocument : public fcs_demo::DemoDocument, public IFcsJobSource {
 public:
  IFcsJobStatus* AcquireFirstJobStatus() override { return &job; }
  void ReleaseJobStatus(IFcsJobStatus*) override {}

  RunningJob job;
};

bool Shown(CWnd* bar) { return bar && ::IsWindowVisible(bar->GetSafeHwnd()); }

// One result: the simulated sample measured for 0.4 s, its photons
// correlated on the packed engine's lag grid and counted in 40 bins.
struct Measurement {
  std::vector<double> lags, curve, times, rates, marks;
  // The photon counting histogram: the number of 1 ms bins (y) of each
  // count-rate class (x, its middle in Hz).
  std::vector<double> classes, counts;
};

Measurement MeasureSimulatedSample(uint64_t seed) {
  using namespace correlix::testing;
  SampleParameters sample;
  sample.meanNumber = 0.5, sample.diffusionTime = 100e-6, sample.countRate = 60e3, sample.background = 2e3;
  sample.duration = 0.4, sample.seed = seed;
  const std::vector<uint64_t> photons = PhotonGenerator::Generate(sample);
  const Curve curve = BruteForceCorrelator::PackedGrid(photons, {}, 12, sample.tickFrequency);
  Measurement m;
  for (size_t i = 0; i < curve.values.size(); ++i)
    if (curve.values[i] > 0) m.lags.push_back(curve.lagTimes[i]), m.curve.push_back(curve.values[i]);
  const int bins = 40;
  const uint64_t width = static_cast<uint64_t>(sample.duration * sample.tickFrequency / bins);
  const std::vector<uint64_t> counts = BruteForceCorrelator::Bin(photons, 0, width, bins);
  const double seconds = width / sample.tickFrequency;
  for (int k = 0; k < bins; ++k) {
    m.times.push_back((k + 1) * seconds);
    m.rates.push_back(counts[k] / seconds);
    m.marks.push_back(0);
  }
  // The histogram counts the rates of 1 ms bins, 400 of them, in ten classes.
  const int fine = 400, classes = 10;
  const uint64_t fineWidth = static_cast<uint64_t>(sample.duration * sample.tickFrequency / fine);
  std::vector<double> fineRates;
  for (const uint64_t n : BruteForceCorrelator::Bin(photons, 0, fineWidth, fine))
    fineRates.push_back(n / (fineWidth / sample.tickFrequency));
  const double low = *std::min_element(fineRates.begin(), fineRates.end());
  const double high = *std::max_element(fineRates.begin(), fineRates.end());
  const double span = (high - low) / classes;
  m.counts.assign(classes, 0);
  for (const double rate : fineRates) m.counts[std::min(classes - 1, static_cast<int>((rate - low) / span))] += 1;
  for (int k = 0; k < classes; ++k) m.classes.push_back(low + (k + 0.5) * span);
  return m;
}

// The pixel of a value along an axis between the pixels of its scale's
// ends: display units are the value times the axis factor, or its
// logarithm plus the factor's on a logarithmic axis.
double AxisPixel(const CDiagramAxis& axis, double value, double p0, double p1) {
  const double f = axis.GetCurrentFactor();
  const double u = axis.m_logarithmic ? std::log10(value) + std::log10(f) : value * f;
  return p0 + (u - axis.GetScaleMinimum()) * (p1 - p0) / (axis.GetScaleMaximum() - axis.GetScaleMinimum());
}

// The points of a curve read back from the grab: at the column of each
// point inside the plot, the row of the curve's colour nearest to the row
// the value maps to, a column either side included. Points are off when
// that row is more than two pixels away (or the columns have none of the
// colour).
struct CurveOnScreen {
  int checked = 0, off = 0, worst = 0;
};

CurveOnScreen ReadCurve(const DIBSECTION& grab, CFcsDiagramView& pane, const std::vector<double>& x,
                        const std::vector<double>& y) {
  CurveOnScreen result;
  CFcsDiagram* diagram = pane.GetDiagram();
  if (!diagram || !diagram->GetXAxis() || !diagram->GetYAxis() || !diagram->GetYSeries(0)) return result;
  const COLORREF c = diagram->GetYSeries(0)->GetColor();
  const DWORD colour = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  const RECT plot = diagram->GetPlotRect();
  POINT origin{0, 0};
  ::ClientToScreen(pane.GetSafeHwnd(), &origin);
  const auto* px = static_cast<const DWORD*>(grab.dsBm.bmBits);
  for (size_t i = 0; i < x.size(); ++i) {
    const double column = AxisPixel(*diagram->GetXAxis(), x[i], plot.left, plot.right);
    const double row = AxisPixel(*diagram->GetYAxis(), y[i], plot.bottom, plot.top);
    if (!(column >= plot.left && column <= plot.right && row >= plot.top && row <= plot.bottom)) continue;
    // A pixel's slack across: a line ends a pixel short of its end point.
    int nearest = 1 << 20;
    for (int col = static_cast<int>(std::lround(column)) - 1; col <= std::lround(column) + 1; ++col)
      for (int r = plot.top; r <= plot.bottom; ++r)
        if ((px[(origin.y + r) * grab.dsBm.bmWidth + origin.x + col] & 0xFFFFFF) == colour)
          nearest = std::min(nearest, std::abs(r - static_cast<int>(std::lround(row))));
    ++result.checked;
    if (nearest > 2) ++result.off;
    result.worst = std::max(result.worst, nearest);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = fcs_demo::ScreenshotPath(argc, argv);
  CDarvoApp app("Measuring window demo");
  // The panes the display server makes: its diagram views.
  RegisterFcsViews();
  HWND host = CreateWindowExA(0, "STATIC", "Host program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  if (!host) return Fail("no host window");
  app.SetHostMainWindow(host);
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  {
    MeasuringDocument document;
    document.SetTitle("Two chambers *");
    document.windows.Attach(&document, data);
    if (!document.windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame))
      return Fail("no document window");
    CFcsViewManager& windows = document.windows;
    CFrameWnd* frame = windows.GetFrames()[0];
    if (::GetWindow(frame->GetSafeHwnd(), GW_OWNER) != host) return Fail("the host does not own the window");
    // "Columns" down shows the table bar; the print bar is shown beside them.
    windows.GetViewSelectBar()->Toolbar().PressButton(kFcsCmdColumns, TRUE);
    if (!windows.ShowBar(windows.GetTableBar(), TRUE) || !windows.ShowBar(windows.GetPrintBar(), TRUE))
      return Fail("a bar is missing");
    auto* correlation = dynamic_cast<CFcsCorrelationView*>(windows.GetCurrentView());
    if (!correlation || !correlation->GetTablePane()) return Fail("no result table");
    // Five results come in, one every few ticks of the frame.
    const int results = 5;
    int rows = 0;
    std::vector<Measurement> measured;
    // All four diagrams, at the size the window opens with.
    if (windows.SetCorrelationDiagrams(TRUE, TRUE, TRUE, TRUE) != 1) return Fail("no diagram switches");
    for (int i = 1; i <= results; ++i) {
      // Each comes in with its curve and trace, then marked measured, as
      // the measurement fills and marks it.
      measured.push_back(MeasureSimulatedSample(static_cast<uint64_t>(i)));
      const Measurement& m = measured.back();
      const int lags = static_cast<int>(m.lags.size()), bins = static_cast<int>(m.times.size());
      const int classes = static_cast<int>(m.classes.size());
      if (!data->AddDataSet(1, 1, 1, 1, 1) || !data->SetMeasureParameters(i - 1, &method) ||
          !data->SetArraySizes(i - 1, lags, bins, 1, classes) ||
          data->SetPulseDensityHistogram(i - 1, 0, 0, 0, 0, m.counts.data(), m.classes.data(), classes) != classes ||
          data->SetCorrelation(i - 1, 0, 0, 0, 0, m.curve.data(), m.lags.data(), lags) != lags ||
          data->SetCountRate(i - 1, 0, 0, 0, 0, m.rates.data(), m.times.data(), m.marks.data(), bins) != bins ||
          !data->SetMeasureFlags(i - 1, 0, 0, 0, 0, kCellComplete))
        return Fail("no data set");
      FcsElement element;
      element.dataSet = i - 1;
      document.job.announced.push_back(element);
      document.job.current = element;
      document.job.progress = static_cast<double>(i) / (results + 1);
      fcs_demo::Pump(40);
      const int now = windows.GetResultTable()->GetRowCount();
      if (now <= rows) return Fail("the result table does not fill");
      rows = now;
    }
    ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    fcs_demo::Pump(20);
    const bool headless = yrel::platform::IsHeadless();
    if (!screenshot.empty() && !headless) {
      if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", screenshot.c_str());
    }
    // The table pane shows one row per result: text in each of the five row
    // bands below the heading (the current one dark, selected), none below.
    CFcsResultTable* table = windows.GetResultTable();
    CFcsTableView* pane = correlation->GetTablePane();
    if (table->GetShownRowCount() != results) return Fail("the table does not show every result's row");
    if (!headless) {
      HBITMAP grab = yrel::platform::win::GrabScreen();
      if (!grab) return Fail("no screen grab");
      DIBSECTION dib{};
      GetObjectA(grab, sizeof dib, &dib);
      const auto* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
      RECT client{};
      ::GetClientRect(pane->m_hWnd, &client);
      POINT origin{0, 0};
      ::ClientToScreen(pane->m_hWnd, &origin);
      const auto inked = [&](int top, int bottom) {
        int n = 0;
        for (int y = std::max(0, top); y < bottom && y < client.bottom; ++y)
          for (int x = table->GetRowHeight() + 2; x < client.right - 2; ++x)
          {
            const DWORD c = px[(origin.y + y) * dib.dsBm.bmWidth + origin.x + x];
            n += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x90;  // text, or a selected row
          }
        return n;
      };
      int rowsInked = 0;
      for (int r = 0; r < results; ++r) {
        const int top = table->GetHeadingHeight() + r * table->GetRowHeight();
        rowsInked += inked(top + 2, top + table->GetRowHeight() - 2) > 10;
      }
      const int below = table->GetHeadingHeight() + results * table->GetRowHeight();
      const int after = inked(below + 3, below + table->GetRowHeight());
      DeleteObject(grab);
      std::printf("rows drawn %d of %d, ink below them %d\n", rowsInked, results, after);
      if (rowsInked != results || after > 0) return Fail("the screen does not show the table's rows");
    }
    // The count-rate and correlation panes draw the current result's trace
    // and curve: every point inside the plot lies on its curve on screen.
    int record = -1, repeat = -1;
    if (!data->GetCurrentCorrelation(record, repeat) || record < 0 || record >= results)
      return Fail("no current result");
    if (!headless) {
      HBITMAP grab = yrel::platform::win::GrabScreen();
      if (!grab) return Fail("no grab of the diagrams");
      DIBSECTION g{};
      GetObjectA(grab, sizeof g, &g);
      const Measurement& m = measured[record];
      const struct {
        const char* name;
        int b, c;
        const std::vector<double>&x, &y;
      } curves[] = {{"count rate", 0, 0, m.times, m.rates},
                    {"correlation", 0, 1, m.lags, m.curve},
                    {"count-rate histogram", 1, 0, m.classes, m.counts}};
      bool wrong = false;
      for (const auto& c : curves) {
        CWnd* window = nullptr;
        correlation->GetPaneLayout()->GetPaneWindow(&window, 3, 0, c.b, c.c);
        auto* pane = dynamic_cast<CFcsDiagramView*>(window);
        if (!pane || !::IsWindowVisible(pane->GetSafeHwnd())) return Fail("a diagram pane is not shown");
        // Drawn at the pane's own size: its plot is where the pane shows it.
        const CurveOnScreen read = ReadCurve(g, *pane, c.x, c.y);
        RECT client{};
        ::GetClientRect(pane->GetSafeHwnd(), &client);
        std::printf("%s pane (%d px wide, drawn at %.2f): %d of %zu points on screen, %d off their rows (worst %d px)\n",
                    c.name, static_cast<int>(client.right), pane->GetDrawnScale(), read.checked, c.x.size(), read.off,
                    read.worst);
        wrong = wrong || pane->GetDrawnScale() != 1.0 || read.checked < static_cast<int>(c.x.size()) * 8 / 10 ||
                read.off > 0;
      }
      DeleteObject(grab);
      if (wrong) return Fail("a diagram pane does not draw its result's curve");
    }
    CFcsStatusBar* status = windows.GetStatusBar();
    // The message is drawn whole: ink across its pane (which is as wide as
    // the text), with no gap wider than a word space.
    if (!headless) {
      const RECT pane = status->GetTextRect();
      HBITMAP grab = yrel::platform::win::GrabScreen();
      if (!grab) return Fail("no grab of the status bar");
      DIBSECTION g{};
      GetObjectA(grab, sizeof g, &g);
      POINT origin{0, 0};
      ::ClientToScreen(status->m_hWnd, &origin);
      int first = -1, last = -1, gap = 0;
      for (int x = pane.left + 2; x < pane.right - 2; ++x) {
        bool ink = false;
        for (int y = pane.top + 2; y < pane.bottom - 2 && !ink; ++y) {
          const DWORD c = static_cast<const DWORD*>(g.dsBm.bmBits)[(origin.y + y) * g.dsBm.bmWidth + origin.x + x];
          ink = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x70;
        }
        if (!ink) continue;
        if (last >= 0) gap = std::max(gap, x - last);
        if (first < 0) first = x;
        last = x;
      }
      DeleteObject(grab);
      std::printf("status message ink %d..%d of %ld..%ld, widest gap %d\n", first, last, pane.left, pane.right, gap);
      if (first < 0 || last - first < (pane.right - pane.left) * 7 / 10 || gap > 12)
        return Fail("the status message is not drawn whole");
    }
    if (!status->IsProgressShown() || !status->IsStopShown() || status->GetProgress() <= 0.5)
      return Fail("no progress and Stop in the status bar");
    if (!Shown(windows.GetViewSelectBar()) || !Shown(windows.GetCorrelationBar()) || !Shown(windows.GetTableBar()) ||
        !Shown(windows.GetPrintBar()) || !Shown(status))
      return Fail("a bar is not shown");
    std::printf("corvisto_measuring_window_demo: %d result rows, progress %.0f %%, \"%s\" (%s)\n", rows,
                status->GetProgress() * 100, static_cast<const char*>(status->GetMessageText()),
                headless ? "headless" : "screen");
    windows.DestroyWindows();
    fcs_demo::Pump(5);
  }
  data->Release();
  app.SetHostMainWindow(nullptr);
  DestroyWindow(host);
  return 0;
}
