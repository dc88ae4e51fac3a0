// The scan destinations' line paths, each timed beside its plain peer in the
// same loop: a line fill through the cursor into a data server image (with a
// reader thread locking lines of the same image) against memcpy, unmixing
// against a plain matrix-vector loop, the masked region sums against a
// branching loop, and the histogram and interpolation passes against memcpy.
// The "ratio" counter is the peer's time over the path's time (above 1: the
// path is faster).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/ImageDataBridge.h"
#include "scan/destinations/DestinationImageBinding.h"
#include "scan/destinations/DestinationLineCursor.h"
#include "scan/destinations/HistogramScanDestination.h"
#include "scan/destinations/LineInterpolator.h"
#include "scan/destinations/LinearUnmixing.h"
#include "scan/destinations/RoiMeanAccumulator.h"

namespace {
using Clock = std::chrono::steady_clock;
// Lines per plane, shared by the image store, the histogram and the interpolation tables below.
constexpr int kLines = 64;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Both times are sums in seconds over the whole run, so they are divided by the iteration count
// here. With 1000 iterations, a path of 2 ms and a peer of 1 ms, path_ns is 2000, peer_ns 1000 and
// the ratio 0.5. A zero time or count gives 0 instead of a division by zero.
void Report(benchmark::State& state, double path, double peer, double itemsPerIteration) {
  const double n = double(state.iterations());
  state.counters["path_ns"] = n > 0 ? path / n * 1e9 : 0;
  state.counters["peer_ns"] = n > 0 ? peer / n * 1e9 : 0;
  state.counters["ratio"] = path > 0 ? peer / path : 0;
  state.counters["items_per_s"] = path > 0 ? n * itemsPerIteration / path : 0;
}

// args: samples, bits (8/12), storage mode (0 memory, 2 swapped)
void CursorFill(benchmark::State& state) {
  const int samples = int(state.range(0)), bits = int(state.range(1)), mode = int(state.range(2));
  // A 12-bit sample takes a whole two-byte word, hence the doubled line size further down.
  const int code = bits == 8 ? 1 : 2;
  auto* store = new CImageDataStore;
  const int types[] = {code};
  if (!store->Allocate(1, 1, 4, kLines, samples, types, mode, nullptr)) {
    state.SkipWithError("allocation failed");
    return;
  }
  CImageDataBridge* bridge = nullptr;
  CreateImageDataBridge(&bridge);
  bridge->SetStore(store);
  IUnknown* image = nullptr;
  bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image));
  IImageBufferLock* direct = nullptr;
  bridge->QueryInterface(IID_PPV_ARGS(&direct));
  CDestinationImageBinding binding;
  binding.Bind(image);
  // Declared after the binding it points to, so it is destroyed before it.
  CDestinationLineCursor cursor(&binding);
  const size_t bytes = size_t(samples) * (bits == 8 ? 1 : 2);
  // The peer's memory is as large as the image's four planes, so both copies walk the same number
  // of distinct bytes instead of the peer reusing one cached line.
  std::vector<BYTE> grab(bytes, 0x5A), memory(bytes * kLines * 4);
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    CImageDataAccessor accessor(store);
    int y = 0;
    while (!stop.load(std::memory_order_relaxed)) {
      // Both indexes come from one counter and 4 divides 64, so the reader goes round the same 64
      // pairs: y = 5 and y = 69 both give 1 and 5.
      accessor.GetLine(0, 0, y % 4, y % kLines, FALSE);
      accessor.Release();
      ++y;
      std::this_thread::yield();
    }
  });
  double path = 0, peer = 0, bare = 0;
  int y = 0;
  for (auto _ : state) {
    const int plane = (y / kLines) % 4, line = y % kLines;
    const auto t0 = Clock::now();
    void* target = cursor.LockLine(0, 0, plane, line, TRUE);
    // A failed lock skips the copy, yet the iteration is still timed and counted.
    if (target) std::memcpy(target, grab.data(), bytes);
    cursor.ReleaseLine();
    const auto t1 = Clock::now();
    std::memcpy(memory.data() + size_t(plane * kLines + line) * bytes, grab.data(), bytes);
    // Nothing reads this memory afterwards; the barrier keeps the compiler from dropping the copy.
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    // The bridge alone, to tell the cursor's share from the image's.
    LONG slot = -1;
    void* raw = nullptr;
    // The slot filled in by the lock is what the release takes, so the release runs only after a
    // successful lock.
    if (SUCCEEDED(direct->LockLine(0, 0, plane, line, -1, &slot, &raw))) {
      std::memcpy(raw, grab.data(), bytes);
      direct->ReleaseBuffer(slot);
    }
    const auto t3 = Clock::now();
    path += Seconds(t0, t1);
    peer += Seconds(t1, t2);
    bare += Seconds(t2, t3);
    ++y;
  }
  // The reader works on the store through its accessor, so it must have ended before the
  // references below are given up. A thread still joinable at its destructor would also end the
  // program.
  stop = true;
  reader.join();
  Report(state, path, peer, samples);
  state.counters["bridge_ns"] = state.iterations() ? bare / double(state.iterations()) * 1e9 : 0;
  direct->Release();
  binding.Unbind();
  image->Release();
  store->Release();
}
BENCHMARK(CursorFill)->ArgsProduct({{512, 2048}, {8, 12}, {0, 2}});

