// Drawing diagrams of long graphs into a full-HD DIB section, against the
// platform's own Polyline of the same points already in pixels and against
// a memcpy of the DIB's bytes; and the cost per point of building Bezier
// chains; and wide-pen polylines against the region form they replace.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "diagram/model/DiagramModel.h"
#include "diagram/model/SplineCurve.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PixelSurface.h"
#include "platform/win/gdi/ShapeRaster.h"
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

// Processor time of the whole process, so other work on the machine does
// not tilt the ratios, and any threads a paint starts count too.
double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}
double Seconds(const std::function<void()>& run) {
  double start = Now(CLOCK_PROCESS_CPUTIME_ID);
  run();
  return Now(CLOCK_PROCESS_CPUTIME_ID) - start;
}
// Processor time and the time a user waits.
std::pair<double, double> CpuAndWallSeconds(const std::function<void()>& run) {
  const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID), wall = Now(CLOCK_MONOTONIC);
  run();
  return {Now(CLOCK_PROCESS_CPUTIME_ID) - cpu, Now(CLOCK_MONOTONIC) - wall};
}

// The floor: a memcpy of the back buffer's bytes, timed the same way, one
// beside each paint so that both see the same load on the machine.
class BackBufferCopy {
 public:
  explicit BackBufferCopy(HBITMAP dib) : m_copy(static_cast<size_t>(kWidth) * kHeight * 4) {
    DIBSECTION section{};
    GetObject(dib, sizeof(section), &section);
    m_bits = section.dsBm.bmBits;
    std::memcpy(m_copy.data(), m_bits, m_copy.size());  // warm
  }
  std::pair<double, double> Seconds() {
    return CpuAndWallSeconds([&] {
      std::memcpy(m_copy.data(), m_bits, m_copy.size());
      benchmark::ClobberMemory();
    });
  }

 private:
  std::vector<unsigned char> m_copy;
  const void* m_bits = nullptr;
};

