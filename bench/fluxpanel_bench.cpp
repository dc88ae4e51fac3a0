// The method-development interface against the FCS display server's own
// library on the simulated instrument (hardware server booted, the server's
// delivered method database):
// - opening "Method Optimization" (created, shown and its messages handed
//   out), beside the same four templates opened as plain dialogs with no
//   server behind them; the target is at most 300 ms per opening;
// - one typed call through the link's forwarders beside the same call on a
//   direct proxy of the server's object. Each reports the Invoke calls one
//   typed call costs, counted by interposers in front of every object on
//   its road (the forwarders' own included): a forwarder adds at most two
//   against a direct proxy call.
// "ratio" is the path's time over its peer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/WinApp.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using Clock = std::chrono::steady_clock;
using fluxpanel::testing::DarvoStandIn;
using fluxpanel::testing::Drain;
using yrel::com::testing::DispatchInterposer;

constexpr DISPID kMeasureParameters = 7;  // ICorvisto
constexpr DISPID kBeamPath = 75;          // IFcsMeasureParameters
constexpr const char* kBeamPathName = "488/FITC";

// The display server on the booted simulated instrument and a link to it,
// made once and kept to the process's end, as the host keeps them.
struct Session {
  Session() {
    yrel::testing::SetUpTestHome();
    std::remove((yrel::testing::TestHome() + "/METHODS/Methods.mdb").c_str());
    CoInitialize(nullptr);
    yrel::platform::AnswerEveryCall(IDOK);
    ok = yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome());
    for (const char* path : {KETRA_SERVER_PATH, CORRELIX_SERVER_PATH, OUTSIDE_CONTROLS_PATH, CORVISTO_SERVER_PATH})
      ok = ok && SUCCEEDED(yrel::com::testing::RegisterServerLibrary(path));
    if (!ok) return;
    yrel::instrument::SimulatedBoard::Instance().Reset();
    CLSID clsid{};
    ok = SUCCEEDED(CLSIDFromProgID(u"Corvisto.Document", &clsid)) &&
         SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                    reinterpret_cast<void**>(&corvisto))) &&
         SUCCEEDED(hardware.CoCreateInstance(u"Ketra.Document"));
    VARIANT_BOOL booted = VARIANT_FALSE;
    ok = ok && SUCCEEDED(hardware->bBootAll(1, &booted)) && booted;
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; ok && i < 5000 && !complete; ++i) {
      hardware->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    ok = ok && complete;
    if (!ok) return;
    AfxEnableControlContainer();
    app = std::make_unique<CWinApp>("Fluxpanel");
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    SetFluxpanelApp(app.get());
    darvo.corvisto = corvisto;
    link = std::make_unique<CFcsServerLink>();
    darvo.AddRef();
    link->darvo.AttachDispatch(&darvo);
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);
    link->corvisto.SetControlProgram(hardware.p);
    ok = link->SelectBeamPath(kBeamPathName);
    yrel::platform::TakeUiCalls();
  }
  // As the host lets go: the link first, then the instrument shut down.
  void End() {
    if (link) link->corvisto.SetControlProgram(static_cast<IDispatch*>(nullptr));
    link.reset();
    SetFluxpanelApp(nullptr);
    app.reset();
    Drain();
    if (hardware) {
      VARIANT_BOOL done;
      hardware->bBootAll(0, &done);
    }
    hardware.Release();
    darvo.corvisto = nullptr;
    corvisto.Release();
    Drain();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  bool ok = false;
  CComPtr<IDispatch> corvisto;
  CComPtr<IKetra> hardware;
  DarvoStandIn darvo;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<CFcsServerLink> link;
};

Session* g_session = nullptr;
Session& TheSession() {
  if (!g_session) g_session = new Session;
  return *g_session;
}

bool Ready(benchmark::State& state) {
  if (TheSession().ok) return true;
  state.SkipWithError("the FCS display server did not start on the simulated instrument");
  return false;
}

double g_plainOpenSeconds = 0, g_settlingSeconds = 0;

// What the configuration page's opening asks of the instrument itself: the
// two puts that switch the lasers again (the additional shutter and the
// attenuation step), each of which lets the lasers settle in the FCS
// controller. Written back with the values they have.
void BM_LaserSettlingPuts(benchmark::State& state) {
  if (!Ready(state)) return;
  CKqvProxy<IFcsMeasureParameters>& parameters = TheSession().link->parameters.driver;
  const VARIANT_BOOL shutter = parameters.get_EnableAdditionalLaserShutter();
  const LONG step = parameters.get_AOTFFactor();
  double seconds = 0;
  long rounds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    parameters.put_EnableAdditionalLaserShutter(shutter);
    parameters.put_AOTFFactor(step);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    ++rounds;
  }
  g_settlingSeconds = rounds ? seconds / rounds : 0;
  state.counters["ms_per_two_puts"] = g_settlingSeconds * 1000;
}

