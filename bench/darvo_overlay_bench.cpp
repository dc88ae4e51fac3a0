// The overlay's region masks, label updates and ink-mask fill against their
// limits. Each benchmark prints its peer beside it:
//  - masks of 100 regions on a 4096 x 4096 boundary and of one ellipse of
//    radius 1000: "ratio" is the mask time over one memset and one read of
//    every region's (w + 8) x (h + 8) bytes (the limit is 8);
//  - a repeated union query: "rasterised" counts outlines drawn again (0);
//  - a mouse drag of one knot of a closed 1000-knot poly-line with its area
//    label: "drag_ms" per move (the limit is 16);
//  - the flood fill of a 4096 x 4096 ink mask among 50 elements: "fill_ms"
//    (the limit is 200);
//  - the boundary fill of a 4096 x 4096 bitmap: "runs_per_pixel" of the
//    stack's peak (runs, not pixels, wait) and "ratio" over one memset;
//  - the lookup tables of 32 channels rebuilt in the spline and gamma modes:
//    "rebuild_ms" for all three caches (the limit is 2);
//  - GetTable16 of a cached table: "ratio" over one memcpy of its 8 KB (the
//    limit is 2);
//  - LookUp16 per sample while a thread changes the brightness: "ns_per_sample"
//    beside "ns_alone" without the writer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/overlay/BoundaryFill.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/OverlayRectangle.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

const RECT kBoundary{0, 0, 4096, 4096};

// One memset and one read of the bytes each region's bitmap holds.
double MemsetAndReadSeconds(const std::vector<RECT>& boxes) {
  size_t largest = 0;
  for (const RECT& b : boxes)
    largest = std::max(largest, static_cast<size_t>(b.right - b.left + 8) * static_cast<size_t>(b.bottom - b.top + 8));
  std::vector<unsigned char> bytes(largest);
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    unsigned long sum = 0;
    for (const RECT& b : boxes) {
      const size_t n = static_cast<size_t>(b.right - b.left + 8) * static_cast<size_t>(b.bottom - b.top + 8);
      std::memset(bytes.data(), run + 1, n);
      benchmark::ClobberMemory();
      for (size_t i = 0; i < n; i += 8) sum += bytes[i] + bytes[i + 1] + bytes[i + 2] + bytes[i + 3];
    }
    benchmark::DoNotOptimize(sum);
    best = std::min(best, Seconds(start));
  }
  return best;
}

std::vector<RECT> MaskBoxes(CVectorOverlay& overlay) {
  std::vector<RECT> boxes;
  for (int i = 0; i < overlay.GetElementCount(); ++i) {
    RECT r{};
    if (overlay.MakeRoiMask(nullptr, &r, kBoundary, i, 1.0, FALSE)) boxes.push_back(r);
  }
  return boxes;
}

void Masks(benchmark::State& state, CVectorOverlay* overlay) {
  const std::vector<RECT> boxes = MaskBoxes(*overlay);
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    DWORD* mask = nullptr;
    RECT r{};
    if (!overlay->MakeRoiMask(&mask, &r, kBoundary, -1, 1.0, FALSE)) state.SkipWithError("no mask");
    benchmark::DoNotOptimize(mask);
    std::free(mask);
    total += Seconds(start);
  }
  overlay->DropUse();
  state.counters["mask_ms"] = 1e3 * total / state.iterations();
  state.counters["ratio"] = (total / state.iterations()) / MemsetAndReadSeconds(boxes);
}

void HundredRegions(benchmark::State& state) {
  auto* overlay = new CVectorOverlay;
  for (int i = 0; i < 100; ++i) {
    const double x = 200 + (i % 10) * 380, y = 200 + (i / 10) * 380, s = 60 + (i * 37) % 120;
    const OverlayPoint box[] = {{x - s, y - s}, {x + s, y + s * 0.7}};
    const OverlayPoint ellipse[] = {{x, y}, {x + s, y + s * 0.2}, {x, y + s * 0.6}};
    const OverlayPoint poly[] = {{x - s, y}, {x, y - s}, {x + s, y + s * 0.3}, {x - s * 0.2, y + s}};
    switch (i % 4) {
      case 0: overlay->AddElement(kOverlayRectangle, 2, box); break;
      case 1: overlay->AddElement(kOverlayEllipse, 3, ellipse); break;
      case 2: overlay->AddElement(kOverlayClosedPolyLine, 4, poly); break;
      default: overlay->AddElement(kOverlayCircle, 2, box); break;
    }
  }
  Masks(state, overlay);
}

