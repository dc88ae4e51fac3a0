// Speed of the correlation view's result table pane beside its peer, the
// ratio printed as the "ratio" counter: the pane's rebuild of a table of
// 10,000 fitted rows (sizing, headings, the table bar's columns, rows and
// colours, the column measure) against snprintf of the 25 values of every
// row once; "rebuild_ms" is the goal's measure (within 50 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/support/FcsDocumentBench.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsResultTable.h"

namespace {

using bench_support::Clock;
using bench_support::Seconds;

constexpr int kRows = 10000;

// 10,000 positions of one fitted autocorrelation in a document window.
struct Window {
  CFcsData* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  bench_support::FcsBenchDocument document;
  CFcsTableView* pane = nullptr;
  Window() {
    bench_support::App();
    bench_support::FillFittedRows(*data, kRows, true);
    document.windows.Attach(&document, data);
    document.windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame);
    if (auto* view = dynamic_cast<CFcsCorrelationView*>(document.windows.GetView(kFcsViewCorrelation)))
      pane = view->GetTablePane();
  }
  ~Window() {
    document.windows.DestroyWindows();
    data->Release();
  }
};

void BM_ResultTableRebuild(benchmark::State& state) {
  Window window;
  if (!window.pane || !window.pane->GetTable() || window.pane->GetTable()->GetShownRowCount() != kRows) {
    state.SkipWithError("no result table of 10,000 rows");
    return;
  }
  IFcsData& data = *window.data;
  std::vector<char> buffer(static_cast<size_t>(kRows) * kResultColumnCount * 24);
  double rebuild = 0, peer = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(window.pane->RebuildTable());
    rebuild += Seconds(start);
    // The peer: every row's values printed once.
    start = Clock::now();
    char* at = buffer.data();
    char* end = buffer.data() + buffer.size();
    for (int g = 0; g < kRows; ++g) {
      const double values[5] = {data.GetFitDiffusionTime1(g, 0), data.GetFitDiffusionTime2(g, 0),
                                data.GetFitFraction1(g, 0), data.GetFitNumberParticles(g, 0), data.GetChi(g, 0)};
      for (int c = 0; c < kResultColumnCount; ++c)
        at += std::snprintf(at, static_cast<size_t>(end - at), "%.3f\t", values[c % 5]);
    }
    benchmark::DoNotOptimize(at);
    peer += Seconds(start);
  }
  state.counters["ratio"] = rebuild / peer;
  state.counters["rebuild_ms"] = 1e3 * rebuild / state.iterations();
  state.counters["snprintf_ms"] = 1e3 * peer / state.iterations();
}
BENCHMARK(BM_ResultTableRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