// The peer: the window's template and its three pages' templates opened as
// plain dialogs (their controls included), no server asked.
void BM_OpenTemplatesAsPlainDialogs(benchmark::State& state) {
  if (!Ready(state)) return;
  double seconds = 0;
  long opened = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    CDialog window, pages[3];
    bool made = window.Create(CMethodOptimizationDlg::kTemplate) != FALSE;
    const UINT pageTemplates[] = {176, 177, 178};
    for (int i = 0; i < 3; ++i) made = made && pages[i].Create(pageTemplates[i], &window);
    ShowWindow(window.m_hWnd, SW_SHOW);
    Drain();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    ++opened;
    for (CDialog& page : pages)
      if (page.m_hWnd) page.DestroyWindow();
    if (window.m_hWnd) window.DestroyWindow();
    Drain();
    if (!made) {
      state.SkipWithError("a template did not open");
      return;
    }
  }
  g_plainOpenSeconds = opened ? seconds / opened : 0;
  state.counters["ms_per_open"] = g_plainOpenSeconds * 1000;
}

void BM_OpenMethodOptimizationWindow(benchmark::State& state) {
  if (!Ready(state)) return;
  Session& session = TheSession();
  double seconds = 0, longest = 0;
  long opened = 0;
  for (auto _ : state) {
    CMethodOptimizationDlg window;
    const auto start = Clock::now();
    window.AttachLink(session.link.get());
    const bool made = window.CreateModeless() != FALSE;
    ShowWindow(window.m_hWnd, SW_SHOW);
    Drain();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    longest = std::max(longest, took);
    ++opened;
    if (window.m_hWnd) window.DestroyWindow();
    window.AttachLink(nullptr);
    Drain();
    yrel::platform::TakeUiCalls();
    if (!made) {
      state.SkipWithError("the window did not open");
      return;
    }
  }
  const double perOpen = opened ? seconds / opened : 0;
  state.counters["ms_per_open"] = perOpen * 1000;
  state.counters["ms_longest"] = longest * 1000;
  state.counters["within_300ms"] = longest <= 0.3 ? 1 : 0;
  state.counters["ms_beside_laser_settling"] = (perOpen - g_settlingSeconds) * 1000;
  if (g_plainOpenSeconds > 0) state.counters["ratio"] = perOpen / g_plainOpenSeconds;
}

// ---- one typed call: forwarder against direct proxy ----

// A new reference to the server's object a typed call would reach.
IDispatch* CurrentParameters() { return TheSession().link->corvisto.MeasureParameters(); }
IDispatch* CurrentBeamPath() {
  CKqvProxy<IFcsMeasureParameters> parameters(CurrentParameters(), TRUE);
  return parameters.BeamPath();
}

// An interposer that answers `dispid` with another interposer in front of
// the object the real call gives, so that the next step's calls are counted.
DispatchInterposer* CountingStep(IDispatch* real, DISPID dispid, IDispatch* next, DispatchInterposer** nextStep) {
  DispatchInterposer* step = DispatchInterposer::Create(real);
  *nextStep = DispatchInterposer::Create(next);
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_DISPATCH, answer.pdispVal = *nextStep;
  step->AnswerAt(dispid, answer);
  return step;
}

// The link back on the server's root, holding its own reference.
void Restore(Session& session) {
  session.corvisto.p->AddRef();
  session.link->corvisto.AttachDispatch(session.corvisto.p);
}

int TotalCalls(std::initializer_list<DispatchInterposer*> steps) {
  int calls = 0;
  for (DispatchInterposer* step : steps) calls += static_cast<int>(step->Log().size());
  return calls;
}

// The Invoke calls of one get_MeasureTime: directly, and through the
// link's current-parameters forwarder (which asks the root each time).
struct ParameterCounts {
  double direct = 0, forwarded = 0;
};
ParameterCounts CountParameterCall() {
  Session& session = TheSession();
  ParameterCounts counts;
  CComPtr<IDispatch> parameters;
  parameters.Attach(CurrentParameters());
  DispatchInterposer* object = DispatchInterposer::Create(parameters);
  {
    CKqvProxy<IFcsMeasureParameters> direct(object, FALSE);
    direct.get_MeasureTime();
  }
  counts.direct = TotalCalls({object});
  object->ClearLog();

  DispatchInterposer* root = DispatchInterposer::Create(session.corvisto);
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_DISPATCH, answer.pdispVal = object;
  root->AnswerAt(kMeasureParameters, answer);
  session.link->corvisto.AttachDispatch(root, FALSE);
  DispatchInterposer* forwarder = DispatchInterposer::Create(&session.link->parameters);
  {
    CKqvProxy<IFcsMeasureParameters> through(forwarder, FALSE);
    through.get_MeasureTime();
  }
  counts.forwarded = TotalCalls({forwarder, root, object});
  Restore(session);
  forwarder->Release();
  root->Clear();
  root->Release();
  object->Release();
  return counts;
}