void EllipseOfRadius1000(benchmark::State& state) {
  auto* overlay = new CVectorOverlay;
  const OverlayPoint knots[] = {{2048, 2048}, {3048, 2048}, {2048, 3048}};
  overlay->AddElement(kOverlayEllipse, 3, knots);
  Masks(state, overlay);
}

// A rectangle that counts its rasterisations.
class CountedRectangle : public COverlayRectangle {
 public:
  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* x, int* y, const RECT& b) const override {
    ++drawn;
    return COverlayRectangle::RasterOutline(hdc, sx, sy, ox, oy, x, y, b);
  }
  mutable long drawn = 0;
};

void RepeatedUnionQuery(benchmark::State& state) {
  auto* overlay = new CVectorOverlay;
  auto* counted = new CountedRectangle;
  counted->SetType(kOverlayRectangle);
  const OverlayPoint corners[] = {{100, 100}, {900, 700}, {1000, 1000}, {3000, 3500}};
  counted->AddKnots(corners, 2);
  overlay->AttachElement(counted);
  overlay->AddElement(kOverlayRectangle, 2, corners + 2);
  RECT r{};
  overlay->MakeRoiMask(nullptr, &r, kBoundary, -1, 1.0, FALSE);
  const long before = counted->drawn;
  for (auto _ : state) {
    overlay->MakeRoiMask(nullptr, &r, kBoundary, -1, 1.0, FALSE);
    benchmark::DoNotOptimize(r);
  }
  state.counters["rasterised"] = static_cast<double>(counted->drawn - before);
  overlay->DropUse();
}

void DragAKnotOfA1000KnotPolygon(benchmark::State& state) {
  auto* overlay = new CVectorOverlay;
  overlay->SetViewMapping(RECT{0, 0, 2048, 2048}, RECT{0, 0, 2048, 2048}, 1.0, 1.0);
  std::vector<OverlayPoint> knots;
  for (int i = 0; i < 1000; ++i) {
    const double angle = 6.283185307179586 * i / 1000, radius = i % 2 ? 900 : 700;
    knots.push_back({1024 + radius * std::cos(angle), 1024 + radius * std::sin(angle)});
  }
  overlay->AddElement(kOverlayClosedPolyLine, 1000, knots.data());
  overlay->SetPixelSize(1e-6, 1e-6);
  overlay->SetElementMeasureMode(0, TRUE);
  overlay->SetDrawingMode(kOverlaySelect, FALSE);
  overlay->SetCurrentElement(0);
  const int x = static_cast<int>(knots[0].x), y = static_cast<int>(knots[0].y);
  overlay->OnButtonDown(x, y);
  int step = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    overlay->OnMouseDrag(x + step % 40, y + step % 30);
    total += Seconds(start);
    ++step;
  }
  overlay->OnButtonUp(x, y);
  state.counters["drag_ms"] = 1e3 * total / state.iterations();
  overlay->DropUse();
}

void FloodFillAmong50Elements(benchmark::State& state) {
  auto* overlay = new CVectorOverlay;
  for (int i = 0; i < 50; ++i) {
    const double x = 300 + (i % 10) * 380, y = 400 + (i / 10) * 760, s = 150;
    const OverlayPoint box[] = {{x - s, y - s}, {x + s, y + s}};
    overlay->AddElement(i % 2 ? kOverlayCircle : kOverlayRectangle, 2, box);
  }
  std::vector<BYTE> mask(4096u * 4096u, 0);
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // A click outside every element fills the space around them; the next clears it again.
    if (!overlay->FloodFillMask(mask.data(), 4096, 4096, 4096, 1.0, 255, 0, POINT{5, 5})) state.SkipWithError("fill");
    total += Seconds(start);
  }
  state.counters["fill_ms"] = 1e3 * total / state.iterations();
  overlay->DropUse();
}

