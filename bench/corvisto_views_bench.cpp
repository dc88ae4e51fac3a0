// Speed of the FCS document views beside their peers, the ratio printed as
// the "ratio" counter: the correlation pane rebuilt from n selected entries
// of m points against a memcpy of the curves' bytes (goal: within 4x), and
// the standard report's time per entry at 10, 100 and 1,000 entries against
// 10 (goal: within 1.5x); 100 entries of 10^4 points rebuilt and painted;
// the count-rate pane's rebuild per curve at 40 to 400 curves; the
// coincidence histogram of 10^6 points against a memcpy of both traces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/support/CopyPair.h"
#include "bench/support/FcsDocumentBench.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/ui/FcsCoincidenceImage.h"
#include "fcs/display/views/FcsCorrelationDiagramViews.h"
#include "fcs/display/views/FcsReportBuilder.h"
#include "platform/win/WinUser.h"

namespace {

using bench_support::App;
using bench_support::Clock;
using bench_support::Seconds;
using Document = bench_support::FcsBenchDocument;

// One data set of `entries` auto-correlations of `points` points, one
// repeat, every entry complete, selected and fitted.
struct Measured {
  Measured(int entries, int points) : data(new CFcsData(&CFcsMeasureParameters::CreateForRun)) {
    CFcsMeasureParameters method;
    method.PrepareForImport(0);
    method.m_correlations.SetCount(entries);
    for (int c = 0; c < entries; ++c) method.m_correlations.GetRecord(c)->CorrelationChannelA = 1;
    data->AddDataSet(1, 1, 1, entries, 1);
    data->SetMeasureParameters(0, &method);
    data->SetArraySizes(0, points, points, points, points);
    std::vector<double> g(points), tau(points);
    for (int i = 0; i < points; ++i) tau[i] = 1e-6 * (1.0 + i), g[i] = 1.0 + 0.3 / (1.0 + tau[i] / 5e-5);
    for (int c = 0; c < entries; ++c) {
      data->SetCorrelation(0, 0, 0, 0, c, g.data(), tau.data(), points);
      data->SetMeasureFlags(0, 0, 0, 0, c, kCellComplete);
      data->SetSelected(c, 0, TRUE);
      data->SetFitState(c, 0, 1);
      data->SetFitNumberComponents(c, 0, 1);
      data->SetFitDiffusionTime1(c, 0, 5e-5);
      data->SetFitFraction1(c, 0, 1.0);
      data->SetFitNumberParticles(c, 0, 3.0);
      data->SetFitStructureParam(c, 0, 5.0);
      data->SetSkipStart(c, 0, 1);
      data->SetSkipEnd(c, 0, points - 2);
    }
    data->SetCurrentCorrelation(0, 0);
    document.windows.Attach(&document, data);
  }
  ~Measured() { data->Release(); }
  CFcsData* data;
  Document document;
};

void BM_CorrelationPaneRebuild(benchmark::State& state) {
  App();
  const int entries = static_cast<int>(state.range(0)), points = static_cast<int>(state.range(1));
  Measured measured(entries, points);
  // The window set's bars (the correlation bar gives the palette).
  if (!measured.document.windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame)) {
    state.SkipWithError("no document window");
    return;
  }
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  CWnd host;
  host.Attach(parent);
  auto* pane = new CFcsCorrelationDiagramView;
  pane->SetViewManager(&measured.document.windows);
  pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 480}, &host, 1, nullptr);
  // The peer: the curves' values and lag times copied once.
  bench_support::CopyPair peer(static_cast<size_t>(entries) * points * 2 * sizeof(double));
  double rebuild = 0, copy = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    pane->RebuildDiagram(TRUE);
    rebuild += Seconds(t);
    t = Clock::now();
    peer.Copy();
    copy += Seconds(t);
  }
  state.counters["curves"] = pane->GetDiagram() ? pane->GetDiagram()->GetYSeriesCount() : 0;
  state.counters["ratio"] = rebuild / copy;
  state.counters["rebuild_ms"] = 1e3 * rebuild / state.iterations();
  state.counters["memcpy_ms"] = 1e3 * copy / state.iterations();
  pane->DestroyWindow();
  host.Detach();
  DestroyWindow(parent);
  measured.document.windows.DestroyWindows();
}
BENCHMARK(BM_CorrelationPaneRebuild)
    ->Args({1, 1000})
    ->Args({1, 1000000})
    ->Args({100, 10000})
    ->Unit(benchmark::kMillisecond);

// 100 selected entries of 10^4 points rebuilt and drawn into a 1200 x 800
// picture (goal: within 100 ms), beside the rebuild alone.
void BM_CorrelationPaneRebuildAndPaint(benchmark::State& state) {
  App();
  Measured measured(100, 10000);
  if (!measured.document.windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame)) {
    state.SkipWithError("no document window");
    return;
  }
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  CWnd host;
  host.Attach(parent);
  auto* pane = new CFcsCorrelationDiagramView;
  pane->SetViewManager(&measured.document.windows);
  pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 480}, &host, 1, nullptr);
  double both = 0, rebuild = 0;
  {
    bench_support::Canvas canvas(1200, 800);
    for (auto _ : state) {
      auto t = Clock::now();
      pane->RebuildDiagram(TRUE);
      rebuild += Seconds(t);
      pane->DrawPicture(canvas.dc, 0, 0, 1200, 800, 1.0, 1.0);
      both += Seconds(t);
    }
  }
  state.counters["rebuild_paint_ms"] = 1e3 * both / state.iterations();
  state.counters["rebuild_ms"] = 1e3 * rebuild / state.iterations();
  state.counters["ratio"] = both / rebuild;
  pane->DestroyWindow();
  host.Detach();
  DestroyWindow(parent);
  measured.document.windows.DestroyWindows();
}
BENCHMARK(BM_CorrelationPaneRebuildAndPaint)->Unit(benchmark::kMillisecond);

