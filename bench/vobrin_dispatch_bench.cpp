// One member of a hardware automation object called by a macro, through
// IDispatch::Invoke on the object (its member frame, wrapper and proxy to
// the hardware server, the text conversions included), against the same
// member called by IDispatch::Invoke directly on the hardware server's
// device object. A get and a put of a 32-bit number (a laser's state), of a
// double (its power in percent) and of a text (the laser's name; a filter
// wheel's position by filter name). Both roads run interleaved in each
// iteration on the booted simulated instrument; "ratio" is the object's time
// over the direct time per call (the target is at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/hardware/CoFilterSets.h"
#include "automation/hardware/CoLasers.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program folder of its own, made before anything reads the registry.
struct Home {
  Home() {
    char folder[] = "/tmp/vobrin-dispatch-bench-XXXXXX";
    home = mkdtemp(folder);
    setenv("YREL_HOME", home.c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  ~Home() { std::filesystem::remove_all(home); }
  std::string home;
};

// The hardware server booted once for the program; a lasers and a filter
// sets object bound below its hardware object, and the same devices as the
// server hands them out.
struct Session : Home {
  Session() {
    CoInitialize(nullptr);
    if (FAILED(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH)) ||
        FAILED(document.CoCreateInstance(u"Ketra.Document")) ||
        !yrel::instrument::InstallSimulatedInstrument(home))
      return;
    yrel::instrument::SimulatedBoard::Instance().Reset();
    VARIANT_BOOL booted = VARIANT_FALSE;
    if (FAILED(document->bBootAll(1, &booted)) || !booted) return;
    CComPtr<IDispatch> objects;
    if (FAILED(document->pHardwareObjects(&objects))) return;
    hardware.AttachDispatch(objects.Detach());
    CComPtr<IKetraLasers> typedLasers;
    CComPtr<IKetraFilterSets> typedSets;
    if (CoLasers::Create(&hardware, &typedLasers) != S_OK || CoFilterSets::Create(&hardware, &typedSets) != S_OK)
      return;
    lasers = typedLasers;
    sets = typedSets;
    laser = static_cast<CoLasers*>(typedLasers.p)->GetWrapper().ItemDriver().m_lpDispatch;
    wheel = static_cast<CoFilterSets*>(typedSets.p)->GetWrapper().ItemDriver().m_lpDispatch;
    CComVariant id;
    if (FAILED(Call(sets, 2, DISPATCH_PROPERTYGET, {}, &id)) || id.vt != VT_BSTR) return;
    filterId = id;
    ready = laser && wheel;
  }
  ~Session() {
    lasers.Release();
    sets.Release();
    laser.Release();
    wheel.Release();
    hardware.ReleaseDispatch();
    if (document) {
      VARIANT_BOOL ok;
      document->bBootAll(0, &ok);
    }
    document.Release();
    CoUninitialize();
  }
  static HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<CComVariant> args, VARIANT* result) {
    std::vector<VARIANT> values(args.begin(), args.end());
    return yrel::com::DispatchInvoke(object, dispid, flags, values.empty() ? nullptr : values.data(),
                                     static_cast<UINT>(values.size()), result);
  }
  CComPtr<IKetra> document;
  CKqvProxy<IHardware> hardware;
  CComPtr<IDispatch> lasers, sets, laser, wheel;
  CComVariant filterId;
  bool ready = false;
};

Session& TheSession() {
  static Session session;
  return session;
}

// One member on both roads: (object, DISPID, kind) against (device, DISPID, kind).
struct Road {
  CComPtr<IDispatch> Session::*object;
  DISPID dispid;
  WORD flags;
  CComPtr<IDispatch> Session::*device;
  DISPID serverDispid;
  WORD serverFlags;
};

double Time(IDispatch* object, DISPID dispid, WORD flags, const std::vector<CComVariant>& args) {
  CComVariant result;
  const auto start = Clock::now();
  const HRESULT hr = Session::Call(object, dispid, flags, args, flags == DISPATCH_PROPERTYPUT ? nullptr : &result);
  const auto end = Clock::now();
  benchmark::DoNotOptimize(hr);
  return std::chrono::duration<double>(end - start).count();
}

void Member(benchmark::State& state, Road road, std::vector<CComVariant> (*argument)(Session&)) {
  Session& s = TheSession();
  if (!s.ready) {
    state.SkipWithError("the hardware server did not boot");
    return;
  }
  const std::vector<CComVariant> args = argument(s);
  double ours = 0, direct = 0;
  for (auto _ : state) {
    ours += Time(s.*road.object, road.dispid, road.flags, args);
    direct += Time(s.*road.device, road.serverDispid, road.serverFlags, args);
  }
  state.counters["ratio"] = direct > 0 ? ours / direct : 0;
  state.counters["object_ns"] = benchmark::Counter(ours * 1e9 / double(state.iterations()));
  state.counters["direct_ns"] = benchmark::Counter(direct * 1e9 / double(state.iterations()));
}

std::vector<CComVariant> None(Session&) { return {}; }
std::vector<CComVariant> Off(Session&) { return {CComVariant(LONG(0))}; }
std::vector<CComVariant> Percent(Session&) { return {CComVariant(10.0)}; }
std::vector<CComVariant> FilterId(Session& s) { return {s.filterId}; }

constexpr WORD kGet = DISPATCH_PROPERTYGET, kPut = DISPATCH_PROPERTYPUT, kMethod = DISPATCH_METHOD;

void I4Get(benchmark::State& state) { Member(state, {&Session::lasers, 1, kGet, &Session::laser, 2, kGet}, None); }
void I4Put(benchmark::State& state) { Member(state, {&Session::lasers, 1, kPut, &Session::laser, 2, kPut}, Off); }
void R8Get(benchmark::State& state) { Member(state, {&Session::lasers, 2, kGet, &Session::laser, 3, kGet}, None); }
void R8Put(benchmark::State& state) {
  Member(state, {&Session::lasers, 2, kPut, &Session::laser, 3, kPut}, Percent);
}
void BstrGet(benchmark::State& state) {
  Member(state, {&Session::lasers, 5, kMethod, &Session::laser, 13, kMethod}, None);
}
void BstrPut(benchmark::State& state) {
  Member(state, {&Session::sets, 2, kPut, &Session::wheel, 20, kMethod}, FilterId);
}

}  // namespace

BENCHMARK(I4Get);
BENCHMARK(I4Put);
BENCHMARK(R8Get);
BENCHMARK(R8Put);
BENCHMARK(BstrGet);
BENCHMARK(BstrPut);
BENCHMARK_MAIN();
