// The analysis jobs: one colocalisation record of a 1024 x 1024 two-channel
// 12-bit plane against a plain loop of the same sums (goal: within 2 times),
// the region means of 3 regions x 2 channels x 1000 time points in full
// and after moving one region, and the line means of a line scan of 1024
// samples x 100000 lines x 4 channels against a plain loop of the same sums
// (goal: within 2 times) with the time a stop takes (goal: 50 ms). Prints
// the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "dataserver/views/jobs/MeanOfLineJob.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "dataserver/views/jobs/SpectralRoiJob.h"

namespace {

// Times background analysis jobs with Google Benchmark and sets them against plain loops over the
// same samples. Each job benchmark builds its data before the timed loop, then starts a job and
// polls it through WaitFor until it ends. The big image stores are built once and shared, while
// the small region fixture is rebuilt on every call. RatioReporter gathers the times of all runs
// by name and prints the ratios after the last one. The goals are only printed: the exit code is 0
// whatever the ratios are.
constexpr int kSide = 1024;

CImageDataStore* MakePlane() {
  // Google Benchmark may call a benchmark function several times while it settles the iteration
  // count. The static store is filled on the first call only, and both colocalisation benchmarks
  // read that one plane.
  static CImageDataStore* store = [] {
    auto* s = new CImageDataStore;
    const int types[2] = {kImageType12Bit, kImageType12Bit};
    s->Allocate(2, 1, 1, kSide, kSide, types, kStorageMemory, nullptr);
    std::vector<WORD> line(kSide);
    for (int c = 0; c < 2; ++c)
      for (int y = 0; y < kSide; ++y) {
        // The mask wraps the pattern into 12 bits. With c = 0, x = 1000, y = 500 the sum is 7000 +
        // 6500 + 62 = 13562, and 13562 & 0x0FFF stores 1274.
        for (int x = 0; x < kSide; ++x) line[x] = static_cast<WORD>((x * (7 + c) + y * (13 - c) + x * y % 97) & 0x0FFF);
        s->WriteLine(c, 0, 0, y, kSide, kImageType12Bit, line.data());
      }
    s->SetVoxelSize(1e-7, 1e-7, 1e-7);
    return s;
  }();
  return store;
}

// Polls instead of joining, so an end is noticed at least one sleep step late at worst; that is
// small against runs of milliseconds. A job must already report itself as running when its start
// call returns, or the loop ends at once and nothing is measured.
template <class Job>
void WaitFor(Job* job) {
  while (job->IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void BM_ColocalisationRecord(benchmark::State& state) {
  CImageDataStore* store = MakePlane();
  auto* thread = new CColocalisationThread;
  for (auto _ : state) {
    thread->Calculate(store, nullptr, nullptr, nullptr, nullptr, 100, 100, -1, -1, 0, 1, 0, 0, nullptr);
    WaitFor(thread);
  }
  // Taken once after the loop, so handing over the result is not part of the measured time.
  ColocalisationResult result;
  thread->TakeResult(&result);
  benchmark::DoNotOptimize(result.table.data());
  thread->Release();
}

// The same sums as one plain loop over samples already read.
void BM_PlainColocalisationLoop(benchmark::State& state) {
  CImageDataStore* store = MakePlane();
  std::vector<WORD> a(kSide), b(kSide);
  for (auto _ : state) {
    double n = 0, sA = 0, sB = 0, sAA = 0, sBB = 0, sAB = 0;
    for (int y = 0; y < kSide; ++y) {
      store->ReadLine(0, 0, 0, y, kSide, kImageType12Bit, a.data());
      store->ReadLine(1, 0, 0, y, kSide, kImageType12Bit, b.data());
      for (int x = 0; x < kSide; ++x) {
        const int va = a[x] & 0x0FFF, vb = b[x] & 0x0FFF;
        // Keeps the pair only if both channels reach 100, the limit also passed to Calculate, and
        // neither lies in the top 16 codes. 4079 >> 4 is 254 and stays; 4080 to 4095 give 255 and
        // drop out.
        if (va < 100 || vb < 100 || va >> 4 == 255 || vb >> 4 == 255) continue;
        n += 1, sA += va, sB += vb, sAA += double(va) * va, sBB += double(vb) * vb, sAB += double(va) * vb;
      }
    }
    // Pearson's correlation coefficient from the running sums, worked out once per pass. Handing
    // it to DoNotOptimize keeps the compiler from dropping the loop.
    benchmark::DoNotOptimize((sAB - sA * sB / n) / std::sqrt((sAA - sA * sA / n) * (sBB - sB * sB / n)));
  }
}

// Owns its store and overlay and gives both up in the destructor. The benchmarks declare it before
// the job, and release the job first, so the data outlives its user.
struct RoiFixture {
  RoiFixture() {
    store = new CImageDataStore;
    const int types[2] = {kImageType8Bit, kImageType8Bit};
    store->Allocate(2, 1000, 1, 64, 64, types, kStorageMemory, nullptr);
    std::vector<BYTE> line(64);
    for (int c = 0; c < 2; ++c)
      for (int t = 0; t < 1000; ++t)
        for (int y = 0; y < 64; ++y) {
          // The cast wraps modulo 256: x = 63, y = 63, t = 999, c = 1 sums to 1126 and stores 102.
          for (int x = 0; x < 64; ++x) line[x] = static_cast<BYTE>(x + y + t + c);
          store->WriteLine(c, t, 0, y, 64, kImageType8Bit, line.data());
        }
    store->SetVoxelSize(1e-6, 1e-6, 1e-6);
    overlay = new CVectorOverlay;
    const OverlayPoint boxes[3][2] = {{{2, 2}, {20, 20}}, {{30, 5}, {60, 25}}, {{10, 35}, {40, 60}}};
    for (const auto& box : boxes) overlay->AddElement(kOverlayRectangle, box, 2);
  }
  ~RoiFixture() {
    overlay->DropUse();
    store->Release();
  }
  CImageDataStore* store;
  CVectorOverlay* overlay;
  CRenderParameters display;
};

void BM_MeanOfRoisFull(benchmark::State& state) {
  RoiFixture f;
  auto* job = new CMeanOfRoiJob;
  for (auto _ : state) {
    job->Start(f.store, f.overlay, &f.display, TRUE, FALSE, TRUE, 0, 0, nullptr);
    WaitFor(job);
  }
  job->Release();
}

void BM_MeanOfRoisOneMoved(benchmark::State& state) {
  RoiFixture f;
  auto* job = new CMeanOfRoiJob;
  // An untimed first run over all three regions, so that the loop measures only the update after a
  // move.
  job->Start(f.store, f.overlay, &f.display, TRUE, FALSE, TRUE, 0, 0, nullptr);
  WaitFor(job);
  double shift = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Flips between 0 and 1, so the region really changes place before every timed run.
    shift = shift > 0 ? 0 : 1;
    // Element 1 is the box from (30, 5) to (60, 25): centre (45, 15), size 30 x 20. Only the
    // centre's x moves, to 46 and back.
    f.overlay->SetElementCenterSize(1, 45 + shift, 15, 30, 20);
    state.ResumeTiming();
    job->Start(f.store, f.overlay, &f.display, FALSE, FALSE, TRUE, 0, 0, nullptr);
    WaitFor(job);
  }
  job->Release();
}

// A line scan of 1024 samples x 100000 lines x 4 channels, 8-bit.
constexpr int kLineSamples = 1024, kLineTimes = 100000, kLineChannels = 4;

CImageDataStore* MakeLineScan() {
  // Holds 4 x 100000 x 1024 bytes, about 390 MiB, hence one copy for all line benchmarks.
  static CImageDataStore* store = [] {
    auto* s = new CImageDataStore;
    const int types[kLineChannels] = {kImageType8Bit, kImageType8Bit, kImageType8Bit, kImageType8Bit};
    s->Allocate(kLineChannels, kLineTimes, 1, 1, kLineSamples, types, kStorageMemory, nullptr);
    std::vector<BYTE> line(kLineSamples);
    for (int c = 0; c < kLineChannels; ++c)
      for (int t = 0; t < kLineTimes; ++t) {
        for (int x = 0; x < kLineSamples; ++x) line[x] = static_cast<BYTE>((x * 5 + t * 3 + c * 41) & 0xFF);
        s->WriteLine(c, t, 0, 0, kLineSamples, kImageType8Bit, line.data());
      }
    s->SetVoxelSize(1e-7, 1e-7, 1e-7);
    return s;
  }();
  return store;
}

struct LineFixture {
  LineFixture() {
    store = MakeLineScan();
    overlay = new CVectorOverlay;
    const OverlayPoint box[2] = {{0, 0}, {kLineSamples, kLineTimes}};
    overlay->AddElement(kOverlayRectangle, 2, box);
    display.m_displayMode = CMeanOfLineJob::kSectionXT;
    // The plain loop repeats this window as the literals 40 and 200; change them together or the
    // two no longer do the same sums.
    for (int c = 0; c < kLineChannels; ++c) display.SetRangeFirst(c, 40), display.SetRangeLast(c, 200);
  }
  // Leaves the store alone, since MakeLineScan hands the same pointer to the next fixture.
  ~LineFixture() { overlay->DropUse(); }
  CImageDataStore* store;
  CVectorOverlay* overlay;
  CRenderParameters display;
};

void BM_MeanOfLineJob(benchmark::State& state) {
  LineFixture f;
  auto* job = new CMeanOfLineJob;
  for (auto _ : state) {
    job->Start(f.store, f.overlay, &f.display, &f, TRUE, FALSE, nullptr);
    WaitFor(job);
  }
  job->Release();
}

// The same sums as one plain loop: every line read, through the display
// table, counted inside the threshold window.
void BM_PlainMeanOfLineLoop(benchmark::State& state) {
  LineFixture f;
  CChannelLookupTables* lut = nullptr;
  f.store->GetLookupTables(&lut);
  std::vector<std::vector<BYTE>> tables(kLineChannels, std::vector<BYTE>(256));
  // Copied out before timing, one entry for each of the 256 sample values, so the loop pays for
  // the lookup alone.
  for (int c = 0; c < kLineChannels; ++c) lut->GetTable8(c, tables[c].data(), 0);
  lut->DropUse();
  std::vector<BYTE> line(kLineSamples);
  std::vector<double> means(kLineTimes);
  for (auto _ : state) {
    for (int c = 0; c < kLineChannels; ++c)
      for (int t = 0; t < kLineTimes; ++t) {
        f.store->ReadLine(c, t, 0, 0, kLineSamples, kImageType8Bit, line.data());
        // 32 bits are enough: at most 1024 samples of 200 add up to 204800.
        unsigned n = 0, sum = 0;
        for (int x = 0; x < kLineSamples; ++x) {
          const int d = tables[c][line[x]];
          if (d >= 40 && d <= 200) ++n, sum += d;
        }
        // A line with no sample in the window gives 0 instead of a division by zero. Each channel
        // overwrites the means of the one before.
        means[t] = n ? double(sum) / n : 0;
      }
    benchmark::DoNotOptimize(means.data());
  }
}

// From the stop request to the thread's end, while it measures.
void BM_MeanOfLineStop(benchmark::State& state) {
  LineFixture f;
  auto* job = new CMeanOfLineJob;
  double worst = 0;
  for (auto _ : state) {
    job->Start(f.store, f.overlay, &f.display, &f, TRUE, FALSE, nullptr);
    // Gives the job time to get into its measuring; the stop is timed only from the request on.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto asked = std::chrono::steady_clock::now();
    job->RequestStop();
    WaitFor(job);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    worst = std::max(worst, ms);
    // Manual time is given in seconds, and the registration must carry UseManualTime for it to
    // count.
    state.SetIterationTime(ms / 1000);
  }
  // The reported time is an average over the iterations, which can hide one slow stop.
  state.counters["worst_ms"] = worst;
  job->Release();
}

// Component spectra of a 512 x 512 x 32-channel lambda stack.
void BM_SpectralComponents(benchmark::State& state) {
  static CImageDataStore* stack = [] {
    auto* s = new CImageDataStore;
    std::vector<int> types(32, kImageType8Bit);
    s->Allocate(32, 1, 1, 512, 512, types.data(), kStorageMemory, nullptr);
    std::vector<BYTE> line(512);
    for (int c = 0; c < 32; ++c)
      for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x)
          line[x] = static_cast<BYTE>((40 + 30 * std::sin(c * 0.2 + x * 0.01) + 30 * std::cos(c * 0.3 + y * 0.013) +
                                       (x * y + c) % 7));
        s->WriteLine(c, 0, 0, y, 512, kImageType8Bit, line.data());
      }
    return s;
  }();
  auto* job = new CSpectralRoiJob;
  for (auto _ : state) {
    // The argument comes from DenseRange(2, 8, 2): 2, 4, 6 and 8.
    job->StartComponentExtraction(stack, nullptr, static_cast<int>(state.range(0)));
    WaitFor(job);
  }
  job->Release();
}

