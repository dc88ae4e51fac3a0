// The image database with 1,000 and 10,000 stored recordings: Reload (open,
// query, count), a table fill (every row's ID and name), selecting a record
// with the status sizes, beside the sqlite3 tool selecting the same rows
// from the same file; and copying one image file between databases in
// flushed 256 KiB blocks beside cp followed by sync. Ratios are printed at
// the end (goals: Reload, fill and selection within 5x of sqlite3; the
// 10,000-row fill within 12x of the 1,000-row fill).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/FileCopyDialog.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "platform/dao/DatabaseScript.h"

namespace {

namespace fs = std::filesystem;

// An empty TMPDIR counts as unset, and both fall back to /tmp. The common prefix keeps these files
// apart from others there.
std::string TempPath(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/yrel_imagedb_bench_" + name;
}

// A database of n recordings, each with a small image file beside it.
const std::string& Database(int n) {
  // Each size is built once per process and found here afterwards. Entries of a std::map stay
  // where they are when others are added, so the returned references remain valid.
  static std::map<int, std::string> made;
  auto found = made.find(n);
  if (found != made.end()) return found->second;
  std::string path = TempPath(std::to_string(n) + ".mdb");
  // A file left by an earlier run is removed first, so the script starts from nothing and the row
  // count is exactly n.
  fs::remove(path);
  fs::path images = TempPath(std::to_string(n) + "_images");
  fs::create_directories(images);
  yrel::dao::CreateDatabaseFromScript(path.c_str(), RecordingDatabaseScript());
  CDaoDatabaseAccess access;
  access.Open(path.c_str(), TRUE);
  // The transaction must belong to the workspace the database was opened in; the default one
  // stands in when the database names none.
  CDaoWorkspace* workspace = access.Database()->m_pWorkspace ? access.Database()->m_pWorkspace : CDaoWorkspace::Default();
  // One transaction spans all the inserts, which spares a commit for each row when 10,000 are
  // added.
  workspace->BeginTrans();
  for (int i = 0; i < n; ++i) {
    std::string image = (images / ("r" + std::to_string(i) + ".kqv")).string();
    // Only the first 64 rows get a file, of 100 to 163 bytes. Later rows store a path with nothing
    // written behind it, which keeps the setup short.
    if (i < 64) std::ofstream(image) << std::string(static_cast<size_t>(100 + i), 'x');
    access.Database()->Execute(
        "INSERT INTO [Recordings] ([RecordingName], [User], [ScanMode], [SampleData], [SamplesPerLine]) VALUES (?, ?, ?, ?, ?)",
        {COleVariant(std::string("Recording ") + std::to_string(i)), COleVariant(std::string("bench")),
         COleVariant(std::string("Stack")), COleVariant(image), COleVariant(512L)});
  }
  workspace->CommitTrans();
  return made[n] = path;
}

// Closed in main, before the platform's own statics go.
std::map<int, std::unique_ptr<CDatabaseDocument>> docs;

// Opens the document for n rows on first use and keeps it for later benchmarks. Callers fetch it
// before their timed loop, so building and opening the database is not measured.
CDatabaseDocument& Document(int n) {
  auto& doc = docs[n];
  if (!doc) {
    doc = std::make_unique<CDatabaseDocument>();
    doc->OnOpenDocument(Database(n).c_str());
  }
  return *doc;
}

void BM_Reload(benchmark::State& state) {
  CDatabaseDocument& doc = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    doc.Reload(-1);
    benchmark::DoNotOptimize(doc.GetRecordCount());
  }
}

void BM_TableFill(benchmark::State& state) {
  CDatabaseDocument& doc = Document(static_cast<int>(state.range(0)));
  doc.Reload(-1);
  CSafeString name;
  for (auto _ : state) {
    // The IDs are summed and handed to DoNotOptimize so that the reads have a visible result.
    long ids = 0;
    for (int i = 0; i < doc.GetRecordCount(); ++i) {
      doc.MoveToRecord(i);
      long id = 0;
      doc.GetFieldLong(id, "IDRecording", 0, 0, 0x7FFFFFFF);
      doc.GetFieldText(name, "RecordingName", "");
      ids += id;
    }
    benchmark::DoNotOptimize(ids);
  }
  state.SetItemsProcessed(state.iterations() * doc.GetRecordCount());
}

