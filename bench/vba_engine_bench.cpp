// Speed of the macro engine: a million iterations of arithmetic on a Single
// array element and a built-in call against the same loop in perl; a
// late-bound property get and put from a macro against the same calls made
// through IDispatch::Invoke from C++; and how soon a stop from another
// thread ends a busy loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <time.h>

#include "platform/atl/AtlBase.h"
#include "platform/com/DispatchCall.h"
#include "platform/vba/Apc.h"

#define IBENCHAPP_MEMBERS(M)                  \
  M(PROPGET, 1, Level, (RETVAL LONG* value))  \
  M(PROPPUT, 1, Level, (LONG value))
YREL_DUAL_INTERFACE(IBenchApp, IDispatch, IBENCHAPP_MEMBERS, 0x6B2E7CF7, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E,
                    0x08, 0x3D, 0x47);

namespace {

class CBenchApp : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IBenchApp> {
 public:
  BEGIN_COM_MAP(CBenchApp)
  COM_INTERFACE_ENTRY(IBenchApp)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHODIMP get_Level(LONG* value) override {
    *value = level_;
    return S_OK;
  }
  STDMETHODIMP put_Level(LONG value) override {
    level_ = value;
    return S_OK;
  }

 private:
  LONG level_ = 1;
};

struct Engine {
  Engine() {
    CoInitialize(nullptr);
    CComObject<CBenchApp>::CreateInstance(&app);
    app->AddRef();
    ApcCreateEngine(nullptr, u"Bench", app, &engine);
    engine->CreateProject(&project);
    project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr);
  }
  ~Engine() {
    project->Release();
    engine->Close();
    engine->Release();
    app->Release();
    CoUninitialize();
  }
  HRESULT Run(const char16_t* source, const char16_t* macro) {
    project->PutSource(u"Module1", source);
    return project->RunProcedure(u"Module1", macro);
  }
  CComObject<CBenchApp>* app = nullptr;
  IApc* engine = nullptr;
  IApcProject* project = nullptr;
};

constexpr const char16_t* kLoop =
    u"Sub Loop()\n"
    u"  Dim a(99) As Single, i As Long\n"
    u"  For i = 1 To 1000000\n"
    u"    a(i Mod 100) = a(i Mod 100) * 0.5 + Sqr(i)\n"
    u"  Next\n"
    u"End Sub\n";
constexpr const char* kPerlLoop =
    "perl -e 'my @a = (0) x 100; for my $i (1 .. 1000000) { $a[$i % 100] = $a[$i % 100] * 0.5 + sqrt($i); }'";

// Processor time, which other work on a loaded machine does not inflate:
// this thread's, and that of the children waited for.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double ChildrenSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Seconds {
  double wall = 0, cpu = 0;
  double best = 1e300;  // the least processor time of one run
  void Add(double w, double c) {
    wall += w;
    cpu += c;
    best = std::min(best, c);
  }
};

// One run of the loop in perl, its start included; false when perl fails.
bool PerlRun(Seconds* spent) {
  const double cpu = ChildrenSeconds();
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(kPerlLoop, "r");
  if (!pipe) return false;
  const int status = pclose(pipe);
  if (status != 0) return false;
  spent->Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), ChildrenSeconds() - cpu);
  return true;
}

// The engine and perl take turns, so a change of the machine's load falls
// on both; the ratio is of processor time, with the wall-clock one and the
// ratio of each side's best run beside it.
void BM_ArithmeticLoopAgainstPerl(benchmark::State& state) {
  Engine e;
  Seconds engine, perl;
  for (auto _ : state) {
    const double cpu = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (FAILED(e.Run(kLoop, u"Loop"))) return state.SkipWithError("the loop failed");
    engine.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), ThreadSeconds() - cpu);
    state.PauseTiming();
    const bool ran = PerlRun(&perl);
    state.ResumeTiming();
    if (!ran) return state.SkipWithError("perl is not available");
  }
  const double n = double(state.iterations());
  state.counters["perl_s"] = perl.cpu / n;
  state.counters["engine_s"] = engine.cpu / n;
  state.counters["perl_over_engine"] = perl.cpu / engine.cpu;
  state.counters["perl_over_engine_wall"] = perl.wall / engine.wall;
  state.counters["perl_over_engine_best"] = perl.best / engine.best;
}
BENCHMARK(BM_ArithmeticLoopAgainstPerl)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kCalls = 100000;

// The same pair made from C++ twice: through the platform's DispatchInvoke
// (the peer of the goal), and straight through IDispatch::Invoke with its
// arguments on the stack.
void BM_LateBoundGetPutAgainstInvoke(benchmark::State& state) {
  Engine e;
  double macro = 0, direct = 0, raw = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    e.Run(u"Sub Calls()\n  Dim i As Long, x As Long\n  For i = 1 To 100000\n    x = Application.Level\n"
          u"    Application.Level = x\n  Next\nEnd Sub\n",
          u"Calls");
    macro += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
      VARIANT value;
      yrel::com::DispatchInvoke(e.app, 1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, 0, &value);
      yrel::com::DispatchInvoke(e.app, 1, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
    }
    direct += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    IDispatch* object = e.app;
    for (int i = 0; i < kCalls; ++i) {
      VARIANT value;
      VariantInit(&value);
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      object->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &value, nullptr,
                     nullptr);
      DISPID put = DISPID_PROPERTYPUT;
      DISPPARAMS one{&value, &put, 1, 1};
      object->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr);
    }
    raw += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["macro_us_per_pair"] = macro / double(state.iterations()) / kCalls * 1e6;
  state.counters["invoke_us_per_pair"] = direct / double(state.iterations()) / kCalls * 1e6;
  state.counters["macro_over_invoke"] = macro / direct;
  state.counters["macro_over_raw_invoke"] = macro / raw;
}
BENCHMARK(BM_LateBoundGetPutAgainstInvoke)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StopEndsABusyLoop(benchmark::State& state) {
  Engine e;
  double worst = 0;
  for (auto _ : state) {
    std::atomic<bool> stopped{false};
    std::chrono::steady_clock::time_point asked;
    std::thread stopper([&] {
      VARIANT_BOOL running = VARIANT_FALSE;
      while (running == VARIANT_FALSE) e.engine->get_MacroRunning(&running);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      asked = std::chrono::steady_clock::now();
      e.engine->StopAllMacros();
      stopped = true;
    });
    e.Run(u"Sub Busy()\n  Dim n As Long\n  Do\n    n = (n + 1) Mod 1000\n  Loop\nEnd Sub\n", u"Busy");
    const auto ended = std::chrono::steady_clock::now();
    stopper.join();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(ended - asked).count());
  }
  state.counters["worst_stop_ms"] = worst;
}
BENCHMARK(BM_StopEndsABusyLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