// Reading the values a paint has to read at least: a sum over them. Stored
// X values are all read; equidistant X is computed, and narrowed to the
// view, so only the visible Y values count.
double ReadSeconds(int graphs, int points, bool equidistant, double percent) {
  std::vector<double> xs(points);
  std::vector<std::vector<double>> ys(graphs, std::vector<double>(points));
  for (int i = 0; i < points; ++i) xs[i] = i;
  for (int g = 0; g < graphs; ++g)
    for (int i = 0; i < points; ++i) ys[g][i] = Signal(g, i);
  const int read = equidistant ? static_cast<int>(std::min<double>(points, points * percent / 100.0 + 2)) : points;
  // Four sums, so that the adds keep pace with the memory.
  double sum[4] = {};
  auto add = [&](const std::vector<double>& values) {
    int i = 0;
    for (; i + 4 <= read; i += 4)
      for (int k = 0; k < 4; ++k) sum[k] += values[i + k];
    for (; i < read; ++i) sum[0] += values[i];
  };
  double seconds = Seconds([&] {
    for (int g = 0; g < graphs; ++g) {
      if (!equidistant) add(xs);
      add(ys[g]);
    }
  });
  benchmark::DoNotOptimize(sum[0] + sum[1] + sum[2] + sum[3]);
  return seconds;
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
  {
    // The first paint loads fonts and grows buffers once for the window's life.
    CDrawContext warm(dib);
    model.Draw(warm, 0, 0, kWidth, kHeight, 1, 1, 1, true);
  }
  BackBufferCopy backBuffer(dib);
  double drawSeconds = 0, copySeconds = 0, drawWall = 0, copyWall = 0;
  int runs = 0;
  for (auto _ : state) {
    CDrawContext dc(dib);
    const auto [cpu, wall] =
        CpuAndWallSeconds([&] { benchmark::DoNotOptimize(model.Draw(dc, 0, 0, kWidth, kHeight, 1, 1, 1, true)); });
    const auto [copyCpu, copyWallSeconds] = backBuffer.Seconds();
    drawSeconds += cpu, drawWall += wall, copySeconds += copyCpu, copyWall += copyWallSeconds;
    ++runs;
  }
  const double draw = drawSeconds / runs, copy = copySeconds / runs;
  const double peer = PolylineSeconds(model, dib, graphs, points);
  state.counters["vs_polyline"] = draw / peer;
  state.counters["vs_memcpy"] = draw / copy;
  // What a user waits, the paint's threads side by side.
  state.counters["wall_vs_memcpy"] = drawWall / copyWall;
  state.counters["read_vs_memcpy"] = ReadSeconds(graphs, points, equidistant, percent) / copy;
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

// A wide-pen polyline zigzagging steeply over 80 rows in the middle of the
// back buffer, drawn by Polyline beside a memcpy of the back buffer; the
// region form (one square region merged per pixel, quadratic) of the same
// pixels is timed once beside it when `region` is set.
void BM_WidePenPolyline(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), count = static_cast<int>(state.range(1));
  const bool region = state.range(2) != 0;
  std::vector<POINT> points(count);
  for (int i = 0; i < count; ++i)
    points[i] = POINT{40 + i * (kWidth - 80) / count, (i % 2) ? kHeight / 2 + 40 : kHeight / 2 - 40};
  const COLORREF color = RGB(200, 30, 30);
  HBITMAP dib = MakeDib();
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  HPEN pen = CreatePen(PS_SOLID, width, color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  BackBufferCopy backBuffer(dib);
  double drawSeconds = 0, copySeconds = 0;
  int runs = 0;
  for (auto _ : state) {
    drawSeconds += Seconds([&] { Polyline(dc, points.data(), count); });
    copySeconds += backBuffer.Seconds().first;
    ++runs;
  }
  const double draw = drawSeconds / runs, copy = copySeconds / runs;
  std::vector<POINT> pixels;
  for (int i = 0; i + 1 < count; ++i) yrel::platform::gdi::AppendLinePixels(points[i], points[i + 1], pixels);
  state.counters["vs_memcpy"] = draw / copy;
  state.counters["ns_per_pixel"] = draw * 1e9 / static_cast<double>(pixels.size());
  if (region) {
    auto context = yrel::platform::gdi::FindDc(dc);
    const uint32_t value = context->surface->ValueOf(color);
    const double regionSeconds =
        Seconds([&] { yrel::platform::gdi::Painter(*context).WidePenByRegion(pixels, width, value); });
    state.counters["region_vs_memcpy"] = regionSeconds / backBuffer.Seconds().first;
    state.counters["region_vs_rows"] = regionSeconds / draw;
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  DeleteObject(dib);
}

// Prints each paint as a multiple of the back buffer's memcpy beside the
// goal, and the floor of reading its points.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto paint = r.counters.find("vs_memcpy"), read = r.counters.find("read_vs_memcpy");
      const auto wall = r.counters.find("wall_vs_memcpy");
      if (paint != r.counters.end() && read != r.counters.end() && wall != r.counters.end())
        rows_.push_back({r.benchmark_name(), {paint->second.value, read->second.value, wall->second.value}});
      const auto rows = r.counters.find("vs_memcpy"), region = r.counters.find("region_vs_memcpy");
      const bool spread = r.aggregate_name == "stddev" || r.aggregate_name == "cv";
      if (rows != r.counters.end() && region != r.counters.end() && !spread)
        pens_.push_back({r.benchmark_name(), {rows->second.value, region->second.value}});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (!pens_.empty()) {
      std::printf("\nWide-pen polyline as a multiple of a memcpy of the back buffer: rows of spans, the region form, their ratio\n");
      std::printf("  %-60s %10s %10s %10s\n", "row (width/points/region)", "rows", "region", "ratio");
      for (const auto& [name, ratio] : pens_)
        std::printf("  %-60s %10.2f %10.2f %10.1f\n", name.c_str(), ratio.first, ratio.second, ratio.second / ratio.first);
    }
    if (rows_.empty()) return;
    std::printf("\nPaint processor time as a multiple of a memcpy of the 1920x1080x32 back buffer (goal: 3), the floor of reading the points, and the paint's time waited as a multiple of the memcpy's\n");
    std::printf("  %-60s %10s %10s %10s\n", "row (graphs/points/equidistant/zoomed)", "vs_memcpy", "read", "wall");
    for (const auto& [name, ratio] : rows_)
      std::printf("  %-60s %10.2f %10.2f %10.2f\n", name.c_str(), ratio.paint, ratio.read, ratio.wall);
  }

 private:
  struct Ratios {
    double paint, read, wall;
  };
  std::vector<std::pair<std::string, Ratios>> rows_;
  std::vector<std::pair<std::string, std::pair<double, double>>> pens_;
};

}  // namespace

// graphs, points, equidistant, zoomed to 1 %
BENCHMARK(BM_DiagramDraw)
    ->ArgsProduct({{1, 4, 10}, {100000, 1000000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_BuildBezierChain)->Apply(BezierArgs);
// pen width, points, region form timed too
BENCHMARK(BM_WidePenPolyline)
    ->Args({3, 60, 1})
    ->Args({9, 60, 1})
    ->Args({20, 60, 1})
    ->Args({3, 6000, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
