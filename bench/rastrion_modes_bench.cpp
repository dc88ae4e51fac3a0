// Lines per second of the mean-of-regions job (1, 10 and 100 regions on
// 512-sample lines) and of the read-back resampling of 2048-sample lines,
// each timed beside a memcpy of the same line. "x_scanner" is the path's line
// rate over the scanner's fastest line rate, 1 / (640 ns x samples), the
// anchor of the grab path; the goals are 10 with 100 regions and 100 for the
// resampling. "ratio" is memcpy's time over the path's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/MeanOfRoisJob.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/parameters/ScanRoiList.h"
#include "scan/setup/ScanSetup.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

template <class Path>
void Measure(benchmark::State& state, int samples, size_t lineBytes, Path path) {
  std::vector<unsigned char> from(lineBytes, 0x21), to(lineBytes);
  double spent = 0, peer = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!path()) state.SkipWithError("the path failed");
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), lineBytes);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    spent += Seconds(t0, t1);
    peer += Seconds(t1, t2);
  }
  const double n = double(state.iterations());
  const double rate = spent > 0 ? n / spent : 0;
  state.counters["ratio"] = spent > 0 ? peer / spent : 0;
  state.counters["lines_per_s"] = rate;
  state.counters["x_scanner"] = rate * 640e-9 * samples;
}

// args: regions
void MeanOfRegions(benchmark::State& state) {
  const int regions = int(state.range(0)), samples = 512, lines = 512;
  CScanSetup setup;
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanDimensionX(samples);
  set.SetScanDimensionY(lines);
  set.SetScanDimensionT(1);
  set.SetScanBitsPerSample(8);
  set.SetScanScanMode(eScanModeFrame);
  set.SetScanTimeSeries(1);
  // Regions of 64 x 64 pixels spread over the frame, each a filled square.
  CScanRoiList* list = set.GetScanRoiList();
  const std::vector<unsigned char> bits(64 / 8 * 64, 0xFF);
  for (int r = 0; r < regions; ++r) {
    CRegionMask* mask = list->GetOrCreate(r);
    mask->Set(bits.data(), bits.size(), (r * 37) % (samples - 64), (r * 53) % (lines - 64), 64, 64, 0, 0);
  }
  CMemoryScanDestination means;
  CMeanOfRoisJob job;
  if (!means.Allocate(5, 1, 1, regions, 1, 1) || !job.SetDestinationImage(&means) || !job.SetSetup(&setup) ||
      !job.Start(TRUE)) {
    state.SkipWithError("the job did not start");
    return;
  }
  std::vector<unsigned char> line(samples);
  std::mt19937 random(3);
  for (auto& b : line) b = static_cast<unsigned char>(random());
  Measure(state, samples, line.size(), [&] { return job.ProcessGrabBuffer(line.data(), samples, nullptr, 0) != 0; });
  job.Stop();
}
BENCHMARK(MeanOfRegions)->Arg(1)->Arg(10)->Arg(100);

// A calibration whose path is a measured sine-speed sweep.
class SweepCalibration : public CReadBackCalibration {
 public:
  explicit SweepCalibration(int n) {
    std::vector<uint16_t> raw;
    for (int k = 0; k < n; ++k) {
      const double x = 1800.0 * std::sin(3.14159 * (double(k) / n - 0.5));
      raw.push_back(2048);
      raw.push_back(uint16_t(2048 + int(x)));
    }
    ConvertSamples(raw.data(), n, 1.0, 1.0);
  }
};

// args: bits
void Resampling(benchmark::State& state) {
  const int samples = 2048, bits = int(state.range(0));
  SweepCalibration calibration(samples);
  const size_t bytes = size_t(samples) * (bits == 8 ? 1 : 2);
  std::vector<unsigned char> in(bytes), out(bytes);
  std::mt19937 random(5);
  for (auto& b : in) b = static_cast<unsigned char>(random() & (bits == 8 ? 0xFF : 0x0F));
  Measure(state, samples, bytes,
          [&] { return calibration.Resample(out.data(), in.data(), FALSE, samples, bits) != 0; });
}
BENCHMARK(Resampling)->Arg(8)->Arg(12);

}  // namespace

BENCHMARK_MAIN();
