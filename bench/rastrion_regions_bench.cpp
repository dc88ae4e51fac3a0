// Segment tables of noisy region masks: the table build (merges through an
// ordered structure) against a reference that scans every segment of every
// row for each merge, on the same mask; then the build alone on a noisy
// full frame, which must take milliseconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/setup/ScanRegionLineTable.h"

namespace {

// The fixed seed makes two calls with the same size return the same bytes, which is how
// TableBuild/192 and ReferenceScan come to work on one mask.
std::vector<uint8_t> Noise(int width, int height) {
  std::vector<uint8_t> bytes(RegionMaskBytes(width, height));
  std::mt19937 random(11);
  for (uint8_t& byte : bytes) byte = uint8_t(random());
  return bytes;
}

// The reference: every row its own entry, then the smallest mergeable gap
// found by a full scan for each merge.
int ReferenceBuild(const std::vector<uint8_t>& bytes, int width, int height) {
  // A segment is `gap` clear pixels followed by `run` set ones, read from the lowest bit of each
  // byte up. An 8-pixel row holding 0x26 has pixels 1, 2 and 5 set and gives {1,2}, {2,1}, {2,0}.
  struct Segment {
    int gap, run;
  };
  std::vector<std::vector<Segment>> rows(static_cast<size_t>(height));
  const size_t stride = RegionMaskRowBytes(width);
  int total = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bytes.data() + size_t(y) * stride;
    int cursor = 0, x = 0;
    while (x < width) {
      if (!((row[x / 8] >> (x % 8)) & 1)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && ((row[x / 8] >> (x % 8)) & 1)) ++x;
      rows[size_t(y)].push_back({start - cursor, x - start});
      cursor = x;
    }
    // Clear pixels at the end of a row become an entry with no run, so an empty row still counts
    // as one segment.
    if (cursor < width) rows[size_t(y)].push_back({width - cursor, 0});
    total += int(rows[size_t(y)].size());
  }
  auto merge = [](std::vector<Segment>& list, size_t k) {
    // Merging fills the gap with set pixels: joining {2,1} into {1,2} leaves {1,5}, and the row
    // keeps its width.
    list[k - 1].run += list[k].gap + list[k].run;
    list.erase(list.begin() + long(k));
  };
  // Rows are first cut to 100 segments each. A row of 192 pixels yields at most 97, so at kSide
  // only the limit on the total below can cause merges.
  for (auto& list : rows)
    while (list.size() > 100) {
      size_t best = 0;
      // The search starts at 1 because the first segment has no left neighbour to join; that also
      // frees 0 to mean that nothing was found. The strict comparison keeps the leftmost of equal
      // gaps.
      for (size_t k = 1; k < list.size(); ++k)
        if (list[k].gap > 0 && list[k].run > 0 && (best == 0 || list[k].gap < list[best].gap)) best = k;
      if (best == 0) return -1;
      merge(list, best);
      --total;
    }
  while (total > 8192) {
    size_t bestRow = 0, best = 0;
    int bestGap = 0;
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t k = 1; k < rows[r].size(); ++k)
        if (rows[r][k].gap > 0 && rows[r][k].run > 0 && (best == 0 || rows[r][k].gap < bestGap)) {
          bestRow = r;
          best = k;
          bestGap = rows[r][k].gap;
        }
    if (best == 0) return -1;
    merge(rows[bestRow], best);
    --total;
  }
  return total;
}

constexpr int kSide = 192;

void TableBuild(benchmark::State& state) {
  const int side = int(state.range(0));
  const std::vector<uint8_t> bytes = Noise(side, side);
  CScanRegionLineTable table;
  table.Set(bytes.data(), bytes.size(), 0, 0, side, side, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(table.Build(side));
}
BENCHMARK(TableBuild)->Arg(kSide)->Arg(2048)->Unit(benchmark::kMillisecond);

void ReferenceScan(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Noise(kSide, kSide);
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceBuild(bytes, kSide, kSide));
}
BENCHMARK(ReferenceScan)->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The full name is matched here so that the 2048 run cannot replace the 192 one. The
      // reference is matched by prefix because its fixed iteration count is appended to its name.
      // Both are registered in milliseconds, so the quotient needs no conversion.
      if (run.benchmark_name() == "TableBuild/" + std::to_string(kSide)) table_ = run.GetAdjustedRealTime();
      if (run.benchmark_name().rfind("ReferenceScan", 0) == 0) reference_ = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A time stays 0 when a filter leaves its benchmark out, and then no ratio is printed.
    if (table_ > 0 && reference_ > 0)
      std::printf("reference / table build at %dx%d: %.1f\n", kSide, kSide, reference_ / table_);
  }

 private:
  double table_ = 0, reference_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
