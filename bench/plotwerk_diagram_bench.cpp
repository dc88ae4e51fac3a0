// Drawing diagrams of long graphs into a full-HD DIB section, against the
// platform's own Polyline of the same points already in pixels; and the
// cost per point of building Bezier chains.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <functional>
#include <vector>

#include "diagram/model/DiagramModel.h"
#include "diagram/model/SplineCurve.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

HBITMAP MakeDib() {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

double Signal(int graph, int i) { return 50 + 40 * std::sin(i * 0.001 + graph); }

// A diagram of `graphs` graphs of `points` points, stored or equidistant X,
// its X axis zoomed to `percent` of the data.
void Build(CDiagramModel& model, int graphs, int points, bool equidistant, double percent) {
  model.SetGridColor(ColourNone);
  std::vector<double> xs(points), ys(points);
  for (int i = 0; i < points; ++i) xs[i] = i;
  if (equidistant)
    model.DataSetX(0)->SetEquidistant(0, 1, points);
  else
    model.DataSetX(0)->SetDoubleValues(xs.data(), points);
  for (int g = 0; g < graphs; ++g) {
    for (int i = 0; i < points; ++i) ys[i] = Signal(g, i);
    model.DataSetY(g)->SetDoubleValues(ys.data(), points);
  }
  model.Update();
  model.ScaleX().SetViewStart(0);
  model.ScaleX().SetViewEnd((points - 1) * percent / 100.0);
}

// Processor time of this thread, so other work on the machine does not
// tilt the ratios.
double Seconds(const std::function<void()>& run) {
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
  };
  double start = now();
  run();
  return now() - start;
}

// The peer: the same picture's background filled and the same graphs'
// points, mapped to pixels by the caller, drawn with one Polyline each.
double PolylineSeconds(CDiagramModel& model, HBITMAP dib, int graphs, int points) {
  const DiagramLayout& l = model.StoredLayout();
  AxisMapping mx = model.GetMappingX(l.PlotLeft, l.PlotRight), my = model.GetMappingY(l.PlotTop, l.PlotBottom);
  std::vector<std::vector<POINT>> pixels(graphs, std::vector<POINT>(points));
  for (int g = 0; g < graphs; ++g)
    for (int i = 0; i < points; ++i)
      pixels[g][i] = POINT{static_cast<LONG>(std::clamp(i * mx.factor + mx.offset, -1e9, 1e9)),
                           static_cast<LONG>(Signal(g, i) * my.factor + my.offset)};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  HRGN clip = CreateRectRgn(l.PlotLeft, l.PlotTop, l.PlotRight + 1, l.PlotBottom + 1);
  RECT all{0, 0, kWidth, kHeight};
  double seconds = Seconds([&] {
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectClipRgn(dc, clip);
    for (int g = 0; g < graphs; ++g) Polyline(dc, pixels[g].data(), points);
    SelectClipRgn(dc, nullptr);
  });
  DeleteObject(clip);
  SelectObject(dc, old);
  DeleteDC(dc);
  return seconds;
}

void BM_DiagramDraw(benchmark::State& state) {
  StartPlotwerkErrors();
  const int graphs = static_cast<int>(state.range(0)), points = static_cast<int>(state.range(1));
  const bool equidistant = state.range(2) != 0;
  const double percent = state.range(3) ? 1.0 : 100.0;
  CDiagramModel model;
  Build(model, graphs, points, equidistant, percent);
  HBITMAP dib = MakeDib();
  double drawSeconds = 0;
  int runs = 0;
  for (auto _ : state) {
    CDrawContext dc(dib);
    drawSeconds += Seconds([&] { benchmark::DoNotOptimize(model.Draw(dc, 0, 0, kWidth, kHeight, 1, 1, 1, true)); });
    ++runs;
  }
  double peer = PolylineSeconds(model, dib, graphs, points);
  state.counters["vs_polyline"] = drawSeconds / runs / peer;
  state.counters["points"] = static_cast<double>(graphs) * points;
  DeleteObject(dib);
}

void BezierArgs(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

double BezierSecondsPerPoint(int count) {
  std::vector<double> x(3 * count), y(3 * count), steps(count);
  for (int i = 0; i < count; ++i) x[i] = i, y[i] = std::sin(i * 0.01), steps[i] = 1 + (i % 3);
  int repeats = std::max(3, 20000000 / count);
  BuildBezierChain(x.data(), y.data(), nullptr, x.data(), y.data(), nullptr, steps.data(), count);  // warm
  double seconds = Seconds([&] {
    for (int r = 0; r < repeats; ++r)
      BuildBezierChain(x.data(), y.data(), nullptr, x.data(), y.data(), nullptr, steps.data(), count);
  });
  return seconds / repeats / count;
}

void BM_BuildBezierChain(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<double> inX(count), inY(count), outX(3 * count), outY(3 * count), steps(count);
  for (int i = 0; i < count; ++i) inX[i] = i, inY[i] = std::sin(i * 0.01), steps[i] = 1 + (i % 3);
  for (auto _ : state)
    benchmark::DoNotOptimize(BuildBezierChain(outX.data(), outY.data(), nullptr, inX.data(), inY.data(), nullptr,
                                              steps.data(), count));
  state.SetItemsProcessed(state.iterations() * count);
  if (count == 1000000) state.counters["per_point_vs_10k"] = BezierSecondsPerPoint(1000000) / BezierSecondsPerPoint(10000);
}

}  // namespace

// graphs, points, equidistant, zoomed to 1 %
BENCHMARK(BM_DiagramDraw)
    ->ArgsProduct({{1, 4, 10}, {100000, 1000000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_BuildBezierChain)->Apply(BezierArgs);

BENCHMARK_MAIN();
