// Height maps of a 1024 x 1024 x 200 12-bit stack in each of the six modes,
// against reading the same stack line by line through an image data accessor
// (what any height map must at least do). Each mode reports its time as a
// multiple of the read ("x_read"), the process's peak memory and how much the
// computation added to it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dataserver/display/HeightMapCalculator.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

constexpr int kSamples = 1024, kLines = 1024, kPlanes = 200;

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// A tilted surface: the peak of pixel (x, y) lies at plane (x + y) / 12 with
// half of it on the planes beside it and a little noise floor elsewhere.
CImageDataStore* Stack() {
  static CImageDataStore* store = [] {
    auto* s = new CImageDataStore;
    const int types[] = {kImageType12Bit};
    if (!s->Allocate(1, 1, kPlanes, kLines, kSamples, types, 0, nullptr)) return static_cast<CImageDataStore*>(nullptr);
    CImageDataAccessor accessor(s);
    for (int z = 0; z < kPlanes; ++z)
      for (int y = 0; y < kLines; ++y) {
        auto* line = static_cast<WORD*>(accessor.GetLine(0, 0, z, y, TRUE));
        for (int x = 0; x < kSamples; ++x) {
          const int d = std::abs(z - (x + y) / 12);
          line[x] = static_cast<WORD>(d == 0 ? 3800 : d == 1 ? 1900 : 40 + (x * 7 + y) % 23);
        }
      }
    return s;
  }();
  return store;
}

double g_readSeconds = 0;

void BM_ReadStackLineByLine(benchmark::State& state) {
  CImageDataStore* store = Stack();
  if (!store) return state.SkipWithError("no memory for the stack");
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CImageDataAccessor accessor(store);
    unsigned long long sum = 0;
    for (int y = 0; y < kLines; ++y)
      for (int z = kPlanes - 1; z >= 0; --z) {
        const auto* line = static_cast<const WORD*>(accessor.GetLine(0, 0, z, y, FALSE));
        for (int x = 0; x < kSamples; ++x) sum += line[x];
        accessor.Release();
      }
    benchmark::DoNotOptimize(sum);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_readSeconds = seconds / state.iterations();
  state.counters["s_per_stack"] = g_readSeconds;
  state.counters["peak_MiB"] = PeakMiB();
}

void BM_HeightMap(benchmark::State& state) {
  CImageDataStore* store = Stack();
  if (!store) return state.SkipWithError("no memory for the stack");
  auto* height = new CImageDataStore;
  const int types[] = {kImageType12Bit};
  height->Allocate(1, 1, 1, kLines, kSamples, types, 0, nullptr);
  CHeightMapCalculator calculator;
  calculator.m_mode = static_cast<HeightMode>(state.range(0));
  const double before = PeakMiB();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (calculator.Calculate(height, nullptr, store, 0, 0, 1.0, 0.2, 2, nullptr, nullptr) != 1)
      return state.SkipWithError("the computation failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  seconds /= state.iterations();
  state.counters["s_per_stack"] = seconds;
  if (g_readSeconds > 0) state.counters["x_read"] = seconds / g_readSeconds;
  state.counters["peak_MiB"] = PeakMiB();
  state.counters["added_MiB"] = PeakMiB() - before;
  height->Release();
}

}  // namespace

BENCHMARK(BM_ReadStackLineByLine)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_HeightMap)->DenseRange(0, 5)->ArgName("mode")->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK_MAIN();
