// Region masks of a user's regions at 2048 x 2048: the overlay's scan-line
// mask against filling the same element's bounding box bit by bit (the least
// any mask of that box costs). "ratio" is mask time over box-fill time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/overlay/VectorOverlay.h"
#include "interfaces/dataserver/RegionMask.h"

namespace {

const RECT kImage{0, 0, 2048, 2048};

double BoxFillSeconds(const RECT& box) {
  const size_t words = RegionMaskRowWords(box.right - box.left);
  const auto start = std::chrono::steady_clock::now();
  constexpr int kRuns = 20;
  for (int run = 0; run < kRuns; ++run) {
    auto* bits = static_cast<DWORD*>(std::calloc(words * (box.bottom - box.top), sizeof(DWORD)));
    for (long y = box.top; y < box.bottom; ++y) {
      DWORD* row = bits + (y - box.top) * words;
      for (long x = box.left; x < box.right; ++x) row[(x - box.left) / 32] |= 1u << ((x - box.left) % 32);
    }
    benchmark::DoNotOptimize(bits);
    std::free(bits);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void Mask(benchmark::State& state, int type, std::vector<OverlayPoint> knots) {
  CVectorOverlay* overlay = new CVectorOverlay;
  overlay->AddElement(type, knots.data(), static_cast<int>(knots.size()));
  RECT box{};
  overlay->MakeRoiMask(nullptr, &box, kImage, 0, 1.0, TRUE);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    DWORD* mask = nullptr;
    RECT r{};
    if (!overlay->MakeRoiMask(&mask, &r, kImage, 0, 1.0, TRUE)) state.SkipWithError("no mask");
    benchmark::DoNotOptimize(mask);
    std::free(mask);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  overlay->DropUse();
  state.counters["mask_ms"] = 1e3 * total / state.iterations();
  state.counters["ratio"] = (total / state.iterations()) / BoxFillSeconds(box);
}

void EllipseOfRadius1000(benchmark::State& state) { Mask(state, kOverlayCircle, {{1024, 1024}, {2024, 1024}}); }
void WholeImageRectangle(benchmark::State& state) { Mask(state, kOverlayRectangle, {{0, 0}, {2047, 2047}}); }
void StarPolygon(benchmark::State& state) {
  std::vector<OverlayPoint> star;
  for (int i = 0; i < 400; ++i) {
    const double angle = 6.283185307179586 * i / 400, radius = i % 2 ? 1000 : 300;
    star.push_back({1024 + radius * std::cos(angle), 1024 + radius * std::sin(angle)});
  }
  Mask(state, kOverlayClosedPolyLine, star);
}
void FarKnotsClippedToTheImage(benchmark::State& state) {
  Mask(state, kOverlayClosedPolyLine, {{-1e9, -1e9}, {1e9, -1e9}, {0, 1e9}});
}

BENCHMARK(EllipseOfRadius1000)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeImageRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK(StarPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(FarKnotsClippedToTheImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
