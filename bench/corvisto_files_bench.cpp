// Speed of the FCS data file: save and load of a plate document (positions x
// 10 repeats x 3 correlations, 500-point traces and histograms) in both
// forms beside their peers (fwrite/fread of the same bytes, snprintf/strtod
// of the same numbers), at three sizes to show the growth, and the cost of
// one auto-saved point as the file grows; a raw photon file correlated again
// beside the correlator fed the same words from memory. The ratios are
// printed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/correlator/core/DEZArezadirid.h"
#include "fcs/correlator/testing/PhotonGenerator.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/evaluation/FcsRawRecorrelation.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "interfaces/correlator/Correlix.h"
#include "interfaces/hardware/FcsRawDataFormat.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRepeats = 10, kCorrelations = 3, kPoints = 500, kCurve = 200;

// Lets unique_ptr give a document back through Release instead of delete.
struct Release {
  void operator()(CFcsData* data) const { data->Release(); }
};
using Document = std::unique_ptr<CFcsData, Release>;

// The folder is made at the first call and its name kept for the process. The process id keeps two
// runs at the same time apart, and main removes the folder at the end.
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
  // Channels 1 and 2 each with themselves (second channel 0), then 1 against 2.
  const LONG pairs[3][2] = {{1, 0}, {2, 0}, {1, 2}};
  for (int j = 0; j < kCorrelations; ++j) {
    method.m_correlations.GetRecord(j)->CorrelationChannelA = pairs[j][0];
    method.m_correlations.GetRecord(j)->CorrelationChannelB = pairs[j][1];
  }
  method.MeasureTask.Assign("Bench");
  // Auto-saving is pointed at the bench folder, so that what BM_AutoSavePoint writes is removed
  // with the rest.
  method.AutoSaveDirectory.Assign(Folder().c_str());
  method.AutoSave = TRUE;
  data->SetMeasureParameters(0, &method);
  data->SetArraySizes(0, kCurve, kPoints, kPoints, kPoints);
  std::vector<double> values(kPoints), axis(kPoints), marks(kPoints, -1e150);
  for (int i = 0; i < kPoints; ++i) {
    // 37 and 1000 share no factor, so the 500 values differ from each other and stay between 10000
    // and 10999: point 1 is 10037, point 28 is 10036. NumbersOf repeats this formula and the axis
    // step of 0.002; change them together.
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
        // The correlation takes the first 200 entries of the 500-point arrays.
        data->SetCorrelation(0, p, 0, r, j, values.data(), axis.data(), kCurve);
        data->SetMeasureFlags(0, p, 0, r, j, 2);
      }
    }
  return data;
}

// The cache keeps ownership and callers must not release the pointer. Growing the vector moves the
// unique_ptrs but not the documents, so pointers handed out earlier stay valid.
CFcsData* Cached(int positions) {
  static std::vector<std::pair<int, Document>> cache;
  for (auto& entry : cache)
    if (entry.first == positions) return entry.second.get();
  cache.emplace_back(positions, Plate(positions));
  return cache.back().second.get();
}

// The benchmarks call this before Cached. Function statics are destroyed in reverse order of
// construction, so the application object outlives the cached documents.
CDarvoApp& App() {
  static CDarvoApp app;
  return app;
}

// There is one file per form, not per size, so each save overwrites the last. A benchmark that
// reads must first write the size it wants.
std::string PathOf(bool text) { return Folder() + (text ? "/bench_text.fcs" : "/bench_binary.fcs"); }

void Save(benchmark::State& state, bool text) {
  App();
  CFcsData* data = Cached(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!CFcsDataFile::Write(*data, PathOf(text).c_str(), text, nullptr)) state.SkipWithError("save failed");
  }
  // The size is read after the loop from the file last written; each iteration wrote the same
  // document.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(PathOf(text))));
}

