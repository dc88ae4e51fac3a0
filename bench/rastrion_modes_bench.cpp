// The mean-of-regions job on a frame series of two tracks of two channels
// (512 samples per line, 8 bits) with 1, 10 and 100 regions, beside memcpy
// of the same grab line. Each loop hands the job one grab line and copies
// the line alternately; "ratio" is memcpy's time over the job's, "lines_per_s"
// the job's rate of grab lines and "x_scanner" that rate over the scanner's
// fastest line rate, 1 / (640 ns x samples) (goal: at least 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/MeanOfRoisJob.h"
#include "scan/parameters/ScanRoiList.h"
#include "scan/setup/ScanSetup.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSamples = 512, kLines = 512, kTracks = 2, kDetectors = 2;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// args: regions
void MeanOfRegions(benchmark::State& state) {
  const int regions = int(state.range(0));
  CScanSetup setup;
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanDimensionX(kSamples);
  set.SetScanDimensionY(kLines);
  set.SetScanDimensionT(1000);
  set.SetScanBitsPerSample(8);
  set.SetScanScanMode(eScanModeFrame);
  set.SetScanTimeSeries(1);
  set.SetScanUseScanRois(0);
  set.SetScanTrackMultiplexType(eMultiplexTypeFrame);
  set.SetTrackCount(kTracks, false);
  for (int t = 0; t < kTracks; ++t) {
    set.SetTrackAcquire(t, 1);
    set.SetDetectorCount(t, kDetectors, false);
    for (int d = 0; d < kDetectors; ++d) set.SetDetectorAcquire(t, d, 1);
  }
  std::mt19937 random(5);
  CScanRoiList* list = set.GetScanRoiList();
  for (int r = 0; r < regions; ++r) {
    const int width = 32 + int(random() % 200), height = 32 + int(random() % 200);
    const int left = int(random() % (kSamples - width)), top = int(random() % (kLines - height));
    std::vector<unsigned char> bits(size_t((width + 31) / 32) * 4 * height);
    for (auto& b : bits) b = static_cast<unsigned char>(random());
    list->GetOrCreate(r)->Set(bits.data(), bits.size(), left, top, width, height, 0, 0);
  }
  CMemoryScanDestination means;
  CMeanOfRoisJob job;
  if (!means.Allocate(5, kTracks * kDetectors, 1000, regions, 1, 1) || !job.SetDestinationImage(&means) ||
      !job.SetSetup(&setup) || !job.Start(TRUE)) {
    state.SkipWithError("the job does not start");
    return;
  }
  const size_t lineBytes = size_t(kSamples) * kDetectors;
  std::vector<unsigned char> line(lineBytes), copy(lineBytes);
  for (auto& b : line) b = static_cast<unsigned char>(random());
  double path = 0, peer = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!job.ProcessGrabBuffer(line.data(), int64_t(lineBytes), nullptr, 0)) {
      state.SkipWithError("a grab line failed");
      break;
    }
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(copy.data(), line.data(), lineBytes);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    path += Seconds(t0, t1);
    peer += Seconds(t1, t2);
  }
  job.Stop();
  const double n = double(state.iterations());
  state.counters["ratio"] = path > 0 ? peer / path : 0;
  const double rate = path > 0 ? n / path : 0;
  state.counters["lines_per_s"] = rate;
  state.counters["x_scanner"] = rate * 640e-9 * kSamples;
}
BENCHMARK(MeanOfRegions)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
