// The tool functions around a scan start on the simulated instrument, with
// 4 tracks of 8 detection channels each: the preparation (the track check
// and the light-path switch, through the COM runtime to the real servers)
// and the full recording check, each against its peer: the same number of
// Invoke round trips on the recording's track objects timed alone. The
// peers' counter gives their dispatch calls; after the runs "ratio" is each
// step's time over its peer's (the targets: preparation at most 10 ms, the
// check at most 50 ms, both in the step's own time).
// Then the stored recording configurations: SaveRecording and LoadRecording
// of the 4 tracks with every channel acquired, a bleach and a ratio track
// (about 2,000 values) on the file-backed registry, against inserting as
// many values into one SQLite table of a file in one transaction (the
// target: within 5 times).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/DarvoItemProxies.h"
#include "automation/host/Kqv.h"
#include "automation/host/KqvVbaApp.h"
#include "automation/tools/Tools.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

struct Home {
  Home() {
    char folder[] = "/tmp/vobrin-tools-bench-XXXXXX";
    home = mkdtemp(folder);
    setenv("YREL_HOME", home.c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  ~Home() { std::filesystem::remove_all(home); }
  std::string home;
};

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The host logged in on the simulated instrument, the current recording
// holding 4 tracks of 8 detection channels (two acquired in each).
struct Session : Home {
  Session() {
    CoInitialize(nullptr);
    yrel::platform::AnswerEveryCall(IDOK);
    if (!yrel::instrument::InstallSimulatedInstrument(home)) return;
    for (const char* path : {KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH, STATIVO_SERVER_PATH})
      if (FAILED(yrel::com::testing::RegisterServerLibrary(path))) return;
    if (FAILED(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&fcsCookie))) return;
    yrel::instrument::SimulatedBoard::Instance().Reset();
    app = new CKqvVbaApp;
    if (!app->InitInstance()) return;
    kqv = &app->GetKqv();
    if (!kqv->LoginEx(0, (home + "/Database/KetraHardware.mdb").c_str())) return;
    Pump();
    CDarvoRecording& recording = kqv->GetCurrentRecording();
    while (recording.Tracks().get_Count() > 0) recording.Tracks().Remove(0L);
    for (LONG t = 0; t < 4; ++t) {
      CKqvProxy<IOleTrack> track(recording.Tracks().AddNew());
      track.put_Name(("Track" + std::to_string(t + 1)).c_str());
      track.put_MultiplexOrder(t + 1);
      track.put_Acquire(SHORT(-1));
      CKqvProxy<IOleDetectionChannels> detections(track.DetectionChannels());
      CKqvProxy<IOleDataChannels> datas(track.DataChannels());
      for (LONG c = 1; c <= 8; ++c) {
        const std::string name = "Ch" + std::to_string(c);
        CKqvProxy<IOleDetectionChannel> detection(detections.AddNew());
        detection.put_Name(name.c_str());
        detection.put_Acquire(c <= 2 ? VARIANT_TRUE : VARIANT_FALSE);
        CKqvProxy<IOleDataChannel> data(datas.AddNew());
        data.put_Name(name.c_str());
        data.put_Acquire(c <= 2 ? VARIANT_TRUE : VARIANT_FALSE);
      }
    }
    ready = recording.GetTrackCount() == 4;
  }
  ~Session() {
    if (kqv) kqv->UnInitialize();
    if (app) {
      app->ExitInstance();
      delete app;
    }
    if (fcsCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(fcsCookie);
  }
  // The peer: reads of every detection channel's name and acquire flag of
  // every track, as many Invoke round trips as `calls`.
  int RoundTrips(int calls) {
    CDarvoRecording& recording = kqv->GetCurrentRecording();
    int made = 0;
    while (made < calls) {
      for (LONG t = 0; t < recording.GetTrackCount() && made < calls; ++t) {
        CKqvProxy<IOleTrack> track(recording.GetTrackByIndex(t));
        CKqvProxy<IOleDetectionChannels> detections(track.DetectionChannels());
        made += 2;
        const LONG channels = detections.get_Count();
        made += 1;
        for (LONG c = 0; c < channels && made < calls; ++c) {
          CKqvProxy<IOleDetectionChannel> detection(detections.Item(CComVariant(c)));
          benchmark::DoNotOptimize(detection.get_Acquire());
          made += 2;
        }
      }
    }
    return made;
  }
  DWORD fcsCookie = 0;
  CKqvVbaApp* app = nullptr;
  CKqv* kqv = nullptr;
  bool ready = false;
};

Session& TheSession() {
  static Session session;
  return session;
}

// The peers' round trips, about as many as the steps make.
constexpr int kPreparationCalls = 400;
constexpr int kCheckCalls = 2000;

void ScanStartPreparation(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.ready) return state.SkipWithError("no session on the simulated instrument");
  CTools& tools = s.kqv->GetTools();
  if (!tools.CheckActiveTracks() || !tools.ApplyBeampathState(TRUE, 0))
    return state.SkipWithError("the preparation refuses the recording");
  for (auto _ : state) {
    benchmark::DoNotOptimize(tools.CheckActiveTracks());
    benchmark::DoNotOptimize(tools.ApplyBeampathState(TRUE, 0));
    tools.ClearCalls();
  }
}

void PreparationPeer(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.ready) return state.SkipWithError("no session on the simulated instrument");
  for (auto _ : state) benchmark::DoNotOptimize(s.RoundTrips(kPreparationCalls));
  state.counters["dispatch_calls"] = kPreparationCalls;
}