// Gaussian spectra: 4 components over 8 channels.
void Spectra(CDoubleMatrix& r) {
  r.SetSize(4, 8);
  // Row j peaks at channel 1 + 1.8 j, that is at 1, 2.8, 4.6 and 6.4. One channel off the peak the
  // value is still exp(-0.25), about 0.78, so neighbouring components overlap.
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 8; ++k) r.Row(j)[k] = std::exp(-(k - 1.0 - j * 1.8) * (k - 1.0 - j * 1.8) / 4.0);
}

// arg: 0 clean data (one channel mask), 1 noisy data (many masks, misses)
void Unmix(benchmark::State& state) {
  const bool noisy = state.range(0) != 0;
  constexpr int kSamples = 512;
  CDoubleMatrix r;
  Spectra(r);
  CLinearUnmixing unmixing;
  unmixing.Initialize(r);
  CDoubleMatrix u;
  // The peer uses this one matrix, made for all eight channels, whatever the sample values are.
  CLinearUnmixing::ComputeUnmixingMatrix(u, r, 0xFF);
  // The fixed seed gives the same samples on every run, so timings can be compared.
  std::mt19937 random(5);
  std::vector<std::vector<BYTE>> in(8, std::vector<BYTE>(kSamples)), out(4, std::vector<BYTE>(kSamples)),
      plain(4, std::vector<BYTE>(kSamples));
  // Clean samples lie in 1 to 250. In noisy data about a third are 0 or 255 instead, the two ends
  // of the byte range, half of them each.
  for (auto& line : in)
    for (auto& v : line) v = BYTE(noisy ? (random() % 3 == 0 ? (random() % 2) * 255 : 1 + random() % 250) : 1 + random() % 250);
  std::vector<const void*> inputs;
  std::vector<void*> outputs;
  for (auto& l : in) inputs.push_back(l.data());
  for (auto& l : out) outputs.push_back(l.data());
  double path = 0, peer = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    unmixing.UnmixLine(outputs.data(), 4, inputs.data(), 8, 8, kSamples);
    const auto t1 = Clock::now();
    for (int i = 0; i < kSamples; ++i)
      for (int o = 0; o < 4; ++o) {
        double sum = 0;
        for (int k = 0; k < 8; ++k) sum += u.Row(o)[k] * in[k][i];
        // Fractions are cut off and both ends clamped: 253.9 becomes 253, 254.3 becomes 255, and
        // 0.7 or a negative sum becomes 0.
        plain[o][i] = BYTE(sum > 254 ? 255 : sum >= 1 ? sum : 0);
      }
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    path += Seconds(t0, t1);
    peer += Seconds(t1, t2);
  }
  Report(state, path, peer, kSamples);
}
BENCHMARK(Unmix)->Arg(0)->Arg(1);

