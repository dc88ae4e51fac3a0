// Speed of the FCS result table beside its peers, the ratio printed as the
// "ratio" counter, on a table of 5,000 fitted rows: the tab-separated text
// of the whole table against snprintf of the same cell values (goal: within
// 3x), and a repaint after a colour change against a plain repaint of the
// same rows (goal: within 1.2x; the colour change formats the shown rows
// again but measures none of their unchanged texts).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/FcsDocumentBench.h"
#include "fcs/display/ui/FcsResultTable.h"

namespace {

using bench_support::Canvas;
using bench_support::Clock;
using bench_support::Seconds;

constexpr int kRows = 5000;

// 5,000 positions of one fitted auto-correlation, shown in a table.
struct Results {
  CFcsData* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsResultTable table;
  Results() {
    bench_support::FillFittedRows(*data, kRows, false);
    table.SetSource(data);
    table.SetSize(table.CountResultRows(), kResultColumnCount);
    for (int c = 0; c < kResultColumnCount; ++c) table.SetColumnShown(c, 1);
    for (int r = 0; r < table.GetRowCount(); ++r) table.SetRowShown(r, 1);
    table.MeasureColumns(TRUE);
    for (int r = 0; r < table.GetRowCount(); ++r) table.FormatRow(r);
  }
  ~Results() { data->Release(); }
};

Results& Shared() {
  static Results results;
  return results;
}

void BM_TableText(benchmark::State& state) {
  CFcsResultTable& table = Shared().table;
  double text = 0, peer = 0;
  std::vector<char> buffer(static_cast<size_t>(kRows) * kResultColumnCount * 32);
  for (auto _ : state) {
    auto start = Clock::now();
    CSafeString out;
    table.GetText(out);
    benchmark::DoNotOptimize(out.GetLength());
    text += Seconds(start);
    // The peer: the same values written with snprintf, tab-separated.
    start = Clock::now();
    char* at = buffer.data();
    char* end = buffer.data() + buffer.size();
    for (int r = 0; r < table.GetRowCount(); ++r) {
      for (int c = 0; c < kResultColumnCount; ++c)
        at += std::snprintf(at, static_cast<size_t>(end - at), c ? "\t%s" : "%s", table.GetCell(r, c));
      at += std::snprintf(at, static_cast<size_t>(end - at), "\r\n");
    }
    benchmark::DoNotOptimize(at);
    peer += Seconds(start);
  }
  state.counters["ratio"] = text / peer;
  state.counters["text_ms"] = 1e3 * text / state.iterations();
  state.counters["snprintf_ms"] = 1e3 * peer / state.iterations();
}
BENCHMARK(BM_TableText)->Unit(benchmark::kMillisecond);

void BM_ColourRepaint(benchmark::State& state) {
  CFcsResultTable& table = Shared().table;
  Canvas canvas(1600, 900);
  const RECT client{0, 0, 1600, 900};
  table.Layout(client);
  table.Paint(canvas.dc, client, TRUE);
  double coloured = 0, plain = 0;
  bool flip = false;
  for (auto _ : state) {
    auto start = Clock::now();
    table.Paint(canvas.dc, client, TRUE);
    plain += Seconds(start);
    start = Clock::now();
    flip = !flip;
    table.SetFixedParameterColour(flip ? RGB(192, 192, 192) : RGB(200, 200, 200));
    table.Paint(canvas.dc, client, TRUE);
    coloured += Seconds(start);
  }
  state.counters["ratio"] = coloured / plain;
  state.counters["colour_ms"] = 1e3 * coloured / state.iterations();
  state.counters["plain_ms"] = 1e3 * plain / state.iterations();
}
BENCHMARK(BM_ColourRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
