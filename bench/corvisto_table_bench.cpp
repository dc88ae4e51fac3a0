// Speed of the FCS result table beside its peers, the ratio printed as the
// "ratio" counter, on a table of 5,000 fitted rows: the tab-separated text
// of the whole table against snprintf of the same cell values (goal: within
// 3x), and a repaint after a colour change against a plain repaint of the
// same rows (goal: within 1.2x; the colour change formats the shown rows
// again but measures none of their unchanged texts).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

constexpr int kRows = 5000;

struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
  Canvas(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// 5,000 positions of one fitted auto-correlation, shown in a table.
struct Results {
  CFcsData* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsResultTable table;
  Results() {
    data->AddDataSet(kRows, 1, 1, 1, 1);
    CFcsMeasureParameters method;
    method.PrepareForImport(0);
    data->SetMeasureParameters(0, &method);
    for (int g = 0; g < kRows; ++g) {
      data->SetFitState(g, 0, 1);
      data->SetFitNumberComponents(g, 0, 2);
      data->SetFitDiffusionTime1(g, 0, 4e-5 + g * 1e-9);
      data->SetFitDiffusionTime2(g, 0, 1e-3 + g * 1e-8);
      data->SetFitFraction1(g, 0, 0.3 + g * 1e-5);
      data->SetFitFraction2(g, 0, 0.7 - g * 1e-5);
      data->SetFitNumberParticles(g, 0, 2.0 + g * 1e-3);
      data->SetFitStructureParam(g, 0, 5.0);
      data->SetChi(g, 0, 1234.0 + g);
    }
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
