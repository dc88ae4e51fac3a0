// The pseudo-3D surface drawn into a 1000 x 800 work bitmap in its four
// drawn modes, from a 1024 x 1024 plane and, for the filled and both profile
// modes, from 256 x 256 and 4096 x 4096 planes (the screen's size should set
// the time, not the data's); the 2D diagram drawing a million points with
// stored and computed x values over the full range and zoomed to 1 %; the
// quick redraw of a 2000-point line against a full buffered drawing.
// The topography computation: hole filling of a 2048 x 2048 map with 30 %
// holes and its full parameter table, each against one pass copying the
// map; the FFT filter of 1000 x 1000 (a 1024 x 1024 grid) against two bare
// transforms; CorrelateXY of 64 x 64 in 192 x 192 against a plain
// multiply-add loop of the same count; the sphere fit of a 2048 x 2048 cap
// (time and curvature error).
// The lit surface on the OpenGL software renderer from 512 x 512 and
// 2048 x 2048 planes into a 1000 x 800 window: the interactive drawing with
// its coarse pass (goal under 120 ms) and the full-quality picture, beside
// the filled software surface of the same plane.
// The summary after the runs gives the ratios the goals speak of.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/Fft2D.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/FormRemoval.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/HeightMapFftFilter.h"
#include "dataserver/topography/compute/SurfaceParameters.h"
#include "dataserver/topography/compute/TopographyOperations.h"
#include "dataserver/topography/compute/TopographyWorker.h"
#include "dataserver/topography/testing/SyntheticZStack.h"
#include "dataserver/topography/gl/Pseudo3dGlRendering.h"
#include "platform/afx/Wnd.h"
#include "platform/base/ThreadObject.h"

namespace {

// Times the drawing and computing paths one by one and then judges them against each other. Each
// run prepares its data outside the clock, adds up only the seconds of the call under test and
// hands the total to Record, which files the mean in g_seconds under a name. Summary looks the
// same names up after the runs have ended, so a name changed in a run must be changed there too. A
// run that was filtered out leaves no entry and reads as 0. The planes are built once per size and
// shared by the surface runs.
constexpr int kScreenWidth = 1000, kScreenHeight = 800;

// Holds mean seconds per pass, not totals. The library may call a run several times while it
// settles the iteration count; each call overwrites the entry, so the last one stands.
std::map<std::string, double> g_seconds;  // per drawing, by run name

// A smooth landscape: two peaks on a gentle ramp, 0..255.
const std::vector<BYTE>& Plane(int side) {
  // Kept for the whole process, one plane per side. Adding a side to a std::map does not move the
  // others, so references returned earlier stay valid.
  static std::map<int, std::vector<BYTE>> planes;
  auto& plane = planes[side];
  if (plane.empty()) {
    plane.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // Coordinates run from 0 to 1 whatever the side, so planes of different sizes show the
        // same landscape and only the amount of data differs.
        const double u = double(x) / side, v = double(y) / side;
        const double a = (u - 0.35) * (u - 0.35) + (v - 0.4) * (v - 0.4);
        const double b = (u - 0.7) * (u - 0.7) + (v - 0.65) * (v - 0.65);
        // The first peak reaches about 30 + 14 + 150 = 194 and the second about 30 + 28 + 90 =
        // 148. The limit of 255 below guards the cast to BYTE should the terms be raised.
        const double h = 30 + 40 * u + 150 * std::exp(-a / 0.01) + 90 * std::exp(-b / 0.004);
        plane[static_cast<size_t>(y) * side + x] = static_cast<BYTE>(std::min(255.0, h));
      }
  }
  return plane;
}

// Expects the summed seconds of all passes and must be called after the loop, when the iteration
// count is final. With 0.5 s over 50 iterations it stores 0.01 and shows 10 ms.
void Record(benchmark::State& state, const std::string& name, double seconds) {
  const double each = seconds / static_cast<double>(state.iterations());
  g_seconds[name] = each;
  state.counters["ms_per_drawing"] = each * 1000;
}

