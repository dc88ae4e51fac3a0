// A shown table's paint with 10^6 data rows against the same table with
// 10^3 rows (goal: within 1.2x): only the visible rows are formatted and
// drawn, and a data column is measured from its extremes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "diagram/module/PlotwerkErrors.h"
#include "diagram/table/TableView.h"

namespace {

void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void Fill(CTableView& view, LONG rows) {
  CDataTable& table = view.Table();
  table.SetSize(rows, 3);
  std::vector<double> values(static_cast<size_t>(rows));
  // The same values repeat, so both tables draw texts of the same lengths.
  for (LONG i = 0; i < rows; ++i) values[static_cast<size_t>(i)] = (i % 1000) * 0.25;
  for (LONG c = 0; c < 3; ++c) {
    table.SetHeadingText(c, "Column");
    table.SetDataDouble(c, values.data(), 0, rows);
    table.SetResolution(c, 0.01);
  }
  view.Reposition(0, 0, 800, 600);
  view.SetVisible(true);
  view.Recalculate();
  Drain();
}

double PaintSeconds(CTableView& view, int times) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) view.Redraw();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_TablePaint(benchmark::State& state) {
  StartPlotwerkErrors();
  CTableView small, large;
  Fill(small, 1000);
  Fill(large, 1000000);
  large.Table().SetFirstVisibleRow(500000);
  double few = 0, many = 0;
  for (auto _ : state) {
    few += PaintSeconds(small, 5);
    many += PaintSeconds(large, 5);
  }
  state.counters["rows_1e3_ms"] = few * 1e3 / state.iterations();
  state.counters["rows_1e6_ms"] = many * 1e3 / state.iterations();
  state.counters["ratio"] = many / few;
  small.DestroyHandle();
  large.DestroyHandle();
}

}  // namespace

BENCHMARK(BM_TablePaint)->Iterations(10);
BENCHMARK_MAIN();
