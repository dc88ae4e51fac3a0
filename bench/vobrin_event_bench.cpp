// The automation host's event delivery: a server's ThrowObjectPropertyChanged
// on the host's event handler, posted as a record to the main frame and
// delivered from the message loop to three sinks of an external entry
// object, against the window layer's bare round trip of one posted message
// to a window procedure. "ratio" is delivery time over round-trip time per
// event (the target is at most 4); "bytes_left" is the heap still allocated
// after 100,000 events beyond what was allocated before them (the target is 0).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/host/KqvVbaApp.h"
#include "interfaces/automation/IKqvApplication.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/ClassObjects.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

class CountingSink final : public IDispatch {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__IKqvApplicationEvents) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    calls += params ? 1 : 0;
    return S_OK;
  }
  long calls = 0;
};

LONG g_windowCalls = 0;
LRESULT CALLBACK Counter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ++g_windowCalls;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void PumpOne() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The host started as its library starts it, one entry object with three sinks.
struct Host {
  Host() {
    CoInitialize(nullptr);
    yrel::platform::AnswerEveryCall(IDOK);
    app = new CKqvVbaApp;
    app->InitInstance();
    app->SetEventDeliveryEnabled(TRUE);
    CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_ALL, IID_IKqvApplication, reinterpret_cast<void**>(&entry));
    for (CountingSink& sink : sinks) AtlAdvise(entry, static_cast<IDispatch*>(&sink), IID__IKqvApplicationEvents, &cookie);
    handler.Attach(app->CreateEventHandler());
  }
  CKqvVbaApp* app = nullptr;
  CComPtr<IKqvApplication> entry;
  CountingSink sinks[3];
  CComPtr<IDispatch> handler;
  DWORD cookie = 0;
};

Host& TheHost() {
  static Host* host = new Host;
  return *host;
}

double RoundTripSeconds() {
  static HWND window = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Counter;
    wc.lpszClassName = "VobrinBenchCounter";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "VobrinBenchCounter", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }();
  constexpr int kRuns = 20000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    PostMessageA(window, WM_APP, 21, i);
    PumpOne();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

// One property event as the data server raises it.
void Throw(IDispatch* handler, VARIANT* args) {
  DISPPARAMS params{args, nullptr, 4, 0};
  handler->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

void PropertyEventToThreeSinks(benchmark::State& state) {
  Host& host = TheHost();
  VARIANT args[4];
  for (VARIANT& arg : args) VariantInit(&arg);
  args[3].vt = VT_I4, args[3].lVal = 21;  // last first: event, name, property, value
  args[2].vt = VT_BSTR, args[2].bstrVal = SysAllocString(u"Ketra Status");
  args[1].vt = VT_I4, args[1].lVal = 1;
  args[0].vt = VT_R8, args[0].dblVal = 42.0;
  for (int i = 0; i < 1000; ++i) Throw(host.handler, args), PumpOne();  // warm
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Throw(host.handler, args);
    PumpOne();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perEvent = total / state.iterations();
  state.counters["event_us"] = 1e6 * perEvent;
  state.counters["roundtrip_us"] = 1e6 * RoundTripSeconds();
  state.counters["ratio"] = perEvent / (state.counters["roundtrip_us"] / 1e6);
  state.counters["sink_calls"] = static_cast<double>(host.sinks[2].calls);

  // What 100,000 more events leave behind.
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 100000; ++i) Throw(host.handler, args), PumpOne();
  const size_t after = mallinfo2().uordblks;
  state.counters["bytes_left"] = static_cast<double>(after > before ? after - before : 0);
  SysFreeString(args[2].bstrVal);
}

BENCHMARK(PropertyEventToThreeSinks)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The host registers its classes: into a program folder of the run's own.
  std::string home = (std::filesystem::temp_directory_path() / "yrel-bench-XXXXXX").string();
  if (mkdtemp(home.data())) setenv("YREL_HOME", home.c_str(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
