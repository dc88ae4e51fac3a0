// The tool functions around a scan start on the simulated instrument, with
// 4 tracks of 8 detection channels each: the preparation (the track check
// and the light-path switch, through the COM runtime to the real servers)
// and the full recording check, each against its peer: the same number of
// Invoke round trips on the recording's track objects timed alone. The
// peers' counter gives their dispatch calls; after the runs "ratio" is each
// step's time over its peer's (the targets: preparation at most 10 ms, the
// check at most 50 ms, both in the step's own time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <string>

#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/DarvoItemProxies.h"
#include "automation/host/Kqv.h"
#include "automation/host/KqvVbaApp.h"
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

}  // namespace

BENCHMARK(ScanStartPreparation)->Unit(benchmark::kMillisecond);
BENCHMARK(PreparationPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckRecordData)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CheckPeer)->Unit(benchmark::kMillisecond);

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