// The Invoke calls of one get_Name on the beam path of the current
// parameters: directly, and through the beam-path forwarder inside the
// parameters' forwarder (two forwarders, each asking its owner).
ParameterCounts CountBeamPathCall() {
  Session& session = TheSession();
  ParameterCounts counts;
  CComPtr<IDispatch> parameters, beamPath;
  parameters.Attach(CurrentParameters());
  beamPath.Attach(CurrentBeamPath());
  DispatchInterposer* path = nullptr;
  DispatchInterposer* params = CountingStep(parameters, kBeamPath, beamPath, &path);
  {
    CKqvProxy<IFcsBeamPath> direct(path, FALSE);
    direct.get_Name();
  }
  counts.direct = TotalCalls({path});
  path->ClearLog();

  DispatchInterposer* root = DispatchInterposer::Create(session.corvisto);
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_DISPATCH, answer.pdispVal = params;
  root->AnswerAt(kMeasureParameters, answer);
  session.link->corvisto.AttachDispatch(root, FALSE);
  DispatchInterposer* forwarder = DispatchInterposer::Create(&session.link->parameters.beamPath);
  {
    CKqvProxy<IFcsBeamPath> through(forwarder, FALSE);
    through.get_Name();
  }
  // The inner forwarder's own Invoke is the one the outer makes on it.
  counts.forwarded = TotalCalls({forwarder, root, params, path}) + 1;
  Restore(session);
  forwarder->Release();
  root->Clear();
  root->Release();
  params->Clear();
  params->Release();
  path->Release();
  return counts;
}

double g_directParametersSeconds = 0, g_directBeamPathSeconds = 0;

template <class F>
double TimeCalls(benchmark::State& state, F&& call) {
  const auto start = Clock::now();
  long calls = 0;
  for (auto _ : state) {
    call();
    ++calls;
  }
  return calls ? std::chrono::duration<double>(Clock::now() - start).count() / calls : 0;
}

void BM_DirectProxyCall(benchmark::State& state) {
  if (!Ready(state)) return;
  CKqvProxy<IFcsMeasureParameters> direct(CurrentParameters(), TRUE);
  g_directParametersSeconds = TimeCalls(state, [&] { benchmark::DoNotOptimize(direct.get_MeasureTime()); });
  state.counters["invokes_per_call"] = CountParameterCall().direct;
}

void BM_ForwarderCall(benchmark::State& state) {
  if (!Ready(state)) return;
  CKqvProxy<IFcsMeasureParameters>& through = TheSession().link->parameters.driver;
  const double seconds = TimeCalls(state, [&] { benchmark::DoNotOptimize(through.get_MeasureTime()); });
  const ParameterCounts counts = CountParameterCall();
  state.counters["invokes_per_call"] = counts.forwarded;
  state.counters["invokes_added"] = counts.forwarded - counts.direct;
  state.counters["within_two_added"] = counts.forwarded - counts.direct <= 2 ? 1 : 0;
  if (g_directParametersSeconds > 0) state.counters["ratio"] = seconds / g_directParametersSeconds;
}

void BM_DirectBeamPathCall(benchmark::State& state) {
  if (!Ready(state)) return;
  CKqvProxy<IFcsBeamPath> direct(CurrentBeamPath(), TRUE);
  g_directBeamPathSeconds = TimeCalls(state, [&] { benchmark::DoNotOptimize(direct.get_Name()); });
  state.counters["invokes_per_call"] = CountBeamPathCall().direct;
}

void BM_NestedForwarderCall(benchmark::State& state) {
  if (!Ready(state)) return;
  CKqvProxy<IFcsBeamPath>& through = TheSession().link->parameters.beamPath.driver;
  const double seconds = TimeCalls(state, [&] { benchmark::DoNotOptimize(through.get_Name()); });
  const ParameterCounts counts = CountBeamPathCall();
  state.counters["invokes_per_call"] = counts.forwarded;
  state.counters["invokes_added_per_forwarder"] = (counts.forwarded - counts.direct) / 2;
  state.counters["within_two_added_per_forwarder"] = counts.forwarded - counts.direct <= 4 ? 1 : 0;
  if (g_directBeamPathSeconds > 0) state.counters["ratio"] = seconds / g_directBeamPathSeconds;
}

BENCHMARK(BM_LaserSettlingPuts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenTemplatesAsPlainDialogs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenMethodOptimizationWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DirectProxyCall);
BENCHMARK(BM_ForwarderCall);
BENCHMARK(BM_DirectBeamPathCall);
BENCHMARK(BM_NestedForwarderCall);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_session) g_session->End();
  return 0;
}