// args: samples, regions, bits
void MaskedSums(benchmark::State& state) {
  const int samples = int(state.range(0)), regions = int(state.range(1)), bits = int(state.range(2));
  std::mt19937 random(9);
  // Each region has its own mask row per line: 16 lines of rows.
  constexpr int kRows = 16;
  // A mask row is one bit per sample, rounded up to whole 32-bit words: 512 samples take 64 bytes,
  // 33 would take 8.
  std::vector<std::vector<BYTE>> masks(size_t(regions) * kRows, std::vector<BYTE>(size_t((samples + 31) / 32 * 4)));
  for (auto& m : masks)
    for (auto& b : m) b = BYTE(random());
  std::vector<BYTE> eight(samples);
  std::vector<WORD> twelve(samples);
  for (int i = 0; i < samples; ++i) {
    eight[i] = BYTE(random());
    twelve[i] = WORD(random() & 0xFFF);
  }
  double path = 0, peer = 0;
  // The path adds its sums and counts and the peer subtracts its own. Unsigned wrap-around does no
  // harm, so equal results bring this back to 0 after each iteration.
  DWORD checksum = 0;
  int row = 0;
  for (auto _ : state) {
    // Moving to another row each time changes the bit pattern the branches meet. Region 3 with row
    // 5 reads mask 3 * 16 + 5 = 53.
    row = (row + 1) % kRows;
    const auto t0 = Clock::now();
    for (int region = 0; region < regions; ++region) {
      const auto& m = masks[size_t(region) * kRows + row];
      DWORD sum = 0, count = 0;
      if (bits == 8)
        CRoiMeanAccumulator::SumMaskedLine8(sum, count, eight.data(), m.data(), samples);
      else
        CRoiMeanAccumulator::SumMaskedLine12(sum, count, twelve.data(), m.data(), samples);
      checksum += sum + count;
    }
    const auto t1 = Clock::now();
    for (int region = 0; region < regions; ++region) {
      const auto& m = masks[size_t(region) * kRows + row];
      DWORD sum = 0, count = 0;
      // Sample k is bit k & 7 of byte k >> 3, lowest bit first: sample 10 is bit 2 of byte 1.
      for (int k = 0; k < samples; ++k)
        if (m[k >> 3] & (1 << (k & 7))) {
          sum += bits == 8 ? eight[k] : twelve[k];
          ++count;
        }
      checksum -= sum + count;
    }
    benchmark::DoNotOptimize(checksum);
    const auto t2 = Clock::now();
    path += Seconds(t0, t1);
    peer += Seconds(t1, t2);
  }
  if (checksum != 0) state.SkipWithError("the table sums differ from the loop");
  Report(state, path, peer, double(samples) * regions);
}
BENCHMARK(MaskedSums)->ArgsProduct({{512, 2048}, {1, 10, 100}, {8, 12}});

// args: samples, bits; histogram release and interpolation against memcpy
void HistogramAndInterpolation(benchmark::State& state) {
  const int samples = int(state.range(0)), bits = int(state.range(1));
  const size_t bytes = size_t(samples) * (bits == 8 ? 1 : 2);
  CHistogramScanDestination histogram;
  histogram.Allocate(bits == 8 ? 1 : 2, 1, 1, 1, kLines, samples);
  CLineInterpolator interpolator;
  interpolator.BuildTables(kLines, 2);
  std::vector<BYTE> line(bytes, 0x21), copy(bytes), out(bytes);
  // Two source lines are pushed before the loop, so the timed part holds the interpolation without
  // the cost of pushing.
  interpolator.PushSourceLine(line.data(), int(bytes));
  interpolator.PushSourceLine(line.data(), int(bytes));
  double hist = 0, interp = 0, peer = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // The histogram's time covers the whole trip of lock, fill and release, so it includes a
    // memcpy of the line.
    DestinationHandle h = 0;
    void* scratch = histogram.LockLine(&h, 0, 0, 0, 0, TRUE);
    std::memcpy(scratch, line.data(), bytes);
    histogram.ReleaseLine(h, 0);
    const auto t1 = Clock::now();
    interpolator.InterpolateLine(out.data(), 1, int(bytes), bits);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    std::memcpy(copy.data(), line.data(), bytes);
    benchmark::ClobberMemory();
    const auto t3 = Clock::now();
    hist += Seconds(t0, t1);
    interp += Seconds(t1, t2);
    peer += Seconds(t2, t3);
  }
  const double n = double(state.iterations());
  // These are rates, not times as in Report: a higher figure is faster, and each path is compared
  // with the memcpy rate by hand.
  state.counters["histogram_samples_per_s"] = hist > 0 ? n * samples / hist : 0;
  state.counters["interpolate_samples_per_s"] = interp > 0 ? n * samples / interp : 0;
  state.counters["memcpy_samples_per_s"] = peer > 0 ? n * samples / peer : 0;
}
BENCHMARK(HistogramAndInterpolation)->ArgsProduct({{512, 2048}, {8, 12}});

}  // namespace

BENCHMARK_MAIN();
