// The vector mathematics object's array paths on 4 M floats against memcpy
// of the same bytes (the ratio is the figure to watch, goal within 2x), and
// a 2048 x 2048 plane read through the recording double with its per-line
// overhead beside a plain conversion of the same samples.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "automation/testing/FakeRecordingDocument.h"
#include "vectormath/core/Voxcalc.h"

namespace {

constexpr LONG kCount = 4 * 1024 * 1024;

double Seconds(const std::function<void()>& run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

IVoxcalc* MakeVoxcalc() {
  IVoxcalc* voxcalc = nullptr;
  CVoxcalc::CreateInstance(nullptr, IID_IVoxcalc, reinterpret_cast<void**>(&voxcalc));
  return voxcalc;
}

struct Arrays {
  std::vector<float> a, b, out;
  std::vector<BYTE> mask;
  std::vector<LONG> bins;
  Arrays() : a(kCount), b(kCount), out(kCount), mask(kCount), bins(256) {
    for (LONG i = 0; i < kCount; ++i) {
      a[i] = static_cast<float>(i % 4096);
      b[i] = static_cast<float>((i * 7) % 13);
      mask[i] = (i % 3) != 0;
    }
  }
};

// Runs the path and a memcpy of the same float bytes in turn.
void AgainstCopy(benchmark::State& state, const std::function<void(IVoxcalc*, Arrays&)>& path) {
  IVoxcalc* voxcalc = MakeVoxcalc();
  Arrays arrays;
  std::vector<float> copy(kCount);
  double measured = 0, copied = 0;
  for (auto _ : state) {
    measured += Seconds([&] { path(voxcalc, arrays); });
    copied += Seconds([&] {
      std::memcpy(copy.data(), arrays.a.data(), sizeof(float) * kCount);
      benchmark::DoNotOptimize(copy.data());
    });
    benchmark::DoNotOptimize(arrays.out.data());
  }
  state.counters["path_ms"] = measured * 1e3 / state.iterations();
  state.counters["memcpy_ms"] = copied * 1e3 / state.iterations();
  state.counters["ratio"] = measured / copied;
  voxcalc->Release();
}

void BM_Add(benchmark::State& state) {
  AgainstCopy(state, [](IVoxcalc* v, Arrays& x) { v->Add(kCount, x.a.data(), x.b.data(), x.out.data()); });
}
void BM_MaskedDivide(benchmark::State& state) {
  AgainstCopy(state, [](IVoxcalc* v, Arrays& x) {
    v->MaskedDivide(kCount, x.a.data(), x.b.data(), x.mask.data(), x.out.data());
  });
}
void BM_CalculateAverage(benchmark::State& state) {
  AgainstCopy(state, [](IVoxcalc* v, Arrays& x) {
    float average = 0;
    v->CalculateAverage(kCount, x.a.data(), x.mask.data(), &average);
    benchmark::DoNotOptimize(average);
  });
}
void BM_CalculateHistogram(benchmark::State& state) {
  AgainstCopy(state, [](IVoxcalc* v, Arrays& x) {
    v->CalculateHistogram(kCount, x.a.data(), x.mask.data(), 0, 4096, 256, x.bins.data());
  });
}

void BM_ReadImagePlaneXY(benchmark::State& state) {
  constexpr LONG kSide = 2048;
  IVoxcalc* voxcalc = MakeVoxcalc();
  FakeRecordingDocument doc(kSide, kSide, 1, 1, {2});
  doc.Fill(0, [](LONG, LONG, LONG line, LONG x) { return (line + x) % 4096; });
  std::vector<float> plane(static_cast<size_t>(kSide) * kSide);
  std::vector<USHORT> words(plane.size(), 17);
  double read = 0, converted = 0;
  for (auto _ : state) {
    read += Seconds([&] { voxcalc->ReadImagePlaneXY(&doc, 0, 0, 0, static_cast<LONG>(plane.size()), plane.data()); });
    converted += Seconds([&] {
      for (size_t i = 0; i < words.size(); ++i) plane[i] = words[i];
      benchmark::DoNotOptimize(plane.data());
    });
  }
  state.counters["plane_ms"] = read * 1e3 / state.iterations();
  state.counters["conversion_ms"] = converted * 1e3 / state.iterations();
  // What each line costs beyond converting its samples (the double's line
  // delivery included).
  state.counters["per_line_us"] = (read - converted) * 1e6 / state.iterations() / kSide;
  voxcalc->Release();
}

}  // namespace

BENCHMARK(BM_Add)->Iterations(20);
BENCHMARK(BM_MaskedDivide)->Iterations(20);
BENCHMARK(BM_CalculateAverage)->Iterations(20);
BENCHMARK(BM_CalculateHistogram)->Iterations(20);
BENCHMARK(BM_ReadImagePlaneXY)->Iterations(5);
BENCHMARK_MAIN();
