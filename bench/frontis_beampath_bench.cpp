// The beam-path group's answer to one data change (host event 1002) as the
// program meets it: the root created by ProgID with the program's own
// command distributor, logged in through the forwarding host on the
// simulated instrument, a recording of four acquiring tracks (one channel
// and one laser line each) and its ratio track, and a bound control on
// every one of the 180 beam-path commands that asks its command again on
// each notice. Reported per event: the UI thread's time, the notices and the
// distributor questions the controls asked (seven per notice), and, beside
// it, the same number of bare IDispatch::Invoke calls on a trivial object;
// "ratio" is the event's time over the bare calls' time in process, and
// "ratio_at_50us" the same with 50 us added to every call, as a host in
// another process costs (the target is at most 3; the event itself under
// 16 ms in process, one display frame).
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
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "uiroot/testing/RequeryClient.h"

namespace {

using kqv::testing::FakeAutomationHost;
using Clock = std::chrono::steady_clock;

using bench_support::Call;
using bench_support::Pump;

struct Program : bench_support::FrontisProgram {
  Program() {
    if (ok) SetUpRecording();
  }
  // Four normal tracks and the ratio track (the data server counts orders from 1).
  void SetUpRecording() {
    namespace road = yrel::session::testing;
    CComPtr<IKqv> kqv;
    kqv.Attach(FakeAutomationHost::EntryObject());
    CComPtr<IDispatch> session;
    if (!kqv || FAILED(kqv->ExternalDarvoObject(&session)) || !session) {
      ok = false;
      return;
    }
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    CComPtr<IDispatch> tracks = road::CallObject(settings, road::recording::kTracks);
    if (!road::EmptyCollection(tracks)) {
      ok = false;
      return;
    }
    for (int k = 0; k < 5; ++k) {
      CComPtr<IDispatch> track = road::CallObject(tracks, road::collection::kAddNew);
      road::Put(track, road::track::kName, k < 4 ? ("Track" + std::to_string(k + 1)).c_str() : "Ratio");
      road::Put(track, road::track::kMultiplexOrder, LONG(k + 1));
      road::Put(track, road::track::kSamplingNumber, LONG(1));
      road::Put(track, road::track::kAcquire, SHORT(k < 4 ? -1 : 0));
      if (k == 4) break;
      CComPtr<IDispatch> detector =
          road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
      road::Put(detector, road::detection::kName, "Ch1");
      road::Put(detector, road::detection::kAcquire, true);
      CComPtr<IDispatch> laser =
          road::CallObject(road::CallObject(track, road::track::kIlluminationChannels), road::collection::kAddNew);
      road::Put(laser, road::illumination::kName, "488");
      road::Put(laser, road::illumination::kWavelength, 488.0);
      road::Put(laser, road::illumination::kAcquire, true);
      CComPtr<IDispatch> channel =
          road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
      road::Put(channel, road::data::kName, "Ch1");
      road::Put(channel, road::data::kBitsPerSample, LONG(8));
      road::Put(channel, road::data::kAcquire, true);
    }
    road::Put(settings, road::recording::kScanMode, "Plane");
    CComPtr<IDispatch> object;
    CComPtr<IDarvoRecording> recording;
    if (FAILED(kqv->DarvoRecording(&object)) || !object ||
        FAILED(object->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording)))) {
      ok = false;
      return;
    }
    CComPtr<IDarvoTrack> ratio;
    SHORT found = 0;
    ok = SUCCEEDED(recording->TrackObjectByMultiplexOrder(4, &found, &ratio)) && ratio &&
         SUCCEEDED(ratio->put_IsRatioTrack(VARIANT_TRUE));
    VARIANT none;
    VariantInit(&none);
    FakeAutomationHost::FireEvent(1002, none);
    Pump();
    // Every beam-path command has a control.
    controls = std::make_unique<frontis::testing::CRequeryClient>(&distributor);
    for (int i = 0; i < distributor.GetServedCount(); ++i) {
      CSmallString name;
      if (!distributor.GetServedName(i, name)) continue;
      const std::string command(name);
      if (!command.rfind("BeamPath.", 0) || !command.rfind("DyeDatabase.", 0)) {
        controls->Bind(command);
        names.push_back(command);
      }
    }
  }
  int Notices() const {
    int notices = 0;
    for (const std::string& name : names) notices += controls->Of(name).notices;
    return notices;
  }
  std::unique_ptr<frontis::testing::CRequeryClient> controls;
  std::vector<std::string> names;
};

Program& TheProgram() {
  static Program* program = new Program;  // lives to the process's end, as the program's root does
  return *program;
}

// A trivial automation object: one member that answers at once.
class Trivial : public IDispatch {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (result) {
      result->vt = VT_I4;
      result->lVal = ++calls;
    }
    return S_OK;
  }
  LONG calls = 0;
};

double eventSeconds = 0;
double questionsPerEvent = 0;

void BM_DataChangeOnFourTracks(benchmark::State& state) {
  Program& program = TheProgram();
  if (!program.ok) {
    state.SkipWithError("the program did not start on the simulated instrument");
    return;
  }
  VARIANT none;
  VariantInit(&none);
  const int before = program.Notices();
  double seconds = 0;
  long events = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    FakeAutomationHost::FireEvent(1002, none);
    Pump();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++events;
  }
  const double notices = events ? static_cast<double>(program.Notices() - before) / events : 0;
  eventSeconds = events ? seconds / events : 0;
  questionsPerEvent = notices * 7;
  state.counters["ms_per_event"] = eventSeconds * 1000;
  state.counters["notices_per_event"] = notices;
  state.counters["questions_per_event"] = questionsPerEvent;
}

void BM_BareInvokeCalls(benchmark::State& state) {
  Trivial object;
  const long n = questionsPerEvent > 0 ? static_cast<long>(questionsPerEvent) : 1;
  double seconds = 0;
  long rounds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (long i = 0; i < n; ++i) {
      VARIANT result;
      VariantInit(&result);
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      object.Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
      benchmark::DoNotOptimize(result.lVal);
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++rounds;
  }
  const double perRound = rounds ? seconds / rounds : 0;
  state.counters["calls"] = static_cast<double>(n);
  state.counters["ms_for_calls"] = perRound * 1000;
  // With 50 us added to every call, as an out-of-process host would cost.
  state.counters["ms_for_calls_at_50us"] = (perRound + n * 50e-6) * 1000;
  state.counters["ms_event_at_50us"] = (eventSeconds + questionsPerEvent * 50e-6) * 1000;
  if (perRound > 0) state.counters["ratio"] = eventSeconds / perRound;
  if (n > 0) state.counters["ratio_at_50us"] = (eventSeconds + questionsPerEvent * 50e-6) / (perRound + n * 50e-6);
}

BENCHMARK(BM_DataChangeOnFourTracks)->Iterations(20);
BENCHMARK(BM_BareInvokeCalls)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
