// The scan fill path of the image memory: one LockLine, copy and
// ReleaseBuffer per line through the image data bridge, while a second thread
// reads lines through its own accessor, against a plain memcpy of the same
// bytes into memory of the same size in the same run ("ratio" is memcpy time
// over fill time); and a time series grown one time point at a time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageMessages.h"

namespace {
constexpr int kLines = 64;
constexpr int kPlanes = 8;

// args: samples per line, data-type code, storage mode
void BM_ScanFillLine(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  const int code = static_cast<int>(state.range(1));
  const int mode = static_cast<int>(state.range(2));
  auto* store = new CImageDataStore;
  const int types[] = {code};
  if (!store->Allocate(1, 1, kPlanes, kLines, samples, types, mode, nullptr)) {
    state.SkipWithError("allocation failed");
    return;
  }
  CImageDataBridge* bridge = nullptr;
  CreateImageDataBridge(&bridge);
  bridge->SetStore(store);
  IImageBufferLock* lock = nullptr;
  bridge->QueryInterface(IID_PPV_ARGS(&lock));
  const size_t bytes = static_cast<size_t>(samples) * static_cast<size_t>(CImageGeometry::BytesPerSample(code));
  std::vector<BYTE> grab(bytes, 0x5A);

  std::atomic<bool> stop{false};
  std::atomic<long> reads{0};
  std::thread reader([&] {
    CImageDataAccessor accessor(store);
    int y = 0;
    while (!stop.load(std::memory_order_relaxed)) {
      if (accessor.GetLine(0, 0, y % kPlanes, y % kLines, FALSE)) reads.fetch_add(1, std::memory_order_relaxed);
      accessor.Release();
      ++y;
      std::this_thread::yield();
    }
  });

  using Clock = std::chrono::steady_clock;
  int y = 0;
  const Clock::time_point fillStart = Clock::now();
  for (auto _ : state) {
    LONG slot = -1;
    void* line = nullptr;
    lock->LockLine(0, 0, (y / kLines) % kPlanes, y % kLines, -1, &slot, &line);
    std::memcpy(line, grab.data(), bytes);
    lock->ReleaseBuffer(slot);
    ++y;
  }
  const double fillSeconds = std::chrono::duration<double>(Clock::now() - fillStart).count();
  // The peer: the same lines copied into plain memory of the store's size.
  std::vector<BYTE> plain(bytes * kLines * kPlanes);
  const Clock::time_point copyStart = Clock::now();
  for (int i = 0; i < y; ++i) {
    std::memcpy(plain.data() + static_cast<size_t>(i % (kLines * kPlanes)) * bytes, grab.data(), bytes);
    benchmark::ClobberMemory();
  }
  const double copySeconds = std::chrono::duration<double>(Clock::now() - copyStart).count();
  stop = true;
  reader.join();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["reader_lines"] = static_cast<double>(reads.load());
  state.counters["memcpy_ns"] = y > 0 ? copySeconds * 1e9 / y : 0.0;
  state.counters["ratio"] = fillSeconds > 0 ? copySeconds / fillSeconds : 0.0;
  lock->Release();
  store->Release();
}

void BM_PlainCopy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1) == 1 ? 1 : 2);
  std::vector<BYTE> grab(bytes, 0x5A), target(bytes * kLines * kPlanes);
  size_t y = 0;
  for (auto _ : state) {
    std::memcpy(target.data() + (y % (kLines * kPlanes)) * bytes, grab.data(), bytes);
    benchmark::ClobberMemory();
    ++y;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void FillArgs(benchmark::internal::Benchmark* b) {
  for (int samples : {512, 2048})
    for (int code : {1, 2})
      for (int mode : {0, 2}) b->Args({samples, code, mode});
}

void CopyArgs(benchmark::internal::Benchmark* b) {
  for (int samples : {512, 2048})
    for (int code : {1, 2}) b->Args({samples, code});
}

// Grows a 512 x 512 8-bit series to n time points one point at a time.
void BM_GrowTimeSeries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int types[] = {kImageType8Bit};
  for (auto _ : state) {
    auto* store = new CImageDataStore;
    store->Allocate(1, 1, 1, 512, 512, types, 0, nullptr);
    for (int t = 1; t < n; ++t) store->Extend(0, t, 0, 512, 512, types, 0, nullptr);
    state.PauseTiming();
    store->Release();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
}  // namespace

BENCHMARK(BM_ScanFillLine)->Apply(FillArgs)->ArgNames({"samples", "code", "mode"});
BENCHMARK(BM_PlainCopy)->Apply(CopyArgs)->ArgNames({"samples", "code"});
BENCHMARK(BM_GrowTimeSeries)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
