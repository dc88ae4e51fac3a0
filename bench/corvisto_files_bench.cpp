// Speed of the FCS data file: save and load of a plate document (positions x
// 10 repeats x 3 correlations, 500-point traces and histograms) in both
// forms beside their peers (fwrite/fread of the same bytes, snprintf/strtod
// of the same numbers), at three sizes to show the growth, and the cost of
// one auto-saved point as the file grows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRepeats = 10, kCorrelations = 3, kPoints = 500, kCurve = 200;

struct Release {
  void operator()(CFcsData* data) const { data->Release(); }
};
using Document = std::unique_ptr<CFcsData, Release>;

const std::string& Folder() {
  static const std::string folder = [] {
    const fs::path path = fs::temp_directory_path() / ("corvisto_bench_" + std::to_string(getpid()));
    fs::create_directories(path);
    return path.string();
  }();
  return folder;
}

// A document of the given positions, every curve filled.
Document Plate(int positions) {
  Document data(new CFcsData(&CFcsMeasureParameters::CreateForRun));
  data->AddDataSet(positions, 1, kRepeats, kCorrelations, 2);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  method.m_correlations.SetCount(kCorrelations);
  const LONG pairs[3][2] = {{1, 0}, {2, 0}, {1, 2}};
  for (int j = 0; j < kCorrelations; ++j) {
    method.m_correlations.GetRecord(j)->CorrelationChannelA = pairs[j][0];
    method.m_correlations.GetRecord(j)->CorrelationChannelB = pairs[j][1];
  }
  method.MeasureTask.Assign("Bench");
  method.AutoSaveDirectory.Assign(Folder().c_str());
  method.AutoSave = TRUE;
  data->SetMeasureParameters(0, &method);
  data->SetArraySizes(0, kCurve, kPoints, kPoints, kPoints);
  std::vector<double> values(kPoints), axis(kPoints), marks(kPoints, -1e150);
  for (int i = 0; i < kPoints; ++i) {
    values[i] = 10000 + (i * 37) % 1000;
    axis[i] = i * 0.002;
  }
  for (int p = 0; p < positions; ++p)
    for (int r = 0; r < kRepeats; ++r) {
      for (int c = 0; c < 2; ++c) {
        data->SetCountRate(0, p, 0, r, c, values.data(), axis.data(), marks.data(), kPoints);
        data->SetCountRateHistogram(0, p, 0, r, c, values.data(), axis.data(), kPoints);
        data->SetPulseDensityHistogram(0, p, 0, r, c, values.data(), axis.data(), kPoints);
      }
      for (int j = 0; j < kCorrelations; ++j) {
        data->SetCorrelation(0, p, 0, r, j, values.data(), axis.data(), kCurve);
        data->SetMeasureFlags(0, p, 0, r, j, 2);
      }
    }
  return data;
}

CFcsData* Cached(int positions) {
  static std::vector<std::pair<int, Document>> cache;
  for (auto& entry : cache)
    if (entry.first == positions) return entry.second.get();
  cache.emplace_back(positions, Plate(positions));
  return cache.back().second.get();
}

CDarvoApp& App() {
  static CDarvoApp app;
  return app;
}

std::string PathOf(bool text) { return Folder() + (text ? "/bench_text.fcs" : "/bench_binary.fcs"); }

void Save(benchmark::State& state, bool text) {
  App();
  CFcsData* data = Cached(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!CFcsDataFile::Write(*data, PathOf(text).c_str(), text, nullptr)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(PathOf(text))));
}

void Load(benchmark::State& state, bool text) {
  App();
  CFcsData* data = Cached(static_cast<int>(state.range(0)));
  CFcsDataFile::Write(*data, PathOf(text).c_str(), text, nullptr);
  for (auto _ : state) {
    Document back(new CFcsData(&CFcsMeasureParameters::CreateForRun));
    if (!CFcsDataFile::Read(*back, PathOf(text).c_str(), kFcsFileVersion21, nullptr)) {
      state.SkipWithError("load failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(PathOf(text))));
}

void BM_SaveBinary(benchmark::State& state) { Save(state, false); }
void BM_LoadBinary(benchmark::State& state) { Load(state, false); }
void BM_SaveText(benchmark::State& state) { Save(state, true); }
void BM_LoadText(benchmark::State& state) { Load(state, true); }

// Peers: the same bytes through stdio.
void BM_FwriteSameBytes(benchmark::State& state) {
  App();
  CFcsDataFile::Write(*Cached(static_cast<int>(state.range(0))), PathOf(false).c_str(), FALSE, nullptr);
  const size_t size = fs::file_size(PathOf(false));
  std::vector<char> bytes(size, 1);
  const std::string path = Folder() + "/peer.bin";
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void BM_FreadSameBytes(benchmark::State& state) {
  App();
  CFcsDataFile::Write(*Cached(static_cast<int>(state.range(0))), PathOf(false).c_str(), FALSE, nullptr);
  const size_t size = fs::file_size(PathOf(false));
  std::vector<char> bytes(size);
  for (auto _ : state) {
    std::FILE* f = std::fopen(PathOf(false).c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// Peers of the text form: as many numbers printed and parsed as it holds.
int64_t NumbersOf(int positions) {
  return int64_t(positions) * kRepeats * (2 * 3 * 2 * kPoints + kCorrelations * 2 * kCurve);
}

void BM_SnprintfSameNumbers(benchmark::State& state) {
  const int64_t n = NumbersOf(static_cast<int>(state.range(0)));
  char line[64];
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(std::snprintf(line, sizeof line, "%.7f \t", i * 0.001));
  }
}

void BM_StrtodSameNumbers(benchmark::State& state) {
  const int64_t n = NumbersOf(static_cast<int>(state.range(0)));
  const char* text = "12345.1234567 \t";
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(std::strtod(text, nullptr));
  }
}

// One auto-saved point after `state.range(0)` points already in the file.
void BM_AutoSavePoint(benchmark::State& state) {
  App();
  CFcsData* data = Cached(96);
  const int before = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CFcsDataFile autoSave;
    for (int i = 0; i < before; ++i) autoSave.AppendAutoSavePoint(*data, i / kRepeats, 0, i % kRepeats, 0, nullptr);
    state.ResumeTiming();
    autoSave.AppendAutoSavePoint(*data, before / kRepeats, 0, before % kRepeats, 0, nullptr);
  }
}

}  // namespace

BENCHMARK(BM_SaveBinary)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteSameBytes)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameBytes)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfSameNumbers)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadText)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrtodSameNumbers)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSavePoint)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
