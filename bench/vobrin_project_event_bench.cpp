// Property events delivered to a macro project: a server's
// ThrowObjectPropertyChanged on the host's event handler, posted to the main
// frame and delivered from the message loop to the FullSystemEvent procedure
// of an open project's document module, against the same delivery to a C++
// sink of an external entry object with no project open. "ratio" is the
// project's time per event over the sink's (the target is at most 3);
// "bytes_left" is the heap still allocated after 10,000 more events beyond
// what was allocated before them (the target is 0, memory flat).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/host/KqvVbaApp.h"
#include "automation/host/KqvVbaDoc.h"
#include "interfaces/automation/IKqvApplication.h"
#include "interfaces/automation/IVobrinProject.h"
#include "platform/atl/AtlBase.h"
#include "platform/vba/Apc.h"
#include "platform/vba/ApcControl.h"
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

void PumpAll() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

struct Host {
  Host() {
    CoInitialize(nullptr);
    yrel::platform::AnswerEveryCall(IDOK);
    app = new CKqvVbaApp;
    app->InitInstance();
    app->SetEventDeliveryEnabled(TRUE);
    CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_ALL, IID_IKqvApplication, reinterpret_cast<void**>(&entry));
    handler.Attach(app->CreateEventHandler());
  }
  CKqvVbaApp* app = nullptr;
  CComPtr<IKqvApplication> entry;
  CountingSink sink;
  CComPtr<IDispatch> handler;
};

Host& TheHost() {
  static Host* host = new Host;
  return *host;
}

struct Event {
  Event() {
    for (VARIANT& arg : args) VariantInit(&arg);
    args[3].vt = VT_I4, args[3].lVal = 21;  // last first: event, name, property, value
    args[2].vt = VT_BSTR, args[2].bstrVal = SysAllocString(u"Ketra Status");
    args[1].vt = VT_I4, args[1].lVal = 1;
    args[0].vt = VT_R8, args[0].dblVal = 42.0;
  }
  ~Event() { SysFreeString(args[2].bstrVal); }
  void Throw(IDispatch* handler) {
    DISPPARAMS params{args, nullptr, 4, 0};
    handler->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  VARIANT args[4];
};

// Seconds per event over `count` events, each delivered before the next.
double PerEvent(Host& host, Event& event, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    event.Throw(host.handler);
    PumpAll();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

void PropertyEventsToAProjectsProcedure(benchmark::State& state) {
  Host& host = TheHost();
  Event event;
  constexpr int kEvents = 10000;
  double sink = 0, project = 0, leftBytes = 0;
  LONG delivered = 0;
  for (auto _ : state) {
    // The C++ sink of an entry object, no project open.
    DWORD cookie = 0;
    AtlAdvise(host.entry, static_cast<IDispatch*>(&host.sink), IID__IKqvApplicationEvents, &cookie);
    PerEvent(host, event, 1000);
    sink = PerEvent(host, event, kEvents);
    AtlUnadvise(host.entry, IID__IKqvApplicationEvents, cookie);

    // A project whose document module counts the events.
    SHORT success = 0;
    IVobrinProject* object = host.app->ProjectNew(&success);
    CKqvVbaDoc* doc = host.app->Projects().back();
    doc->GetEngineProject()->PutSource(
        u"KqvVbaDocFile",
        u"Dim Seen As Long\n"
        u"Private Sub KqvVbaDocFile_FullSystemEvent(EventNr, ObjName, PropertyNr, Param)\n"
        u"  If EventNr = eEventBootProgress Then Seen = Seen + 1\n"
        u"End Sub\n"
        u"Sub Report()\n  Debug.Print Seen\nEnd Sub\n");
    doc->GetEngineProject()->put_Mode(APC_MODE_RUN);
    PerEvent(host, event, 1000);
    project = PerEvent(host, event, kEvents);
    const size_t before = mallinfo2().uordblks;
    PerEvent(host, event, kEvents);
    const size_t after = mallinfo2().uordblks;
    leftBytes = static_cast<double>(after > before ? after - before : 0);
    yrel::vba::TakeMacroLog();
    doc->GetEngineProject()->RunProcedure(u"KqvVbaDocFile", u"Report");
    const auto log = yrel::vba::TakeMacroLog();
    delivered = log.empty() ? 0 : std::atol(log.back().c_str());
    object->Release();
    doc->SetModifiedFlag(FALSE);
    host.app->ProjectCloseAll();
  }
  state.counters["sink_us"] = 1e6 * sink;
  state.counters["project_us"] = 1e6 * project;
  state.counters["ratio"] = project / sink;
  state.counters["bytes_left"] = leftBytes;
  state.counters["procedure_calls"] = static_cast<double>(delivered);
}

BENCHMARK(PropertyEventsToAProjectsProcedure)->Unit(benchmark::kMillisecond)->Iterations(1);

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
