// The diagram view on a full-HD window: a paint without changes (one blit
// of the back buffer) against memcpy of the same bytes, and one marker drag
// step (snap and repaint) on a stored data set of a million points.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "diagram/module/PlotwerkErrors.h"
#include "diagram/window/DiagramView.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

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

void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A shown full-HD view of `points` stored points with one marker line.
void Show(CDiagramView& view, int points) {
  StartPlotwerkErrors();
  CDiagramModel& model = view.Model();
  std::vector<double> xs(points), ys(points);
  for (int i = 0; i < points; ++i) xs[i] = i, ys[i] = (i * 7919) % 1000;
  model.DataSetX(0)->SetDoubleValues(xs.data(), points);
  model.DataSetY(0)->SetDoubleValues(ys.data(), points);
  model.Marker(0)->Position = points / 2;
  model.Marker(0)->EnableVerticalLine = TRUE;
  model.Update();
  view.Reposition(0, 0, kWidth, kHeight);
  view.SetVisible(true);
  Drain();
}

void BM_PaintWithoutChanges(benchmark::State& state) {
  CDiagramView view;
  Show(view, 1000);
  std::vector<uint8_t> from(static_cast<size_t>(kWidth) * kHeight * 4, 7), to(from.size());
  double paint = 0, copy = 0;
  for (auto _ : state) {
    paint += Seconds([&] { view.Redraw(); });
    copy += Seconds([&] {
      std::memcpy(to.data(), from.data(), from.size());
      benchmark::DoNotOptimize(to.data());
    });
  }
  state.counters["paint_ms"] = paint * 1e3 / state.iterations();
  // The platform's own BitBlt of a full-HD DIB to the window, for reference.
  HDC window = GetDC(view.GetHwnd());
  CDibImage image;
  image.Create(kWidth, kHeight, 4);
  HDC memory = nullptr;
  image.GetDc(&memory);
  state.counters["bitblt_ms"] = Seconds([&] { BitBlt(window, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY); }) * 1e3;
  ReleaseDC(view.GetHwnd(), window);
  state.counters["vs_memcpy"] = paint / copy;
}

void BM_MarkerDragStep(benchmark::State& state) {
  CDiagramView view;
  Show(view, 1000000);
  const DiagramLayout& layout = view.Model().StoredLayout();
  int y = (layout.PlotTop + layout.PlotBottom) / 2;
  int x = (layout.PlotLeft + layout.PlotRight) / 2;
  double seconds = 0;
  for (auto _ : state) {
    x = x == layout.PlotLeft + 10 ? layout.PlotRight - 10 : layout.PlotLeft + 10;
    seconds += Seconds([&] {
      LONG marker = 0;
      view.Model().SnapMarker(x, y, FALSE, TRUE, &marker);
      view.Invalidate();
    });
  }
  state.counters["step_ms"] = seconds * 1e3 / state.iterations();
}

}  // namespace

BENCHMARK(BM_PaintWithoutChanges)->Iterations(50);
BENCHMARK(BM_MarkerDragStep)->Iterations(10);
BENCHMARK_MAIN();