// Args: mode, plane side, profile and grid step (0: the renderer's default, 10).
void BM_SurfaceRender(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
  const int step = static_cast<int>(state.range(2));
  const auto& plane = Plane(side);
  DibCanvas canvas(kScreenWidth, kScreenHeight, 24);
  CPseudo3dRenderer renderer;
  renderer.SetXAxis(new CValueAxis);
  renderer.SetYAxis(new CValueAxis);
  renderer.SetZAxis(new CValueAxis);
  renderer.SetSurfaceMode(mode);
  if (mode == CPseudo3dRenderer::eSurfacePaletteProfiles) renderer.SetRainbowPalette();
  // A step of 0 leaves the renderer's own grid step in place; 1 draws every line, which makes the
  // profile modes depend most on the data.
  if (step > 0) renderer.m_gridStepX = renderer.m_gridStepY = step;
  const RECT data{0, 0, side, side};
  double seconds = 0;
  for (auto _ : state) {
    // Render takes this rectangle through a pointer that is not const, so every pass starts with a
    // fresh one.
    RECT target{0, 0, kScreenWidth, kScreenHeight};
    const auto start = std::chrono::steady_clock::now();
    const int drawn = renderer.Render(canvas.Dc(), &target, data, plane.data(), side, side, side, -1, -1, -1, TRUE);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The library requires the loop to be left after SkipWithError. Returning here also passes
    // over Record, so a failed drawing files no time.
    if (!drawn) return state.SkipWithError("the surface was not drawn");
  }
  // For example "surface/1/4096/0" is mode 1, side 4096, default step.
  Record(state, "surface/" + std::to_string(mode) + "/" + std::to_string(side) + "/" + std::to_string(step), seconds);
}
// Summary compares sides 256 and 4096 for modes 0, 1 and 3 at the default step, and for 1 and 3 at
// step 1; both sides of a pair must stay registered or the ratio comes out as 0.
BENCHMARK(BM_SurfaceRender)
    ->ArgNames({"mode", "side", "step"})
    ->Args({0, 1024, 0})->Args({1, 1024, 0})->Args({2, 1024, 0})->Args({3, 1024, 0})
    ->Args({0, 256, 0})->Args({0, 4096, 0})->Args({1, 256, 0})->Args({1, 4096, 0})->Args({3, 256, 0})->Args({3, 4096, 0})
    ->Args({1, 256, 1})->Args({1, 4096, 1})->Args({3, 256, 1})->Args({3, 4096, 1})
    ->Unit(benchmark::kMillisecond);

// A diagram of `points` points along x 0..points-1 (stored doubles or
// computed), a slow sine in y, the x axis zoomed to `percent` around the middle.
// Args: plane side, pass (0 interactive into the window, 1 full quality into a bitmap).
void BM_GlSurface(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0)), full = static_cast<int>(state.range(1));
  const auto& plane = Plane(side);
  CWnd parent;
  if (!parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0))
    return state.SkipWithError("no window");
  // Held by reference count: each way out after this line has to call Release, as the failure
  // branch below does.
  CPseudo3dGlSurface* surface = new CPseudo3dGlSurface;
  if (!surface->Window().CreateSurface(&parent, 2337) ||
      !surface->Window().SetPosition(RECT{0, 0, kScreenWidth, kScreenHeight}, TRUE)) {
    surface->Release();
    return state.SkipWithError("no OpenGL window");
  }
  CRender3dProperties properties;
  surface->SetRenderProperties(&properties);
  CPseudo3dRenderer renderer;
  renderer.SetXAxis(new CValueAxis);
  renderer.SetYAxis(new CValueAxis);
  renderer.SetZAxis(new CValueAxis);
  renderer.SetSurfaceMode(CPseudo3dRenderer::eSurfaceOpenGl);
  renderer.SetRainbowPalette();
  // The same step as the software runs "surface/0/512/1" and "surface/0/2048/1", which Summary
  // prints beside these.
  renderer.m_gridStepX = renderer.m_gridStepY = 1;
  renderer.SetTipAngle(TRUE, 30);
  renderer.SetTurnAngle(TRUE, 30);
  const RECT data{0, 0, side, side}, client{0, 0, kScreenWidth, kScreenHeight};
  DibCanvas canvas(kScreenWidth, kScreenHeight, 24);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The full pass draws into the bitmap through its DC; the interactive one draws into the
    // surface's own window and never touches the canvas.
    const int drawn = full ? RenderOpenGlToDc(renderer, *surface, canvas.Dc(), client, data, plane.data(), side, side, side)
                           : RenderOpenGl(renderer, *surface, client, data, plane.data(), side, side, side);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The worker's picture of an interrupted pass is not part of the interactive drawing.
    state.PauseTiming();
    // Stopping here also keeps a worker left over from this pass from running into the next timed
    // one. The seconds were already taken above; the pause keeps the wait out of the library's own
    // time as well.
    surface->Stop(5000);
    state.ResumeTiming();
    if (!drawn) {
      state.SkipWithError("the lit surface was not drawn");
      // Leaves the loop rather than the function, so the windows and the surface below are still
      // taken down.
      break;
    }
  }
  // The surface's window goes first, then the reference to the surface, and last the parent window
  // it was created in.
  surface->Window().Destroy();
  surface->Release();
  parent.DestroyWindow();
  Record(state, "gl/" + std::to_string(side) + "/" + std::to_string(full), seconds);
}
BENCHMARK(BM_GlSurface)
    ->ArgNames({"side", "full"})
    ->Args({512, 0})->Args({512, 1})->Args({2048, 0})->Args({2048, 1})
    ->Unit(benchmark::kMillisecond);
