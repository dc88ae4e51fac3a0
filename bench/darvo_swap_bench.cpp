// Throughput of the mapped-view cache on a swap file far larger than the few
// views it keeps mapped (about five granules of 64 KB at a time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "dataserver/foundation/MappedViewCache.h"

namespace {

constexpr uint64_t kLine = 4096;  // bytes per request: one image line of 2048 16-bit samples

// Every line written once, in order, through recycled views.
void BM_SwapFileSequentialWrite(benchmark::State& state) {
  const uint64_t size = static_cast<uint64_t>(state.range(0)) << 20;
  CMappedViewCache cache;
  if (!cache.Create(size, "C:\\TEMP\\")) {
    state.SkipWithError("no swap file");
    return;
  }
  for (auto _ : state) {
    UINT hint = 0;
    for (uint64_t offset = 0; offset + kLine <= size; offset += kLine) {
      void* line = nullptr;
      hint = cache.MapRange(offset, kLine, TRUE, &line, hint);
      std::memset(line, static_cast<int>(offset >> 12), kLine);
      cache.ReleaseRange(hint, FALSE);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["views_mapped"] = cache.GetMappedViewCount();
}
BENCHMARK(BM_SwapFileSequentialWrite)->Arg(1024)->ArgName("MB")->Unit(benchmark::kMillisecond)->UseRealTime();

// Lines read at random places: every request needs a view of its own.
void BM_SwapFileRandomRead(benchmark::State& state) {
  const uint64_t size = static_cast<uint64_t>(state.range(0)) << 20;
  CMappedViewCache cache;
  if (!cache.Create(size, "C:\\TEMP\\")) {
    state.SkipWithError("no swap file");
    return;
  }
  std::mt19937_64 random(7);
  uint64_t sum = 0;
  for (auto _ : state) {
    uint64_t offset = (random() % (size / kLine)) * kLine;
    const unsigned char* line = nullptr;
    UINT view = cache.MapRange(offset, kLine, FALSE, reinterpret_cast<void**>(const_cast<unsigned char**>(&line)), 0);
    sum += line[0] + line[kLine - 1];
    cache.ReleaseRange(view, FALSE);
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine));
}
BENCHMARK(BM_SwapFileRandomRead)->Arg(1024)->ArgName("MB");

}  // namespace

int main(int argc, char** argv) {
  // A program folder of its own, so drive C (the swap file's) is a scratch folder.
  std::string home = (std::filesystem::temp_directory_path() / "yrel-swap-bench").string();
  std::filesystem::create_directories(home);
  setenv("YREL_HOME", home.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