void CheckRecordData(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.ready) return state.SkipWithError("no session on the simulated instrument");
  CTools& tools = s.kqv->GetTools();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tools.CheckRecordData());
    tools.ClearCalls();
    Pump();
  }
}

void CheckPeer(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.ready) return state.SkipWithError("no session on the simulated instrument");
  for (auto _ : state) benchmark::DoNotOptimize(s.RoundTrips(kCheckCalls));
  state.counters["dispatch_calls"] = kCheckCalls;
}

// The recording of the stored-configuration runs: every channel of the four
// tracks acquired, orders 0 to 3, and a bleach and a ratio track.
bool PrepareStoredRecording(Session& s) {
  static bool prepared = false;
  if (prepared) return true;
  CDarvoRecording& recording = s.kqv->GetCurrentRecording();
  for (LONG t = 0; t < recording.GetTrackCount(); ++t) {
    CKqvProxy<IOleTrack> track(recording.GetTrackByIndex(t));
    track.put_MultiplexOrder(t);
    CKqvProxy<IOleDetectionChannels> detections(track.DetectionChannels());
    CKqvProxy<IOleDataChannels> datas(track.DataChannels());
    for (LONG c = 0; c < detections.get_Count(); ++c)
      CKqvProxy<IOleDetectionChannel>(detections.Item(CComVariant(c))).put_Acquire(VARIANT_TRUE);
    for (LONG c = 0; c < datas.get_Count(); ++c)
      CKqvProxy<IOleDataChannel>(datas.Item(CComVariant(c))).put_Acquire(VARIANT_TRUE);
  }
  prepared = recording.AddBleachTrack("Bleach1") && recording.AddRatioTrack("Ratio1");
  return prepared;
}

// The values below a stored key, counted.
long StoredValues(const CString& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, CTools::GetMakerKey() + key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return 0;
  DWORD values = 0;
  RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(handle);
  long total = static_cast<long>(values);
  for (LONG i = 0; i < CTools::RegCountSubKeys(key); ++i) total += StoredValues(key + "\\" + CTools::RegSubkeyName(key, i));
  return total;
}

long g_storedValues = 0;

void SaveRecording(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.ready || !PrepareStoredRecording(s)) return state.SkipWithError("no session on the simulated instrument");
  yrel::platform::AnswerEveryCall(IDYES);
  CTools& tools = s.kqv->GetTools();
  for (auto _ : state) {
    if (!tools.SaveRecording("Bench")) return state.SkipWithError("the save failed");
    tools.ClearCalls();
  }
  g_storedValues = StoredValues(CTools::GetRecordConfigurationKey() + "\\Bench");
  state.counters["values"] = static_cast<double>(g_storedValues);
}

void LoadRecording(benchmark::State& state) {
  Session& s = TheSession();
  if (!s.ready || !PrepareStoredRecording(s)) return state.SkipWithError("no session on the simulated instrument");
  yrel::platform::AnswerEveryCall(IDOK);
  CTools& tools = s.kqv->GetTools();
  if (!tools.RegExistKey(CTools::GetRecordConfigurationKey() + "\\Bench") && !tools.SaveRecording("Bench"))
    return state.SkipWithError("nothing stored");
  for (auto _ : state) {
    if (!tools.LoadRecording("Bench")) return state.SkipWithError("the load failed");
    tools.ClearCalls();
    Pump();
  }
}

// The peer: as many rows of (key, name, value) into one table of a database
// file, in one transaction, with bound values.
void SqliteInsertPeer(benchmark::State& state) {
  Session& s = TheSession();
  const long rows = g_storedValues > 0 ? g_storedValues : 2000;
  const std::string path = s.home + "/peer.sqlite";
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return state.SkipWithError("no database");
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS v(k TEXT, n TEXT, d TEXT)", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO v VALUES(?, ?, ?)", -1, &insert, nullptr);
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN; DELETE FROM v", nullptr, nullptr, nullptr);
    for (long i = 0; i < rows; ++i) {
      const std::string key = "UI\\RecordSettings\\Bench\\" + std::to_string(i / 20);
      const std::string name = "Value" + std::to_string(i % 20);
      const std::string value = std::to_string(i * 1.5e-3);
      sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, value.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.counters["values"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(ScanStartPreparation)->Unit(benchmark::kMillisecond);
BENCHMARK(PreparationPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckRecordData)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CheckPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteInsertPeer)->Unit(benchmark::kMillisecond);

// The ratios of each step's time over its peer's, printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [&](const char* step, const char* peer) {
      if (times_.count(step) && times_.count(peer) && times_[peer] > 0)
        std::printf("%s ratio %.2f (%.3f ms against %.3f ms)\n", step, times_[step] / times_[peer], times_[step],
                    times_[peer]);
    };
    ratio("ScanStartPreparation", "PreparationPeer");
    ratio("CheckRecordData/iterations:5", "CheckPeer");
    ratio("SaveRecording", "SqliteInsertPeer");
    ratio("LoadRecording", "SqliteInsertPeer");
  }

 private:
  std::map<std::string, double> times_;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
