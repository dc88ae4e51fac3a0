// The user-interface root's event fan-out as the program meets it: the root
// created by ProgID with the program's own command distributor, logged in
// through the forwarding host on the simulated instrument, and the host's
// property events (a track's sample time changed, 100 a second in use)
// raised to it. "bound" has 50 controls bound to the commands that event
// changes and to their neighbours; each control asks its command again on
// every notice, so the groups read the recording through the host. "unbound"
// is the same events with no control bound. Reported per event: the UI
// thread's time (busy_percent_at_100Hz is that time x 100 per second; the
// target is under 10 %), the bound controls' re-queries (each a round of
// state and value questions through the distributor to the groups and the
// host), and the ratio of bound to unbound time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "automation/testing/FakeAutomationHost.h"
#include "bench/support/FrontisProgram.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "uiroot/testing/RequeryClient.h"

namespace {

using kqv::testing::FakeAutomationHost;

using bench_support::Call;
using bench_support::Pump;

// The root on the simulated instrument, logged in, with one track of one channel.
struct Program : bench_support::FrontisProgram {
  Program() {
    if (ok) SetUpFrame();
  }
  void SetUpFrame() {
    namespace road = yrel::session::testing;
    CComPtr<IKqv> kqv;
    kqv.Attach(FakeAutomationHost::EntryObject());
    CComPtr<IDispatch> session;
    if (!kqv || FAILED(kqv->ExternalDarvoObject(&session)) || !session) {
      ok = false;
      return;
    }
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    CComPtr<IDispatch> track =
        road::CallObject(road::CallObject(settings, road::recording::kTracks), road::collection::kAddNew);
    road::Put(track, road::track::kName, "Track1");
    road::Put(track, road::track::kMultiplexOrder, LONG(1));
    road::Put(track, road::track::kSamplingNumber, LONG(1));
    road::Put(track, road::track::kAcquire, SHORT(-1));
    CComPtr<IDispatch> channel =
        road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
    road::Put(channel, road::data::kName, "Ch1");
    road::Put(channel, road::data::kBitsPerSample, LONG(8));
    road::Put(channel, road::data::kAcquire, true);
    road::Put(settings, road::recording::kScanMode, "Plane");
    VARIANT none;
    VariantInit(&none);
    FakeAutomationHost::FireEvent(1002, none);
    Pump();
  }
};

Program& TheProgram() {
  static Program* program = new Program;  // lives to the process's end, as the program's root does
  return *program;
}

// The commands a track's sample time change announces, and their neighbours on the same dialog page.
const char* const kBound[] = {
    "Scan.Speed", "Scan.State.PixelTime", "Scan.State.ScanTime", "Scan.FrameSize.PixelsX", "Scan.FrameSize.PixelsY",
    "Scan.FrameSize.Zoom", "Scan.FrameSize.Rotation", "Scan.FrameSize.OffsetX", "Scan.FrameSize.OffsetY",
    "Scan.FrameSize.Width", "Scan.FrameSize.Height", "Scan.Run.Continuous", "Scan.Run.Single", "Scan.Run.Stop",
    "Scan.Run.Finish", "Scan.Mode.Frame", "Scan.Mode.Line", "Scan.Mode.Spot", "Scan.Mode.Stack",
    "Scan.Average.Mode", "Scan.Average.Method", "Scan.Average.Number", "Scan.DataDepth.8Bit",
    "Scan.DataDepth.12Bit", "Scan.Page.Mode", "Scan.Page.Channels", "Scan.Page.ZSettings", "Scan.UseROI",
    "Scan.State.OffsetXMicrons", "Scan.State.OffsetYMicrons", "Scan.Scanline.Step", "Scan.Run.TimeSeries",
    "Scan.Run.TimeSeriesBleach", "Scan.Run.MeanROI", "Scan.FrameSize.128", "Scan.FrameSize.256",
    "Scan.FrameSize.512", "Scan.FrameSize.1024", "Stack.NumberSlices", "Stack.Interval", "Stack.CurrentSlice",
    "Stack.SizeMicrons", "Stack.IntervalMicrons", "TimeSeries.End.Number", "TimeSeries.State", "TimeSeries.Pause",
    "TimeSeries.Start.Manual", "TimeSeries.End.Manual", "File.Save", "Options.Settings",
};
static_assert(sizeof(kBound) / sizeof(kBound[0]) == 50);

void Events(benchmark::State& state, bool bound) {
  Program& program = TheProgram();
  if (!program.ok) {
    state.SkipWithError("the program did not start on the simulated instrument");
    return;
  }
  std::unique_ptr<frontis::testing::CRequeryClient> controls;
  if (bound) {
    controls = std::make_unique<frontis::testing::CRequeryClient>(&program.distributor);
    for (const char* name : kBound) controls->Bind(name);
  }
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_I4;
  zero.lVal = 0;
  FakeAutomationHost::TakeCalls();
  double seconds = 0;
  long events = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    FakeAutomationHost::FirePropertyEvent(33, "SampleObservationTime", 1, zero);
    Pump();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++events;
  }
  const double perEvent = events ? seconds / events : 0;
  state.counters["ms_per_event"] = perEvent * 1000;
  state.counters["busy_percent_at_100Hz"] = perEvent * 100 * 100;
  if (controls) {
    int notices = 0;
    for (const char* name : kBound) notices += controls->Of(name).notices;
    state.counters["requeries_per_event"] = events ? static_cast<double>(notices) / static_cast<double>(events) : 0;
  }
  static double unboundPerEvent = 0;
  if (!bound) unboundPerEvent = perEvent;
  if (bound && unboundPerEvent > 0) state.counters["ratio"] = perEvent / unboundPerEvent;
}

void BM_EventsUnbound(benchmark::State& state) { Events(state, false); }
void BM_EventsBoundTo50Controls(benchmark::State& state) { Events(state, true); }
BENCHMARK(BM_EventsUnbound)->Iterations(200);
BENCHMARK(BM_EventsBoundTo50Controls)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