BENCHMARK(BM_SpectralComponents)->DenseRange(2, 8, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColocalisationRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainColocalisationLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeanOfRoisFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeanOfRoisOneMoved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeanOfLineJob)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainMeanOfLineLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeanOfLineStop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The time is in the unit the benchmark was registered with. All use milliseconds, so the
    // ratios are plain numbers and the stop time prints as ms.
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [this](const char* a, const char* b) {
      // A name that did not run, for example under a filter, reads as 0 from the map, and the
      // ratio prints as 0.00.
      return times_[b] > 0 ? times_[a] / times_[b] : 0.0;
    };
    std::printf("\nColocalisation record / plain loop: %.2f (goal: at most 2)\n",
                ratio("BM_ColocalisationRecord", "BM_PlainColocalisationLoop"));
    std::printf("Region means after moving one of three / in full: %.2f\n",
                ratio("BM_MeanOfRoisOneMoved", "BM_MeanOfRoisFull"));
    // Iterations(3) becomes part of the run's name, as UseManualTime does below. Changing a
    // registration means changing these keys too, or the line prints zero.
    std::printf("Mean-of-line job / plain loop: %.2f (goal: at most 2)\n",
                ratio("BM_MeanOfLineJob/iterations:3", "BM_PlainMeanOfLineLoop/iterations:3"));
    std::printf("Mean-of-line stop: %.1f ms (goal: within 50 ms)\n",
                times_["BM_MeanOfLineStop/iterations:5/manual_time"]);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
