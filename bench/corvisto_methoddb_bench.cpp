// Speed of the method database: the first opening (the template written out
// and upgraded), and over a table of 1,000 sample carriers the record
// binding's MoveTo to every row and SelectByName of the last row beside
// their peers, one MoveNext pass over the rows without and with reading
// each row's key. Then a method of 4 correlations whose beam path has 2
// detectors and 8 attenuators, loaded by the bound measure parameters and
// downloaded to a controller that counts its calls, beside its peer: the
// same rows read by one SELECT each; the ratio is reported.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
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

// A controller that takes every call and counts it; gets answer 0.
class CCountingController : public IDispatch {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return *count = 0, S_OK; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    ++calls;
    if (result) result->vt = VT_I4, result->lVal = 0;
    return S_OK;
  }
  long calls = 0;
};

class CCountingLink : public IFcsControllerLink {
 public:
  BOOL GetController(IDispatch** controller) override { return *controller = &counting, TRUE; }
  BOOL RunDriveInitializationDialog(BOOL, BOOL) override { return TRUE; }
  CCountingController counting;
};

constexpr char kBenchMethod[] = "Bench Method";
constexpr char kBenchBeamPath[] = "Bench Beam Path";

// The beam path's rows by statement, the method saved as the measure
// parameters save one (every column of its row written).
void AddBenchMethod(CFcsMethodDatabase& methods) {
  CDaoDatabase& db = *methods.Database();
  const COleVariant path(kBenchBeamPath);
  db.Execute("INSERT INTO [FcsBeamPath] ([IDBeamPath]) VALUES (?)", {path});
  for (int i = 0; i < 2; ++i)
    db.Execute("INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName],"
               " [DetectorPinholeDiameter]) VALUES (?, ?, ?, ?)",
               {path, COleVariant(i ? "Ch2" : "Ch1"), COleVariant(i ? "FCS_PH2" : "FCS_PH1"), COleVariant(4e-5)});
  for (int i = 0; i < 8; ++i)
    db.Execute("INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength]) VALUES (?, ?)",
               {path, COleVariant(4.5e-7 + i * 1e-8)});
  CFcsMeasureParameters source;
  source.SetMethodName(kBenchMethod);
  source.MeasureTime = 2.0;
  source.m_correlations.SetCount(4);
  for (int i = 0; i < 4; ++i) {
    source.m_correlations.GetRecord(i)->CorrelationChannelA = 1 + i % 2;
    source.m_correlations.GetRecord(i)->CorrelationChannelB = i / 2;
  }
  CFcsBeamPath* beamPath = source.EnsureBeamPath();
  beamPath->m_name.Assign(kBenchBeamPath);
  beamPath->m_attenuators.SetCount(8);
  source.m_attenuatorPowers.SetCount(8);
  for (int i = 0; i < 8; ++i) {
    beamPath->m_attenuators.GetRecord(i)->Wavelength = 4.5e-7 + i * 1e-8;
    source.m_attenuatorPowers.GetRecord(i)->AttenuatorWavelength = 4.5e-7 + i * 1e-8;
  }
  CFcsMeasureParameters list;
  if (!list.Open(methods.Access()) || !list.CopyParameters(source) || !list.SaveAsMethod()) std::abort();
}

// Every field of every row of one statement.
long ReadAll(CDaoDatabase& db, const char* sql, const COleVariant& key) {
  CDaoRecordset rows(&db);
  rows.Open(dbOpenSnapshot, sql, {key});
  long fields = 0;
  for (; !rows.IsEOF(); rows.MoveNext())
    for (short f = 0; f < rows.GetFieldCount(); ++f) {
      COleVariant value = rows.GetFieldValue(f);
      fields += value.vt != VT_EMPTY;
    }
  rows.Close();
  return fields;
}

void BM_LoadAndDownloadAMethodAgainstOneSelectEach(benchmark::State& state) {
  CFcsMethodDatabase& methods = Database();
  static const bool added = (AddBenchMethod(methods), true);
  (void)added;
  CDaoDatabase& db = *methods.Database();
  const COleVariant method(kBenchMethod), path(kBenchBeamPath);
  double loadSeconds = 0, peerSeconds = 0;
  long calls = 0, rowsLoaded = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto middle = start;
    {
      CFcsMeasureParameters list;
      if (!list.Open(methods.Access()) || !list.SelectByName(kBenchMethod) || !list.LoadFromRow()) {
        state.SkipWithError("the method did not load");
        break;
      }
      middle = Clock::now();
      CCountingLink link;
      list.LinkToSession(&link);
      if (!list.DownloadToController()) state.SkipWithError("the download failed");
      calls = link.counting.calls;
      rowsLoaded = 1 + list.GetCorrelationCount() + list.m_attenuatorPowers.GetSize() +
                   list.FindBeamPath()->m_detectors.GetSize() + list.FindBeamPath()->m_attenuators.GetSize();
      list.LinkToSession(nullptr);
    }
    const auto peer = Clock::now();
    long fields = 0;
    fields += ReadAll(db, "SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ?", method);
    for (const char* table : {"FcsCorrelations", "FcsLasers", "FcsPinholeDiameters", "FcsAttenuatorPowers"})
      fields += ReadAll(db, (std::string("SELECT * FROM [") + table + "] WHERE [IDMethodName] = ?").c_str(), method);
    fields += ReadAll(db, "SELECT * FROM [FcsBeamPath] WHERE [IDBeamPath] = ?", path);
    for (const char* table : {"FcsDetectors", "FcsAttenuators", "FcsBeamSplitters", "FcsCollimators"})
      fields += ReadAll(db, (std::string("SELECT * FROM [") + table + "] WHERE [IDBeamPath] = ?").c_str(), path);
    benchmark::DoNotOptimize(fields);
    const auto end = Clock::now();
    loadSeconds += std::chrono::duration<double>(middle - start).count();
    peerSeconds += std::chrono::duration<double>(end - peer).count();
  }
  state.counters["controller_calls"] = static_cast<double>(calls);
  state.counters["rows_loaded"] = static_cast<double>(rowsLoaded);
  state.counters["select_statements_of_peer"] = 10;
  state.counters["load_over_peer"] = peerSeconds > 0 ? loadSeconds / peerSeconds : 0;
}
BENCHMARK(BM_LoadAndDownloadAMethodAgainstOneSelectEach)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
