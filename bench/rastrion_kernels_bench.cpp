// The acquisition job's per-line kernels beside memcpy of the same line:
// raw sample unpacking (plain, oversampled, interleaved pairs, 16-bit to
// 12-bit), the five ratio kernels and the frame average. Each loop times the
// kernel and memcpy alternately; "ratio" is memcpy's time over the kernel's
// (1 would be memcpy speed), "lines_per_s" the kernel's line rate and
// "x_scanner" that rate over the scanner's fastest line rate, 1 / (640 ns x
// samples).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "scan/jobs/LineKernels.h"
#include "scan/jobs/RatioKernels.h"
#include "scan/jobs/RawSampleUnpack.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

template <class Kernel>
void Measure(benchmark::State& state, int samples, size_t lineBytes, Kernel kernel) {
  std::vector<unsigned char> from(lineBytes, 0x21), to(lineBytes);
  double path = 0, peer = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    kernel();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), lineBytes);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    path += Seconds(t0, t1);
    peer += Seconds(t1, t2);
  }
  const double n = double(state.iterations());
  state.counters["ratio"] = path > 0 ? peer / path : 0;
  const double rate = path > 0 ? n / path : 0;
  state.counters["lines_per_s"] = rate;
  state.counters["x_scanner"] = rate * 640e-9 * samples;
}

// args: samples, mode (8, 12, 16), samples per pixel, interleaved
void Unpack(benchmark::State& state) {
  const int samples = int(state.range(0)), mode = int(state.range(1)), n = int(state.range(2));
  const bool pair = state.range(3) != 0;
  const size_t in = size_t(samples) * (n > 1 ? n : 1) * (pair ? 2 : 1) * (mode == 8 ? 1 : 2);
  std::vector<unsigned char> raw(in);
  std::mt19937 random(2);
  for (auto& b : raw) b = static_cast<unsigned char>(random() & (mode == 16 ? 0xFF : 0x0F));
  std::vector<unsigned char> a(size_t(samples) * 2), b(size_t(samples) * 2);
  Measure(state, samples, size_t(samples) * (mode == 8 ? 1 : 2),
          [&] { UnpackDetectorLine(a.data(), b.data(), raw.data(), samples, pair, n, mode); });
}
BENCHMARK(Unpack)->ArgsProduct({{512, 2048}, {8, 12, 16}, {1, 4}, {0, 1}});

// args: samples, kernel, bits
void Ratio(benchmark::State& state) {
  const int samples = int(state.range(0)), kernel = int(state.range(1)), bits = int(state.range(2));
  const size_t bytes = size_t(samples) * (bits == 8 ? 1 : 2);
  std::vector<unsigned char> s1(bytes), s2(bytes), out(bytes);
  std::mt19937 random(3);
  for (size_t i = 0; i < bytes; ++i) {
    s1[i] = static_cast<unsigned char>(random() & (bits == 8 ? 0xFF : ((i & 1) ? 0x0F : 0xFF)));
    s2[i] = static_cast<unsigned char>(random() & (bits == 8 ? 0xFF : ((i & 1) ? 0x0F : 0xFF)));
  }
  Measure(state, samples, bytes, [&] {
    ComputeRatioLine(out.data(), s1.data(), s2.data(), samples, 2, 1.5, 100, 10, 4, 7, kernel, bits);
  });
}
BENCHMARK(Ratio)->ArgsProduct({{512, 2048}, {0, 1, 2, 3, 4}, {8, 12}});

// args: samples, bits: the running frame mean of the fourth frame
void Average(benchmark::State& state) {
  const int samples = int(state.range(0)), bits = int(state.range(1));
  const size_t bytes = size_t(samples) * (bits == 8 ? 1 : 2);
  std::vector<unsigned char> in(bytes, 0x11), out(bytes);
  std::vector<uint32_t> sums(size_t(samples), 3 * 0x11);
  Measure(state, samples, bytes,
          [&] { AccumulateLine(out.data(), in.data(), sums.data(), samples, 4, bits == 8 ? 1 : 2, 4); });
}
BENCHMARK(Average)->ArgsProduct({{512, 2048}, {8, 12}});

}  // namespace

BENCHMARK_MAIN();