// A second registration of the surface run: filled mode at the sides of the OpenGL runs, needed
// only as their software counterpart in Summary.
BENCHMARK(BM_SurfaceRender)->ArgNames({"mode", "side", "step"})->Args({0, 512, 1})->Args({0, 2048, 1})
    ->Unit(benchmark::kMillisecond);

void BuildDiagram(CDiagram& diagram, int points, bool computedX, double percent) {
  auto* x = new CValueAxis;
  auto* y = new CValueAxis;
  x->SetRange(0, points - 1);
  y->SetRange(-1.1, 1.1);
  if (percent < 100) {
    // With 1000000 points and 1 percent, middle is 499999.5 and half is 4999.995, so about 10000
    // points stay visible.
    const double middle = (points - 1) / 2.0, half = (points - 1) * percent / 200;
    x->m_visibleMinimum = middle - half;
    x->m_visibleMaximum = middle + half;
    // The visible limits are written straight into the members, so the ticks have to be brought up
    // to date by hand.
    x->UpdateTicks();
  }
  diagram.SetXAxis(x);
  diagram.SetYAxis(y);
  diagram.SetBackground(TRUE, RGB(255, 255, 255));
  diagram.SetGrid(TRUE, RGB(192, 192, 192), 1, PS_SOLID);
  std::vector<double> xs(static_cast<size_t>(points)), ys(static_cast<size_t>(points));
  // The slow sine repeats about every 31400 points and the ripple about every 7. Together they
  // stay within 1.05, inside the y range of 1.1 either way.
  for (int i = 0; i < points; ++i) xs[static_cast<size_t>(i)] = i, ys[static_cast<size_t>(i)] = std::sin(i * 2e-4) + 0.05 * std::sin(i * 0.9);
  auto* xSeries = new CDiagramSeries;
  if (computedX)
    xSeries->SetComputed(0, 1, points);
  else
    xSeries->SetDoubleValues(xs.data(), points, TRUE);
  xSeries->SetVisible(TRUE);
  diagram.AddXSeries(xSeries, TRUE);
  auto* ySeries = new CDiagramSeries;
  ySeries->SetDoubleValues(ys.data(), points, TRUE);
  ySeries->SetSimpleStyle(RGB(200, 0, 0));
  ySeries->SetVisible(TRUE);
  diagram.AddYSeries(ySeries, TRUE);
  // The two series are still owned here and go once both have been added, whereas the axes handed
  // to the diagram are not deleted here.
  delete xSeries;
  delete ySeries;
}

// Args: computed x (0/1), percent of the range shown.
void BM_DiagramDraw(benchmark::State& state) {
  CDiagram diagram;
  // The million points are built before the clock starts; the loop times only Draw.
  BuildDiagram(diagram, 1000000, state.range(0) != 0, static_cast<double>(state.range(1)));
  DibCanvas canvas(kScreenWidth, kScreenHeight, 24);
  double seconds = 0;
  for (auto _ : state) {
    RECT rect{0, 0, kScreenWidth, kScreenHeight};
    const auto start = std::chrono::steady_clock::now();
    const BOOL drawn = diagram.Draw(canvas.Dc(), &rect, TRUE);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!drawn) return state.SkipWithError("the diagram was not drawn");
  }
  Record(state, "diagram/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)), seconds);
}
BENCHMARK(BM_DiagramDraw)
    ->ArgNames({"computed_x", "percent"})
    ->Args({0, 100})->Args({0, 1})->Args({1, 100})->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// A line scan of 2000 points: 0 the quick redraw after a first full
