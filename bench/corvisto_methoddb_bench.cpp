// Speed of the method database: the first opening (the template written out
// and upgraded), and over a table of 1,000 sample carriers the record
// binding's MoveTo to every row and SelectByName of the last row beside
// their peers, one MoveNext pass over the rows without and with reading
// each row's key.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"
#include "platform/base/FileApi.h"
#include "platform/dao/Dao.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRows = 1000;

// The program folder of the run: a folder of its own.
struct Home {
  Home() {
    folder = fs::temp_directory_path() / ("corvisto_methoddb_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    setenv("YREL_HOME", folder.c_str(), 1);
  }
  ~Home() { fs::remove_all(folder); }
  fs::path folder;
};

Home& TheHome() {
  static Home home;
  return home;
}

CDarvoApp& TheApp() {
  static CDarvoApp app("Bench");
  return app;
}

// A carrier row with its key only: what the binding costs, not the reads.
class CCarrierRow : public CFcsDatabaseCommandTarget {
 public:
  CCarrierRow() : CFcsDatabaseCommandTarget("FcsSampleCarriers", "IDSampleCarrier") {}
};

std::string RowName(int i) { return "Carrier " + std::to_string(100000 + i); }

// The method database with 1,000 more carriers, opened once for the run.
CFcsMethodDatabase& Database() {
  static CFcsMethodDatabase* database = [] {
    TheHome();
    TheApp();
    auto* methods = new CFcsMethodDatabase;
    if (!methods->OpenMethodDatabase()) std::abort();
    CDaoDatabase& db = *methods->Database();
    db.Execute("DELETE FROM [FcsSampleCarriers]");
    for (int i = 0; i < kRows; ++i)
      db.Execute("INSERT INTO [FcsSampleCarriers] ([IDSampleCarrier], [Rows], [Columns]) VALUES (?, 8, 12)",
                 {COleVariant(RowName(i).c_str())});
    return methods;
  }();
  return *database;
}

void BM_FirstOpening(benchmark::State& state) {
  TheHome();
  TheApp();
  CSafeString path;
  CFcsMethodDatabase::GetMethodDatabasePath(path);
  for (auto _ : state) {
    state.PauseTiming();
    CFcsMethodDatabase fresh;
    const std::string moved = std::string(path) + ".bench";
    MoveFileExA(path, moved.c_str(), MOVEFILE_REPLACE_EXISTING);  // keep the loaded table aside
    state.ResumeTiming();
    if (!fresh.OpenMethodDatabase()) state.SkipWithError("the opening failed");
    state.PauseTiming();
    fresh.Close();
    MoveFileExA(moved.c_str(), path, MOVEFILE_REPLACE_EXISTING);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstOpening)->Iterations(5)->Unit(benchmark::kMillisecond);

// The peer: one pass over every row with MoveNext.
void BM_MoveNextPass(benchmark::State& state) {
  CCarrierRow rows;
  if (!rows.Open(Database().Access())) state.SkipWithError("no carriers");
  for (auto _ : state) {
    int seen = 1;
    rows.Access().MoveFirst(TRUE);
    while (rows.Access().MoveNext(TRUE)) ++seen;
    if (seen != kRows) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MoveNextPass)->Unit(benchmark::kMicrosecond);

// The same pass reading each row's key, as a search by name must.
void BM_MoveNextPassReadingTheKey(benchmark::State& state) {
  CCarrierRow rows;
  if (!rows.Open(Database().Access())) state.SkipWithError("no carriers");
  for (auto _ : state) {
    CSafeString key;
    rows.Access().MoveFirst(TRUE);
    do {
      rows.Access().GetFieldString(key, "IDSampleCarrier", "");
    } while (rows.Access().MoveNext(TRUE));
    benchmark::DoNotOptimize(key.GetLength());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MoveNextPassReadingTheKey)->Unit(benchmark::kMicrosecond);

void BM_MoveToEveryRow(benchmark::State& state) {
  CCarrierRow rows;
  if (!rows.Open(Database().Access())) state.SkipWithError("no carriers");
  for (auto _ : state)
    for (int i = 0; i < kRows; ++i)
      if (!rows.MoveTo(i)) state.SkipWithError("a row could not be reached");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MoveToEveryRow)->Unit(benchmark::kMicrosecond);

void BM_SelectByNameOfTheLastRow(benchmark::State& state) {
  CCarrierRow rows;
  if (!rows.Open(Database().Access())) state.SkipWithError("no carriers");
  // The last row of the table's order.
  rows.MoveTo(kRows - 1);
  CSafeString last;
  rows.Access().GetFieldString(last, "IDSampleCarrier", "");
  const std::string name(last);
  for (auto _ : state) {
    state.PauseTiming();
    rows.MoveTo(0);
    state.ResumeTiming();
    if (!rows.SelectByName(name.c_str())) state.SkipWithError("the last row was not found");
  }
}
BENCHMARK(BM_SelectByNameOfTheLastRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
