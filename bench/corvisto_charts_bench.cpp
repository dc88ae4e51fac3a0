// Speed of the FCS diagrams beside their peers, the ratio printed as the
// "ratio" counter: a 10,000-point curve with 100 bands against the same
// curve without (goal: within 2x), a 100 x 100 scan map rebuilt and drawn
// against a memcpy of its picture and one StretchBlt of the same DIB (goal:
// within 3x), and the pinhole maximum detection's time per point at 50, 500
// and 5,000 positions against 50 (goal: within 1.5x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/support/DibCanvas.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/ui/PinholeMaximum.h"
#include "fcs/display/ui/ScanMapRendering.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

using bench_support::Canvas;

// The curve runs between 10 and 90 on an axis from 0 to 100, so no point is clipped and both
// diagrams draw the full line. The band count is the one thing that differs between them.
void BuildCurve(CFcsDiagram& diagram, int bands) {
  constexpr int n = 10000;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) x[i] = i, y[i] = 50 + 40 * std::sin(i * 0.01);
  auto* xa = new CDiagramAxis;
  xa->SetRange(0, n - 1);
  auto* ya = new CDiagramAxis;
  ya->SetRange(0, 100);
  diagram.SetXAxis(xa);
  diagram.SetYAxis(ya);
  auto* xs = new CDiagramCurve;
  xs->SetDoubleValues(x.data(), n, TRUE);
  xs->SetVisible(TRUE);
  auto* ys = new CDiagramCurve;
  ys->SetDoubleValues(y.data(), n, TRUE);
  ys->SetSimpleStyle(RGB(0, 0, 200));
  ys->SetVisible(TRUE);
  diagram.AddXSeries(xs, TRUE);
  diagram.AddYSeries(ys, TRUE);
  for (int b = 0; b < bands; ++b) {
    auto* band = new CDiagramBand;
    // Bands cover 41 points and leave gaps of 59: band 0 spans 0 to 40, band 99 spans 9900 to
    // 9940, still inside the 10,000 points.
    band->m_fillColour = RGB(255, 230, 120), band->m_first = b * 100, band->m_last = b * 100 + 40;
    diagram.GetXSeries(0)->AddBand(band, TRUE);
  }
}

// Both diagrams are drawn in the same iteration, so a change in the machine's speed touches both
// sums. The benchmark's own time is that of the pair; the counters come from the separate clocks.
void BM_CurveBands(benchmark::State& state) {
  CFcsDiagram plain, banded;
  BuildCurve(plain, 0);
  BuildCurve(banded, 100);
  Canvas canvas(1200, 600);
  double without = 0, with = 0;
  for (auto _ : state) {
    RECT r{0, 0, 1200, 600};
    auto t = Clock::now();
    plain.Draw(canvas.dc, &r, TRUE);
    without += Seconds(t);
    // Draw gets the rectangle by pointer, so it is set afresh and the second diagram starts from
    // the same area whatever the first call did to it.
    r = RECT{0, 0, 1200, 600};
    t = Clock::now();
    banded.Draw(canvas.dc, &r, TRUE);
    with += Seconds(t);
  }
  state.counters["ratio"] = with / without;
  state.counters["bands_ms"] = 1e3 * with / state.iterations();
  state.counters["plain_ms"] = 1e3 * without / state.iterations();
}
BENCHMARK(BM_CurveBands)->Unit(benchmark::kMillisecond);

void BM_MapPerPoll(benchmark::State& state) {
  constexpr int n = 100, m = 100;
  std::vector<double> values(n * m);
  // The values run from 0 to 96,000, below the 100,000 handed to the picture. As 97 does not
  // divide the row length, the pattern shifts by 3 from row to row: k = 100 gives 3000.
  for (int k = 0; k < n * m; ++k) values[k] = 1000.0 * (k % 97);
  CDiagramAxis x, y;
  x.SetTitleText("x");
  x.SetRange(0, 1e-4);
  y.SetTitleText("y");
  y.SetRange(0, 1e-4);
  Canvas canvas(600, 600), source(n, m);
  // Built once outside the timing; it sets the size and the content of the peer's copy.
  const scan_map::Picture reference = scan_map::BuildPicture(values, n, m, 100000);
  std::vector<BYTE> copy(reference.indices.size());
  double map = 0, peer = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    const scan_map::Picture p = scan_map::BuildPicture(values, n, m, 100000);
    RECT image{};
    scan_map::ComposeMap(canvas.dc, RECT{0, 0, 600, 600}, p, true, x, y, 100000, nullptr, n, m, &image, TRUE);
    map += Seconds(t);
    t = Clock::now();
    std::memcpy(copy.data(), reference.indices.data(), copy.size());
    StretchBlt(canvas.dc, 55, 55, 490, 490, source.dc, 0, 0, n, m, SRCCOPY);
    // Nobody reads the copy, so without this the compiler could drop the memcpy and the peer would
    // look too fast.
    benchmark::DoNotOptimize(copy.data());
    peer += Seconds(t);
  }
  state.counters["ratio"] = map / peer;
  state.counters["map_ms"] = 1e3 * map / state.iterations();
  state.counters["peer_ms"] = 1e3 * peer / state.iterations();
}
BENCHMARK(BM_MapPerPoll)->Unit(benchmark::kMillisecond);

// The peak sits at n / 2 with a width of n / 10, so its shape is the same at each size: centre 25
// and width 5 for 50 points. The result is seconds per round and point.
double PerPoint(int n, int rounds) {
  CDynArray<double> values, curve;
  for (int i = 0; i < n; ++i) values.Add(1000 + 900 * std::exp(-0.5 * std::pow((i - n / 2.0) / (n / 10.0), 2)));
  int position = 0;
  const auto t = Clock::now();
  for (int r = 0; r < rounds; ++r) DetectPinholeMaximum(values, 0, 1, 8, curve, position);
  return Seconds(t) / rounds / n;
}

void BM_MaximumPerPoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double perPoint = 0, reference = 0;
  for (auto _ : state) {
    // The rounds shrink as n grows to keep the work alike: 4010 rounds for 50 points, 410 for 500
    // and 50 for 5000, which is 200,500, 205,000 and 250,000 points.
    perPoint += PerPoint(n, 200000 / n + 10);
    // The 50-point reference is measured again in each iteration. At n = 50 the ratio compares
    // like with like, so its distance from 1 shows the noise.
    reference += PerPoint(50, 4000);
  }
  state.counters["ns_per_point"] = 1e9 * perPoint / state.iterations();
  state.counters["ratio"] = perPoint / reference;
}
BENCHMARK(BM_MaximumPerPoint)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