// drawing, 1 the full buffered drawing each time.
void BM_LineScanRedraw(benchmark::State& state) {
  CDiagram diagram;
  BuildDiagram(diagram, 2000, true, 100);
  DibCanvas canvas(kScreenWidth, kScreenHeight, 24);
  const RECT rect{0, 0, kScreenWidth, kScreenHeight};
  const bool quick = state.range(0) == 0;
  // The first drawing gets the real rectangle and is not timed. The quick redraws in the loop pass
  // an empty rectangle and build on it, so this call cannot be dropped.
  if (quick && !diagram.Redraw(canvas.Dc(), rect, TRUE)) return state.SkipWithError("the diagram was not drawn");
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const BOOL drawn = quick ? diagram.Redraw(canvas.Dc(), RECT{0, 0, 0, 0}, TRUE)
                             : diagram.DrawBuffered(canvas.Dc(), rect, TRUE);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!drawn) return state.SkipWithError("the diagram was not drawn");
  }
  Record(state, "redraw/" + std::to_string(state.range(0)), seconds);
}
BENCHMARK(BM_LineScanRedraw)->ArgNames({"buffered"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 2048 x 2048 map of a gentle landscape, holes where hole(x, y).
CImageDataStore* Landscape(int side, bool holes) {
  return MakeHeightMap(side, side, [=](int x, int y) {
    // Both factors end in 9, so the test depends only on x + y: its last digit 0, 8 or 9 gives a
    // hole. At (4, 4) the sum is 450592, remainder 2, a hole; at (1, 0) it is 7919, remainder 9,
    // none. That is 3 of 10 pixels, in diagonal stripes, marked by NaN.
    if (holes && ((x * 7919 + y * 104729) % 10) < 3) return std::nan("");
    // Heights lie between about 900 and 2106; the last term adds a small sawtooth of 0 to 6. The
    // caller releases the returned map.
    return 1500 + 600 * std::sin(x * 0.01) * std::cos(y * 0.013) + (x + y) % 7;
  });
}

// Runs work once per iteration and files the mean under name. Work returns whether it succeeded; a
// failure ends the run without a record. The return leaves only this function, so the caller's
// Release calls still follow.
template <class Work>
void Timed(benchmark::State& state, const std::string& name, Work work) {
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!work()) return state.SkipWithError(("failed: " + name).c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Record(state, name, seconds);
}

void BM_CopyMap(benchmark::State& state) {
  CImageDataStore* source = Landscape(2048, true);
  CImageDataStore* copy = Landscape(2048, false);
  // The yardstick for the hole filling and the parameter table: Summary divides their times by
  // this one.
  Timed(state, "copy", [&] { return CopyMapData(copy, source); });
  source->Release(), copy->Release();
}
BENCHMARK(BM_CopyMap)->Unit(benchmark::kMillisecond);

void BM_HoleFill(benchmark::State& state) {
  CImageDataStore* source = Landscape(2048, true);
  CImageDataStore* output = Landscape(2048, false);
  // The result goes to a second map because filling the source in place would leave later
  // iterations without holes to fill.
  Timed(state, "holefill", [&] { return CTopographyWorker::FillHeightMapHoles(output, source); });
  source->Release(), output->Release();
}
BENCHMARK(BM_HoleFill)->Unit(benchmark::kMillisecond);

void BM_ParameterTable(benchmark::State& state) {
  CImageDataStore* map = Landscape(2048, false);
  CTextTable table;
  TopographyParameters p;
  Timed(state, "table", [&] { return BuildArealParameterTable(table, map, 2000, TRUE, TRUE, TRUE, TRUE, 1.0, &p); });
  map->Release();
}
BENCHMARK(BM_ParameterTable)->Unit(benchmark::kMillisecond);

void BM_FftFilter(benchmark::State& state) {
  CImageDataStore* input = Landscape(1000, false);
  CImageDataStore* output = Landscape(1000, false);
  // Input and output are separate maps, so a pass does not filter the result of the one before.
  Timed(state, "fft", [&] { return FilterHeightMapFft(output, input, FALSE, TRUE, 50, 2); });
  input->Release(), output->Release();
}
BENCHMARK(BM_FftFilter)->Unit(benchmark::kMillisecond);

void BM_BareFft(benchmark::State& state) {
  std::vector<float> re(1024 * 1024, 1.0f), im(1024 * 1024, 0.0f);
  std::vector<float*> r(1024), i(1024);
  // The transform takes an array of row pointers, here pointing into two contiguous blocks of 1024
  // rows. The 10s passed below fit the side, as 2 to the 10th is 1024.
  for (int y = 0; y < 1024; ++y) r[y] = &re[y * 1024], i[y] = &im[y * 1024];
  Timed(state, "barefft", [&] { return Fft2D(r.data(), i.data(), 10, 10, 0) && Fft2D(r.data(), i.data(), 10, 10, 1); });
}
BENCHMARK(BM_BareFft)->Unit(benchmark::kMillisecond);

void BM_CorrelateXY(benchmark::State& state) {
  CImageDataStore* a = Landscape(192, false);
  CImageDataStore* b = Landscape(192, false);
  // Both maps hold the same heights, as Landscape depends only on its arguments. x and y just
  // receive the result; the timing uses the success value alone.
  Timed(state, "correlate", [&] {
    double x, y;
    return CorrelateRegionsXY(a, 64, 64, 64, 64, 0, b, 0, 192, 0, 192, 0, 0.0, x, y);
  });
  a->Release(), b->Release();
}
BENCHMARK(BM_CorrelateXY)->Unit(benchmark::kMillisecond);

// The correlation's count of multiply-adds: 127 x 127 shifts (the inner
// ones) of 62 x 62 interior pixels, two products each.
void BM_MultiplyAdd(benchmark::State& state) {
  std::vector<double> a(192 * 192 * 2, 1.0001), b(192 * 192 * 2, 0.9999);
  Timed(state, "multiplyadd", [&] {
    double total = 0;
    // A 64-pixel window fits into 192 at shifts 0 to 128; without the two outermost, 127 remain
    // each way.
    for (int sy = 1; sy <= 127; ++sy)
      for (int sx = 1; sx <= 127; ++sx) {
        double sum = 0;
        for (int r = 1; r < 63; ++r) {
          const double* p = &a[r * 64 * 2];
          const double* q = &b[((r + sy) * 192 + sx) * 2];
          // Each pixel takes two neighbouring doubles, so k from 2 to 125 covers pixels 1 to 62.
          // In all 127 * 127 * 62 * 124, about 124 million multiply-adds.
          for (int k = 2; k < 126; ++k) sum += p[k] * q[k];
        }
        total += sum;
      }
    // Without this use of the total the compiler could drop the whole loop.
    benchmark::DoNotOptimize(total);
    return true;
  });
}
BENCHMARK(BM_MultiplyAdd)->Unit(benchmark::kMillisecond);

// Relative error of the last fit, kept outside g_seconds because it is not a time. It stays 0 when
// the fit has not run.
double g_curvatureError = 0;
void BM_SphereFit(benchmark::State& state) {
  const double R = 4000;  // pixels
  CImageDataStore* source = MakeHeightMap(2048, 2048, SphereCap(1024, 1000, 3900, R, 1.0), 1e-6, 1e-6, 4095e-6);
  CImageDataStore* output = new CImageDataStore;
  Timed(state, "spherefit", [&] {
    double curvature = 0;
    if (!FitAndRemoveForm(output, source, FALSE, kFormSphere, FALSE, 0, 0, &curvature)) return false;
    // With pixels of 1e-6 the radius is 0.004, so the exact curvature is 1 / 0.004 = 250 and gives
    // 0. A fitted 250.25 would give 0.001; a flatter fit gives a negative value.
    g_curvatureError = curvature * R * 1e-6 - 1;
    return true;
  });
  state.counters["curvature_error"] = g_curvatureError;
  source->Release(), output->Release();
}
BENCHMARK(BM_SphereFit)->Unit(benchmark::kMillisecond);

// Returns 0 for a name without a record, which the callers must test before dividing. Using find
// keeps the lookup from adding an entry.
double Seconds(const std::string& name) {
  const auto found = g_seconds.find(name);
  return found == g_seconds.end() ? 0 : found->second;
}

void Summary() {
  std::printf("\nSurface from 1024 x 1024 into %d x %d (goal under 16 ms):\n", kScreenWidth, kScreenHeight);
  for (int mode = 0; mode < 4; ++mode) {
    const double ms = 1000 * Seconds("surface/" + std::to_string(mode) + "/1024/0");
    // A time of 0 means no measurement, so a mode that did not run is printed as missed rather
    // than met.
    std::printf("  mode %d  %7.2f ms  %s\n", mode, ms, ms > 0 && ms < 16 ? "met" : "missed");
  }
  std::printf("4096 x 4096 against 256 x 256 data (goal within 1.5 times):\n");
  auto ratio = [](int mode, int step) {
    const std::string tail = "/" + std::to_string(step);
    const double small = Seconds("surface/" + std::to_string(mode) + "/256" + tail);
    const double large = Seconds("surface/" + std::to_string(mode) + "/4096" + tail);
    // The larger time over the smaller, so the result is at least 1 whichever side is slower: 12
    // ms and 10 ms give 1.2, met; 20 ms and 10 ms give 2, missed.
    const double r = small > 0 && large > 0 ? std::max(small, large) / std::min(small, large) : 0;
    std::printf("  mode %d%s  %7.2f ms / %7.2f ms = %.2f  %s\n", mode, step ? ", every line" : ", step 10  ",
                1000 * large, 1000 * small, r, r > 0 && r <= 1.5 ? "met" : "missed");
  };
  for (const int mode : {0, 1, 3}) ratio(mode, 0);
  for (const int mode : {1, 3}) ratio(mode, 1);
  std::printf("A million points, zoomed to 1 %% against the full range:\n");
  for (const int computed : {0, 1}) {
    const double full = Seconds("diagram/" + std::to_string(computed) + "/100");
    const double zoomed = Seconds("diagram/" + std::to_string(computed) + "/1");
    // Zoomed time as a share of the full one: 0.5 ms of 40 ms is 0.0125, printed as 1/80. Only the
    // computed x values are held to the goal of 1/50, since their visible part can be found
    // without a search.
    const double share = full > 0 ? zoomed / full : 0;
    std::printf("  %s x  full %7.2f ms, zoomed %7.2f ms, 1/%.0f%s\n", computed ? "computed" : "stored  ", 1000 * full,
                1000 * zoomed, share > 0 ? 1 / share : 0,
                computed ? (share > 0 && share <= 1.0 / 50 ? "  (goal 1/50: met)" : "  (goal 1/50: missed)") : "");
  }
  const double quick = Seconds("redraw/0"), buffered = Seconds("redraw/1");
  std::printf("A 2000-point line scan: quick redraw %.3f ms, buffered drawing %.3f ms (%.1f times)\n", 1000 * quick,
              1000 * buffered, quick > 0 ? buffered / quick : 0);
  // Divides the time of name by that of peer and compares it with the goal. If either is missing,
  // the ratio is 0 and counts as missed.
  auto against = [](const char* what, const std::string& name, const std::string& peer, double goal) {
    const double a = Seconds(name), b = Seconds(peer);
    const double r = b > 0 ? a / b : 0;
    std::printf("%s: %.2f ms against %.2f ms = %.2f times (aim %.1f: %s)\n", what, 1000 * a, 1000 * b, r, goal,
                r > 0 && r <= goal ? "met" : "missed");
  };
  std::printf("\nThe lit surface on the OpenGL software renderer (1000 x 800):\n");
  for (const int side : {512, 2048}) {
    const double interactive = Seconds("gl/" + std::to_string(side) + "/0"), full = Seconds("gl/" + std::to_string(side) + "/1");
    const double software = Seconds("surface/0/" + std::to_string(side) + "/1");
    std::printf("  %4d x %4d: interactive %7.2f ms (goal 120 ms: %s), full quality %7.2f ms; filled software surface "
                "%7.2f ms (interactive / software %.2f)\n",
                side, side, 1000 * interactive, interactive > 0 && interactive < 0.12 ? "met" : "missed", 1000 * full,
                1000 * software, software > 0 ? interactive / software : 0);
  }
  std::printf("\nTopography computation:\n");
  against("  hole fill of 2048 x 2048, 30 percent holes, against a copy", "holefill", "copy", 20);
  against("  parameter table of 2048 x 2048 against a copy", "table", "copy", 10);
  against("  FFT filter of 1000 x 1000 against two bare transforms", "fft", "barefft", 2);
  against("  CorrelateXY 64 x 64 in 192 x 192 against multiply-adds", "correlate", "multiplyadd", 1.5);
  std::printf("  sphere fit of a 2048 x 2048 cap: %.1f ms, curvature error %.2e\n", 1000 * Seconds("spherefit"),
              g_curvatureError);
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already chosen in the environment; otherwise no display
  // is needed. It has to be set before a run creates the first window.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Must follow the runs, since it only reads what they recorded.
  Summary();
  benchmark::Shutdown();
  return 0;
}