void BoundaryFillOfAWideArea(benchmark::State& state) {
  constexpr int w = 4096, h = 4096;
  std::vector<BYTE> pixels(static_cast<size_t>(w) * h);
  double total = 0, memsetSeconds = 1e9;
  size_t peak = 0;
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), BYTE(1));
    for (int x = 0; x < w; ++x) pixels[x] = pixels[static_cast<size_t>(h - 1) * w + x] = 0;
    for (int y = 0; y < h; ++y) pixels[static_cast<size_t>(y) * w] = pixels[static_cast<size_t>(y) * w + w - 1] = 0;
    // Combs of walls, so that the fill winds through many runs.
    for (int x = 64; x < w - 64; x += 64)
      for (int y = (x / 64) % 2 ? 1 : 64; y < ((x / 64) % 2 ? h - 64 : h - 1); ++y) pixels[static_cast<size_t>(y) * w + x] = 0;
    const auto start = Clock::now();
    BoundaryFill(pixels.data(), w, h, 2, 2, 2, 0, &peak);
    total += Seconds(start);
    const auto m = Clock::now();
    std::memset(pixels.data(), 3, pixels.size());
    benchmark::ClobberMemory();
    memsetSeconds = std::min(memsetSeconds, Seconds(m));
  }
  state.counters["runs_per_pixel"] = static_cast<double>(peak) / (static_cast<double>(w) * h);
  state.counters["peak_runs"] = static_cast<double>(peak);
  state.counters["ratio"] = (total / state.iterations()) / memsetSeconds;
}

// 32 channels with their own levels, rebuilt after each change.
void RebuildThirtyTwoChannels(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  auto* tables = new CChannelLookupTables;
  tables->SetChannelCount(32);
  tables->SetTableMode(mode);
  tables->SetKnotCount(6);
  for (int c = 0; c < 32; ++c) {
    tables->SetContrast(c, 0.3 + 0.01 * c);
    tables->SetGamma(c, 0.5 + 0.05 * c);
    tables->SetKnot(c, 2, 90 + c, 40 + 3 * c);
  }
  BYTE t8[256], t12[4096];
  WORD t16[4096];
  double total = 0;
  int rounds = 0;
  for (auto _ : state) {
    tables->SetBrightness(-1, 0.4 + 0.001 * (rounds % 100));
    const auto start = Clock::now();
    tables->GetTable8(0, t8, 0);
    tables->GetTable12(0, t12, 0);
    tables->GetTable16(0, t16, 0);
    total += Seconds(start);
    ++rounds;
    benchmark::DoNotOptimize(t16[100]);
  }
  state.counters["rebuild_ms"] = total / rounds * 1e3;
  tables->DropUse();
}

void CachedTable16AgainstMemcpy(benchmark::State& state) {
  auto* tables = new CChannelLookupTables;
  tables->SetChannelCount(8);
  tables->SetContrast(-1, 0.7);
  WORD out[4096], source[4096] = {};
  tables->GetTable16(3, out, 0);
  const int n = 2000;
  double table = 0, copy = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
      tables->GetTable16(3, out, 0);
      benchmark::ClobberMemory();
    }
    table += Seconds(start);
    start = Clock::now();
    for (int i = 0; i < n; ++i) {
      source[i % 4096] = static_cast<WORD>(i);
      std::memcpy(out, source, sizeof out);
      benchmark::ClobberMemory();
    }
    copy += Seconds(start);
  }
  state.counters["ratio"] = table / copy;
  tables->DropUse();
}

void LookUp16BesideABrightnessWriter(benchmark::State& state) {
  auto* tables = new CChannelLookupTables;
  tables->SetChannelCount(2);
  const int samples = 1 << 16;
  auto pass = [&] {
    unsigned sum = 0;
    const auto start = Clock::now();
    for (int i = 0; i < samples; ++i) sum += tables->LookUp16(1, static_cast<unsigned>(i & 4095));
    benchmark::DoNotOptimize(sum);
    return Seconds(start) / samples * 1e9;
  };
  double alone = 0, beside = 0;
  int rounds = 0;
  for (auto _ : state) {
    alone += pass();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      for (int i = 0; !stop; ++i) tables->SetBrightness(-1, i % 2 ? 0.4 : 0.6);
    });
    beside += pass();
    stop = true;
    writer.join();
    ++rounds;
  }
  state.counters["ns_alone"] = alone / rounds;
  state.counters["ns_per_sample"] = beside / rounds;
  tables->DropUse();
}

BENCHMARK(HundredRegions)->Unit(benchmark::kMillisecond);
BENCHMARK(EllipseOfRadius1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RepeatedUnionQuery);
BENCHMARK(DragAKnotOfA1000KnotPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(FloodFillAmong50Elements)->Unit(benchmark::kMillisecond);
BENCHMARK(BoundaryFillOfAWideArea)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildThirtyTwoChannels)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(CachedTable16AgainstMemcpy);
BENCHMARK(LookUp16BesideABrightnessWriter)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