void Load(benchmark::State& state, bool text) {
  App();
  CFcsData* data = Cached(static_cast<int>(state.range(0)));
  // Written again before the timing, because the file may still hold a plate of another size.
  CFcsDataFile::Write(*data, PathOf(text).c_str(), text, nullptr);
  for (auto _ : state) {
    // Each load starts with an empty document. Making it and releasing it at the end of the pass
    // both count in the time.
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
std::vector<char> BytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file is saved once to learn its bytes; the loop then writes those bytes to a second file
// without any formatting of the document.
void BM_FwriteSameBytes(benchmark::State& state) {
  App();
  CFcsDataFile::Write(*Cached(static_cast<int>(state.range(0))), PathOf(false).c_str(), FALSE, nullptr);
  const std::vector<char> bytes = BytesOf(PathOf(false));
  const std::string path = Folder() + "/peer.bin";
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    // fflush has to come first: fsync deals with what the kernel has, not with bytes still in the
    // stdio buffer. With both, the time includes handing the data to the storage.
    fsync(fileno(f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_FreadSameBytes(benchmark::State& state) {
  App();
  CFcsDataFile::Write(*Cached(static_cast<int>(state.range(0))), PathOf(false).c_str(), FALSE, nullptr);
  const size_t size = fs::file_size(PathOf(false));
  // The buffer is allocated once outside the loop, so the peer pays for reading alone and not for
  // memory.
  std::vector<char> bytes(size);
  for (auto _ : state) {
    std::FILE* f = std::fopen(PathOf(false).c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// Not a peer but the floor of a load: the same plate built from memory into
// a new document (whose curves live in the data sets' shared buffers).
void BM_BuildDocument(benchmark::State& state) {
  App();
  // The temporary document lives to the end of the statement, so its release is part of the
  // measured time too.
  for (auto _ : state) benchmark::DoNotOptimize(Plate(static_cast<int>(state.range(0))).get());
}

// Peers of the text form: the numbers of the plate's tables, each with the
// format its column is written in (precision, or -p for p significant
// digits), as Plate fills them.
struct Number {
  double value;
  int precision;
};

// A cell has 2 x (3 x 1000 + 500) numbers for the channels and 3 x 400 for the correlations, 8200
// together. At 24 positions with 10 repeats that makes 1,968,000 numbers, at 96 four times as
// many.
std::vector<Number> NumbersOf(int positions) {
  std::vector<Number> numbers;
  auto table = [&](int rows, double axisScale, int axisPrecision, int valuePrecision, bool marks) {
    for (int i = 0; i < rows; ++i) {
      // A row of cut marks is one number; a row of the other tables is an axis value and a value.
      if (marks) {
        numbers.push_back({-1e150, 0});
        continue;
      }
      // The scale turns the stored axis into the column's unit before printing: row 1 of the count
      // rate histogram is 0.002 x 1000000, printed as 2000.000.
      numbers.push_back({i * 0.002 * axisScale, axisPrecision});
      numbers.push_back({10000.0 + (i * 37) % 1000, valuePrecision});
    }
  };
  for (int cell = 0; cell < positions * kRepeats; ++cell) {
    for (int c = 0; c < 2; ++c) {
      table(kPoints, 1.0, 5, 0, false);        // count rate
      table(kPoints, 1000000.0, 3, -7, false);  // count rate histogram
      table(kPoints, 1.0, 0, -7, false);        // pulse density histogram
      // The cut marks are costly to print: -1e150 in fixed form is some 150 digits long. The
      // 512-byte lines of the callers leave room for it.
      table(kPoints, 1.0, 0, 0, true);          // cut marks
    }
    for (int j = 0; j < kCorrelations; ++j) table(kCurve, 100000.0, 3, 7, false);
  }
  return numbers;
}

// Returns the length snprintf reports, which is the length in the buffer as long as the text fits.
// Row 1 of the count rate gives "0.00200" and "10037", each followed by a blank and a tab.
int Print(char* line, size_t size, const Number& n) {
  return n.precision >= 0 ? std::snprintf(line, size, "%.*f \t", n.precision, n.value)
                          : std::snprintf(line, size, "%.*g \t", -n.precision, n.value);
}

// Formats into the same line over and over. The peer touches no file, so the ratio to the text
// save also contains that save's file work.
void BM_SnprintfSameNumbers(benchmark::State& state) {
  const std::vector<Number> numbers = NumbersOf(static_cast<int>(state.range(0)));
  char line[512];
  for (auto _ : state) {
    for (const Number& n : numbers) benchmark::DoNotOptimize(Print(line, sizeof line, n));
  }
  state.counters["numbers"] = static_cast<double>(numbers.size());
}

void BM_StrtodSameNumbers(benchmark::State& state) {
  const std::vector<Number> numbers = NumbersOf(static_cast<int>(state.range(0)));
  std::string text;
  char line[512];
  // Arguments are evaluated before append runs, so Print has filled the line by the time it is
  // copied.
  for (const Number& n : numbers) text.append(line, static_cast<size_t>(Print(line, sizeof line, n)));
  for (auto _ : state) {
    const char* p = text.c_str();
    for (size_t i = 0; i < numbers.size(); ++i) {
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtod(p, &end));
      // strtod stops at the blank behind a number and skips white space before the next, so going
      // on from its end walks through the whole text without a search for separators.
      p = end;
    }
  }
  state.counters["numbers"] = static_cast<double>(numbers.size());
}

// One auto-saved point after `state.range(0)` points already in the file.
void BM_AutoSavePoint(benchmark::State& state) {
  App();
  // The plate of 96 positions has 960 cells, enough for the largest case: after 500 points the
  // timed one is position 50, repeat 0.
  CFcsData* data = Cached(96);
  const int before = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CFcsDataFile autoSave;
    // The points already in the file are appended with the timer stopped. Point i goes to position
    // i / 10 and repeat i % 10, so point 37 is position 3, repeat 7.
    for (int i = 0; i < before; ++i) autoSave.AppendAutoSavePoint(*data, i / kRepeats, 0, i % kRepeats, 0, nullptr);
    state.ResumeTiming();
    autoSave.AppendAutoSavePoint(*data, before / kRepeats, 0, before % kRepeats, 0, nullptr);
  }
}

// A raw photon file of both channels at 1 Mcps each: its seconds of photons
// and the words behind the identification.
constexpr double kRawRate = 1e6, kRawSeconds = 2.0;

// The words are made once and shared by the raw file and the in-memory peer, so both benchmarks
// work on the same photons.
const std::vector<BYTE>& RawWords() {
  static const std::vector<BYTE> bytes = [] {
    using correlix::testing::PhotonGenerator;
    const auto words = PhotonGenerator::Encode(PhotonGenerator::Poisson(kRawRate, kRawSeconds, kFcsOscillatorFrequency, 1),
                                               PhotonGenerator::Poisson(kRawRate, kRawSeconds, kFcsOscillatorFrequency, 2));
    std::vector<BYTE> out;
    out.reserve(words.size() * 2);
    for (uint16_t w : words) {
      // Low byte first: the word 0x1234 becomes 0x34, 0x12.
      out.push_back(static_cast<BYTE>(w & 0xFF));
      out.push_back(static_cast<BYTE>(w >> 8));
    }
    return out;
  }();
  return bytes;
}

std::string RawFile() {
  static const std::string path = [] {
    const std::string file = Folder() + "/Bench.001";
    std::ofstream out(file, std::ios::binary);
    // The identification goes in front of the words. The stream closes when the lambda returns, so
    // the file is complete before its path is handed out.
    out.write(kFcsRawDataIdentification, static_cast<std::streamsize>(kFcsRawDataIdentificationBytes));
    out.write(reinterpret_cast<const char*>(RawWords().data()), static_cast<std::streamsize>(RawWords().size()));
    return file;
  }();
  return path;
}

// Both channels: the two auto-correlations and the cross-correlation.
IDEZArezadirid* SetUpRecorrelation(CFcsRawRecorrelation& recorrelation) {
  // The caller gets the correlator and must release it. If the set-up fails it is released here
  // and the caller gets null.
  IDEZArezadirid* correlator = correlix::DEZArezadirid::Create();
  FcsRawDataOptions options;
  options.channel1 = options.channel2 = TRUE;
  CFcsMeasureParameters current;
  current.PrepareForImport(0);
  if (!recorrelation.SetUp(options, current, correlator)) {
    correlator->Release();
    return nullptr;
  }
  return correlator;
}

void BM_RecorrelateRawFile(benchmark::State& state) {
  App();
  const std::string path = RawFile();
  CFcsRawRecorrelation recorrelation;
  IDEZArezadirid* correlator = SetUpRecorrelation(recorrelation);
  if (!correlator) return state.SkipWithError("set-up failed");
  // The document is made and closed outside the timing: the re-correlation
  // reads the file into it, and the peer has no document.
  for (auto _ : state) {
    state.PauseTiming();
    Document data(new CFcsData(&CFcsMeasureParameters::CreateForRun));
    state.ResumeTiming();
    std::vector<int> made;
    // Three curves are expected, two auto-correlations and the cross-correlation; fewer would mean
    // less work and a flattering time.
    if (!recorrelation.Recorrelate(*data, path.c_str(), made) || made.size() != 3) {
      state.SkipWithError("re-correlation failed");
      // Leaves the loop instead of the function, so that the correlator is still released below.
      break;
    }
    state.PauseTiming();
    // Closed by hand while the timer stands. Left to the end of the block, the release would fall
    // into the measured time.
    data.reset();
    state.ResumeTiming();
  }
  correlator->Release();
  // The photons' seconds times the iterations over the elapsed time: 2 s of photons handled in 0.1
  // s give 20.
  state.counters["realtime_factor"] = benchmark::Counter(kRawSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// Peer: the same correlator, set up alike, fed the same words from memory in
// the correlator bench's blocks.
void BM_CorrelatorSameWords(benchmark::State& state) {
  App();
  const std::vector<BYTE>& bytes = RawWords();
  CFcsRawRecorrelation recorrelation;
  IDEZArezadirid* correlator = SetUpRecorrelation(recorrelation);
  if (!correlator) return state.SkipWithError("set-up failed");
  // A block is 32,768 bytes, or 16,384 whole words, so no word is split between two calls. The
  // last block is cut to what remains.
  constexpr size_t kBlock = 1 << 15;
  for (auto _ : state) {
    correlator->MeasurementStart();
    for (size_t i = 0; i < bytes.size(); i += kBlock) {
      correlator->Append2RawData(const_cast<BYTE*>(bytes.data() + i), int(std::min(kBlock, bytes.size() - i)));
    }
    correlator->MeasurementOver();
  }
  correlator->Release();
  state.counters["realtime_factor"] = benchmark::Counter(kRawSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// The reporter relies on these registrations: UseRealTime puts "/real_time" behind the name, and
// Time takes the results as milliseconds. A different unit here would falsify the absolute times.
BENCHMARK(BM_SaveBinary)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FwriteSameBytes)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBinary)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreadSameBytes)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildDocument)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
// The text form runs at 24 and 96 positions; for 48 the reporter finds no times and leaves those
// lines out.
BENCHMARK(BM_SaveText)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SnprintfSameNumbers)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadText)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StrtodSameNumbers)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each iteration first refills the file with up to 500 points, so the count is fixed at three.
// This adds "/iterations:3" to the name, which the reporter spells out when it looks up the times.
BENCHMARK(BM_AutoSavePoint)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RecorrelateRawFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorrelatorSameWords)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// Prints each path's time over its peer's (the median when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions a name arrives several times. A later single run replaces an earlier one, but
  // a median replaces them and is then kept; other aggregates, such as the mean, are passed over.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      if (!median && medians_.count(r.run_name.str())) continue;
      // run_name carries no aggregate suffix, so a median lands under the same key as its single
      // runs.
      times_[r.run_name.str()] = r.GetAdjustedRealTime();
      if (median) medians_[r.run_name.str()] = true;
    }
  }
  // The ratios need both partners, so they are printed here, after the benchmarks have run.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (time / time of the peer)\n");
    for (const char* size : {"24", "48", "96"}) {
      Print("save binary / fwrite", size, "BM_SaveBinary", "BM_FwriteSameBytes", size);
      Print("load binary / fread", size, "BM_LoadBinary", "BM_FreadSameBytes", size);
      Print("save text / snprintf", size, "BM_SaveText", "BM_SnprintfSameNumbers", size);
      Print("load text / strtod", size, "BM_LoadText", "BM_StrtodSameNumbers", size);
    }
    std::printf("Floor of a load (time / building the same document from memory)\n");
    for (const char* size : {"24", "48", "96"}) {
      Print("load binary / build", size, "BM_LoadBinary", "BM_BuildDocument", size);
      Print("load text / build", size, "BM_LoadText", "BM_BuildDocument", size);
    }
    std::printf("Growth (time at 96 positions / time at 24, linear: 4)\n");
    for (const char* path : {"BM_SaveBinary", "BM_LoadBinary", "BM_SaveText", "BM_LoadText"}) {
      // Adding 3 skips the "BM_" in front of the name. The plate at 96 positions is four times the
      // one at 24, hence 4 for linear growth.
      Print(path + 3, "96/24", path, path, "96", "24");
    }
    std::printf("Auto-save point after 500 points / after 1 (flat: 1)\n");
    // Path and peer are the same benchmark with different arguments: the key looked up first is
    // "BM_AutoSavePoint/500/iterations:3/real_time".
    Print("auto-save point", "500/1", "BM_AutoSavePoint", "BM_AutoSavePoint", "500/iterations:3", "1/iterations:3");
    std::printf("Raw re-correlation, 3 modules at 1 Mcps (goal: >= 10x real time, <= 1.2x the correlator)\n");
    const double recorrelate = Time("BM_RecorrelateRawFile", ""), correlate = Time("BM_CorrelatorSameWords", "");
    // Seconds of photons over seconds of work, so here larger is better, unlike the ratios above.
    if (recorrelate > 0) std::printf("  %-31s %8.2f\n", "real time / re-correlation", kRawSeconds / recorrelate);
    if (recorrelate > 0 && correlate > 0) {
      std::printf("  %-31s %8.2f\n", "re-correlation / correlator", recorrelate / correlate);
    }
  }

 private:
  // Seconds of a run by its name and arguments.
  double Time(const std::string& name, const std::string& arg) const {
    const std::string base = arg.empty() ? name : name + "/" + arg;
    // The name with the real-time suffix is tried first, then the bare one, so a benchmark
    // registered without UseRealTime is found as well.
    for (const char* suffix : {"/real_time", ""}) {
      auto it = times_.find(base + suffix);
      if (it != times_.end()) return it->second * 1e-3;  // runs are in milliseconds
    }
    // Zero stands for a benchmark that has no result, for instance because a filter left it out;
    // the callers then print no ratio and never divide by it.
    return 0;
  }
  void Print(const char* what, const char* size, const char* path, const char* peer, const char* arg,
             const char* peerArg = nullptr) const {
    // Without a peerArg the peer is looked up at the same size as the path.
    const double a = Time(path, arg), b = Time(peer, peerArg ? peerArg : arg);
    if (a > 0 && b > 0) std::printf("  %-24s %-6s %8.2f\n", what, size, a / b);
  }
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

}  // namespace

// Written out instead of BENCHMARK_MAIN because the run needs its own reporter and has files to
// remove afterwards.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The files written (some hundred megabytes) go with the run.
  std::error_code ignored;
  // With the error code, remove_all reports a failure there instead of throwing, so a file that
  // cannot be removed does not spoil a finished run.
  fs::remove_all(Folder(), ignored);
  return 0;
}