// Selecting a record and the status sizes of the selection and the shown record.
void BM_SelectAndStatus(benchmark::State& state) {
  CDatabaseDocument& doc = Document(static_cast<int>(state.range(0)));
  doc.Reload(-1);
  int index = 0;
  for (auto _ : state) {
    // The step 7919 is prime and divides neither 1000 nor 10000, so the walk visits every row once
    // before it repeats, in scattered order. With 1000 rows it goes 919, 838, 757. The modulo
    // needs at least one record.
    index = (index + 7919) % doc.GetRecordCount();
    doc.SelectRecord(index);
    benchmark::DoNotOptimize(doc.GetSelectionSize() + doc.GetCurrentRecordSize() + doc.GetCurrentRecordId());
  }
}

void BM_Sqlite3Tool(benchmark::State& state) {
  // The database is made here, ahead of the timed loop. The measured time includes starting the
  // shell and the tool and opening the file, not just the query.
  std::string command = "sqlite3 '" + Database(static_cast<int>(state.range(0))) +
                        "' 'SELECT IDRecording, RecordingName FROM Recordings' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
}

size_t CopyBytes() {
  const char* mib = std::getenv("YREL_BENCH_COPY_MIB");
  // The value counts MiB, 1024 when the variable is unset or empty. The shift comes after the
  // conversion to size_t, so 4096 gives 4 GiB without overflowing an int.
  return static_cast<size_t>(mib && *mib ? std::atol(mib) : 1024) << 20;
}

const std::string& CopySource() {
  static std::string path;
  if (path.empty()) {
    path = TempPath("copy_source.kqv");
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    // The factor 31 is odd, so the low byte takes all 256 values before the pattern repeats. The
    // size is a whole number of MiB, so writing blocks of 1 MiB meets it exactly.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
    for (size_t written = 0; written < CopyBytes(); written += block.size()) out << block;
  }
  return path;
}

void BM_CopyImageFile(benchmark::State& state) {
  std::string to = TempPath("copy_target.kqv");
  CFileCopyDialog copier;
  for (auto _ : state) {
    if (!copier.Copy(CopySource().c_str(), to.c_str(), "bench")) state.SkipWithError("copy failed");
    state.PauseTiming();
    // The target is deleted with the clock stopped, so each copy creates a new file and the
    // deletion is not counted.
    fs::remove(to);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * CopyBytes()));
}

void BM_CpAndSync(benchmark::State& state) {
  std::string to = TempPath("copy_target.kqv");
  // Without sync, cp could return while the data is still in the page cache, which would not
  // compare with a copy that flushes its blocks.
  std::string command = "cp '" + CopySource() + "' '" + to + "' && sync";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    state.PauseTiming();
    fs::remove(to);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * CopyBytes()));
}

BENCHMARK(BM_Reload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAndStatus)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqlite3Tool)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyImageFile)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpAndSync)->Iterations(2)->Unit(benchmark::kMillisecond);

// Passes the results on to the console reporter and also keeps each time, because a ratio needs
// two benchmarks and can be printed only after all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Real time is used because the work of sqlite3 and cp happens in child processes, outside
    // this process's CPU time. Scaling to seconds makes different units comparable: 2500
    // microseconds and 2.5 milliseconds both become 0.0025.
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime() * Scale(r.time_unit);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (time / time of the peer)\n");
    for (const char* rows : {"1000", "10000"}) {
      double tool = Time("BM_Sqlite3Tool/", rows);
      for (const char* name : {"BM_Reload/", "BM_TableFill/", "BM_SelectAndStatus/"})
        Print((std::string(name) + rows + " vs sqlite3").c_str(), Time(name, rows), tool);
    }
    Print("TableFill 10000 vs 1000 rows", Time("BM_TableFill/", "10000"), Time("BM_TableFill/", "1000"));
    Print("Reload 10000 vs 1000 rows", Time("BM_Reload/", "10000"), Time("BM_Reload/", "1000"));
    // The library adds "/iterations:2" to the name of a benchmark with a fixed count. These keys
    // must follow any change to the Iterations calls above, or the line disappears from the
    // output.
    Print("Copy in flushed blocks vs cp && sync", Time("BM_CopyImageFile/iterations:2", ""),
          Time("BM_CpAndSync/iterations:2", ""));
  }

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1;
    }
  }
  // Returns 0 for a benchmark that did not run, for instance because a filter left it out; Print
  // then drops the ratio instead of dividing by zero.
  double Time(const std::string& name, const std::string& arg) const {
    auto it = times_.find(name + arg);
    return it == times_.end() ? 0 : it->second;
  }
  static void Print(const char* what, double a, double b) {
    if (a > 0 && b > 0) std::printf("  %-45s %8.2f\n", what, a / b);
  }
  std::map<std::string, double> times_;
};

}  // namespace

// Written out in place of BENCHMARK_MAIN because the run needs its own reporter and the documents
// have to be closed before main returns.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  docs.clear();
  return 0;
}
