// AVI export and import of a 2048 x 2048 24-bit picture (one frame) and of
// a 100-frame 512 x 512 24-bit series, each timed beside its anchor in the
// same iteration: a plain write and read of the same bytes. "ratio" is the
// format's rate over the anchor's (the aim is at least 0.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

// Lets unique_ptr hand a store back through its own Release() instead of delete.
struct Release {
  void operator()(CImageDataStore* s) const { s->Release(); }
};
using StorePtr = std::unique_ptr<CImageDataStore, Release>;

// An empty TMPDIR counts as unset; otherwise the path would start at the root directory.
std::string FilePath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/avi_bench_" + name;
}

double Seconds(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The caller owns the returned store; BM_Avi puts it in a StorePtr at once.
CImageDataStore* Store(int side, int frames) {
  auto* store = new CImageDataStore;
  const int types[3] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  store->Allocate(3, frames, 1, side, side, types, -1, nullptr);
  std::vector<uint8_t> line(static_cast<size_t>(side));
  for (int c = 0; c < 3; ++c)
    for (int t = 0; t < frames; ++t)
      for (int y = 0; y < side; ++y) {
        // Blocks of 32 pixels step through 0, 60, 120 and 180, with a ramp of 0 to 6 on top, so
        // the largest value, 186, fits a byte. At x = 40, y = 0, c = 1, t = 0 the block gives 2 *
        // 60 and the ramp 5, so 125. Adding c and t shifts the blocks, so neighbouring channels
        // and frames differ.
        for (int x = 0; x < side; ++x) line[x] = static_cast<uint8_t>(((x / 32 + y / 32 + c + t) % 4) * 60 + x % 7);
        store->WriteLine(c, t, 0, y, side, kImageType8Bit, line.data());
      }
  return store;
}

void PlainWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The size of `into` on entry is the read limit; afterwards it is the number of bytes really read.
void PlainRead(const std::string& path, std::vector<uint8_t>& into) {
  FILE* f = std::fopen(path.c_str(), "rb");
  into.resize(std::fread(into.data(), 1, into.size(), f));
  std::fclose(f);
}

void BM_Avi(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0)), frames = side == 2048 ? 1 : 100;
  const bool write = state.range(1) == 1;
  StorePtr store(Store(side, frames));
  const std::string path = FilePath("movie.avi"), anchorPath = FilePath("anchor");
  CExportSettings settings;
  // Pixel bytes only, without the container's own: 12,582,912 for the single large frame and
  // 78,643,200 for the series.
  const size_t bytes = 3ull * side * side * frames;
  std::vector<uint8_t> plain(bytes, 7), buffer(bytes);
  CAviFile movie;
  // An import run needs both files in place before the timing starts.
  if (!write) {
    movie.WriteSeriesFile(path.c_str(), store.get(), &settings, nullptr);
    PlainWrite(anchorPath, plain);
  }
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    if (write) {
      if (movie.WriteSeriesFile(path.c_str(), store.get(), &settings, nullptr) != 1) state.SkipWithError("export failed");
    } else {
      // Allocating and releasing the store count as import time, since `back` goes out of scope
      // before the clock is read.
      StorePtr back(new CImageDataStore);
      if (CAviFile().ImportFile(back.get(), path.c_str(), nullptr) != 1) state.SkipWithError("import failed");
    }
    const double f = Seconds(a);
    a = std::chrono::steady_clock::now();
    if (write) PlainWrite(anchorPath, plain);
    else {
      // Restores the read limit in case the previous read came up short.
      buffer.resize(bytes);
      PlainRead(anchorPath, buffer);
    }
    anchor += Seconds(a);
    ours += f;
    // Only the format's time is reported as the iteration's; the anchor's enters the counters
    // alone.
    state.SetIterationTime(f);
  }
  state.counters["MB/s"] = static_cast<double>(bytes) * state.iterations() / ours / 1e6;
  state.counters["anchor MB/s"] = static_cast<double>(bytes) * state.iterations() / anchor / 1e6;
  // Both sides move the same bytes, so the rates' ratio is the times' inverse: 10 ms for the
  // anchor against 20 ms gives 0.5.
  state.counters["ratio"] = anchor / ours;
  std::remove(path.c_str());
  std::remove(anchorPath.c_str());
}

}  // namespace

BENCHMARK(BM_Avi)
    ->ArgNames({"side", "write"})
    ->ArgsProduct({{2048, 512}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