// The count-rate pane's rebuild per curve (traces and their cut marks moved
// to the front pairwise) at 40 to 400 curves, against 40 (goal: within 1.5x).
// `positions` sample positions of one auto-correlation: each selected entry
// brings its channel's trace and cut marks, two curves.
double CountRatePerCurve(int positions, benchmark::State* state) {
  Measured measured(1, 10);
  CFcsData& data = *measured.data;
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  data.AddDataSet(positions, 1, 1, 1, 2);
  data.SetMeasureParameters(1, &method);
  data.SetArraySizes(1, 1000, 1000, 1000, 1000);
  std::vector<double> rate(1000), time(1000), marks(1000), g(1000, 1.1), tau(1000);
  for (int i = 0; i < 1000; ++i)
    rate[i] = 20000.0 + i, time[i] = 0.001 * (i + 1), marks[i] = i % 100 < 5, tau[i] = 1e-6 * (i + 1);
  data.SetSelected(0, 0, FALSE);
  for (int p = 0; p < positions; ++p) {
    data.SetCorrelation(1, p, 0, 0, 0, g.data(), tau.data(), 1000);
    for (int ch = 0; ch < 2; ++ch) data.SetCountRate(1, p, 0, 0, ch, rate.data(), time.data(), marks.data(), 1000);
    data.SetSelected(1 + p, 0, TRUE);
  }
  measured.document.windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame);
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  CWnd host;
  host.Attach(parent);
  auto* pane = new CFcsCountRateDiagramView;
  pane->SetViewManager(&measured.document.windows);
  pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 480}, &host, 1, nullptr);
  double total = 0;
  int runs = 0;
  const auto once = [&] {
    auto t = Clock::now();
    pane->RebuildDiagram(TRUE);
    total += Seconds(t);
    ++runs;
  };
  if (state)
    for (auto _ : *state) once();
  else
    for (int i = 0; i < 500; ++i) once();
  const int curves = pane->GetDiagram() ? pane->GetDiagram()->GetYSeriesCount() : 0;
  if (state) state->counters["curves"] = curves;
  pane->DestroyWindow();
  host.Detach();
  DestroyWindow(parent);
  measured.document.windows.DestroyWindows();
  return curves > 0 ? total / runs / curves : 0.0;
}

void BM_CountRateRebuildPerCurve(benchmark::State& state) {
  App();
  // The 40-curve reference is measured right before and after each case in
  // the same run, so a change of the machine's load reaches both alike.
  const double before = CountRatePerCurve(20, nullptr);
  const double perCurve = CountRatePerCurve(static_cast<int>(state.range(0)), &state);
  const double reference = (before + CountRatePerCurve(20, nullptr)) / 2;
  state.counters["us_per_curve"] = 1e6 * perCurve;
  state.counters["ratio"] = reference > 0 ? perCurve / reference : 0.0;
}
BENCHMARK(BM_CountRateRebuildPerCurve)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);

// The standard report's time per entry (a plain view gives the builder its data).
double ReportPerEntry(int entries, benchmark::State* state) {
  Measured measured(entries, 200);
  CFcsView view;
  view.SetViewManager(&measured.document.windows);
  view.SetReportDocument(measured.document.windows.GetReportEditor());
  CFcsReportBuilder builder(view);
  double total = 0;
  int runs = 0;
  const auto once = [&] {
    auto t = Clock::now();
    builder.BuildReport(-1, -1, CFcsReportBuilder::kStandard, TRUE);
    total += Seconds(t);
    ++runs;
  };
  if (state)
    for (auto _ : *state) once();
  else
    once(), once();
  return total / runs / entries;
}

void BM_StandardReportPerEntry(benchmark::State& state) {
  App();
  static const double reference = ReportPerEntry(10, nullptr);
  const double perEntry = ReportPerEntry(static_cast<int>(state.range(0)), &state);
  state.counters["us_per_entry"] = 1e6 * perEntry;
  state.counters["ratio"] = perEntry / reference;
}
BENCHMARK(BM_StandardReportPerEntry)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The coincidence histogram of two count-rate traces of 10^6 points each,
// against a memcpy of both traces' values and times (goal: within 3x).
void BM_CoincidenceHistogram(benchmark::State& state) {
  App();
  const int points = static_cast<int>(state.range(0));
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  data->AddDataSet(1, 1, 1, 1, 2);
  data->SetMeasureParameters(0, &method);
  data->SetArraySizes(0, 10, points, 10, 10);
  std::vector<double> rate(points), time(points), marks(points, 0.0);
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < points; ++i)
      time[i] = 1e-5 * (i + 1), rate[i] = 20000.0 * (ch + 1) + 5000.0 * std::sin(0.001 * i * (ch + 1));
    data->SetCountRate(0, 0, 0, 0, ch, rate.data(), time.data(), marks.data(), points);
  }
  bench_support::CopyPair peer(static_cast<size_t>(points) * 2 * 2 * sizeof(double));
  CFcsCoincidenceImage image;
  double built = 0, copied = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    benchmark::DoNotOptimize(image.Build(*data, 0, 0));
    built += Seconds(t);
    t = Clock::now();
    peer.Copy();
    copied += Seconds(t);
  }
  state.counters["maximum"] = image.GetMaximum();
  state.counters["ratio"] = built / copied;
  state.counters["build_ms"] = 1e3 * built / state.iterations();
  state.counters["memcpy_ms"] = 1e3 * copied / state.iterations();
  data->Release();
}
BENCHMARK(BM_CoincidenceHistogram)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
