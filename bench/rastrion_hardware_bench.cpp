// The grab-buffer round trip: WaitForNextGrabBuffer and ReleaseGrabBuffer
// called directly on IYrelDspGrabBuffers, against the access layer's
// DspWaitForNextGrabBuffer and DspReleaseGrabBuffer on the same server, with
// tracing off and with grab-buffer tracing (level 32) on. Both roads run
// interleaved in each iteration; "ratio" is access-layer time over direct
// time. On the booted hardware server (simulated unit) the server's delivery
// of the scanned lines sets the pace; on the hardware double, whose buffers
// are always ready, the cost of the layer itself shows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program folder of its own, made before anything reads the registry.
struct Home {
  Home() {
    char folder[] = "/tmp/rastrion-bench-XXXXXX";
    home = mkdtemp(folder);
    setenv("YREL_HOME", home.c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  ~Home() { std::filesystem::remove_all(home); }
  std::string home;
};

// The hardware server booted once for the program, with a scan running.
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
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
    if (!ref.Attach(document) || !model.Identify(&ref) || !access.Initialize(&ref, &model)) return;
    dsp = ref.GetDsp("Dsp1");
    if (!dsp || FAILED(dsp->QueryInterface(__uuidof(IYrelDspGrabBuffers), reinterpret_cast<void**>(&grab)))) return;
    ready = access.DspSetUsedTracks(1, 0, 0, 0, 0) && access.DspSetMultiplexer(0, 0, -1, -1, -1) &&
            access.DspSetScanFrequency(1000.0, 1.0) &&
            access.DspSetScanField(512, 64, 1, 1, 0, 7.9, 63.0, 1.0, 0, 1, 1, 1, 1, 0, 0, 64, 0, 0) &&
            access.DspStartScan(SCANFLAG_CONTINUOUS);
  }
  ~Session() {
    if (ready) access.DspStopScan();
    grab.Release();
    dsp.Release();
    if (document) {
      VARIANT_BOOL ok;
      document->bBootAll(0, &ok);
    }
    document.Release();
    CoUninitialize();
  }
  CComPtr<IKetra> document;
  CHardwareRef ref;
  CScanHardwareModel model;
  CHardwareAccess access;
  CComPtr<IYrelDsp> dsp;
  CComPtr<IYrelDspGrabBuffers> grab;
  bool ready = false;
};

Session& TheSession() {
  static Session session;
  return session;
}

bool Direct(Session& s) {
  long bytes = 0, stamps = 0, handle = 0;
  void* data = nullptr;
  if (s.grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle) != S_OK) return false;
  benchmark::DoNotOptimize(data);
  return s.grab->ReleaseGrabBuffer(handle) == S_OK;
}

bool Layer(Session& s) {
  long bytes = 0, stamps = 0, handle = 0;
  void* data = nullptr;
  if (!s.access.DspWaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle)) return false;
  benchmark::DoNotOptimize(data);
  return s.access.DspReleaseGrabBuffer(handle);
}

void RoundTrip(benchmark::State& state, long traceFlags) {
  Session& s = TheSession();
  if (!s.ready) {
    state.SkipWithError("the hardware server did not start a scan");
    return;
  }
  s.access.SetTraceFlags(traceFlags);
  constexpr int kBatch = 64;
  double direct = 0, layer = 0;
  for (auto _ : state) {
    double spent = 0;
    for (int i = 0; i < kBatch; ++i) {
      const auto t0 = Clock::now();
      if (!Direct(s)) state.SkipWithError("direct round trip failed");
      const auto t1 = Clock::now();
      if (!Layer(s)) state.SkipWithError("access-layer round trip failed");
      const auto t2 = Clock::now();
      direct += std::chrono::duration<double>(t1 - t0).count();
      layer += std::chrono::duration<double>(t2 - t1).count();
      spent += std::chrono::duration<double>(t2 - t0).count();
    }
    state.SetIterationTime(spent);
    CSafeString text;
    s.access.GetTraceText(text);  // the collected trace is taken as TraceGet would
  }
  const double trips = double(state.iterations()) * kBatch;
  state.counters["direct_ns"] = trips > 0 ? direct / trips * 1e9 : 0;
  state.counters["access_ns"] = trips > 0 ? layer / trips * 1e9 : 0;
  state.counters["ratio"] = direct > 0 ? layer / direct : 0;
  s.access.SetTraceFlags(0);
}

void ServerTracingOff(benchmark::State& state) { RoundTrip(state, 0); }
void ServerGrabTracingOn(benchmark::State& state) { RoundTrip(state, 32); }

BENCHMARK(ServerTracingOff)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(ServerGrabTracingOn)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same two roads on the hardware double's DSP, a buffer always waiting.
void DoubleRoundTrip(benchmark::State& state, long traceFlags) {
  TheSession();  // the program folder and the apartment
  yrel::hardware::testing::FakeHardwareServer server;
  CHardwareRef ref;
  CScanHardwareModel model;
  CHardwareAccess access;
  if (!ref.Attach(server.Document()) || !model.Identify(&ref) || !access.Initialize(&ref, &model) ||
      !access.CheckDsp()) {
    state.SkipWithError("the double did not answer");
    return;
  }
  CComPtr<IYrelDsp> dsp = ref.GetDsp("Dsp1");
  CComPtr<IYrelDspGrabBuffers> grab;
  dsp->QueryInterface(__uuidof(IYrelDspGrabBuffers), reinterpret_cast<void**>(&grab));
  access.SetTraceFlags(traceFlags);
  constexpr int kBatch = 256;
  const std::vector<unsigned char> line(2048, 1);
  double direct = 0, layer = 0;
  for (auto _ : state) {
    server.calls.clear();
    server.releasedHandles.clear();
    for (int i = 0; i < 2 * kBatch; ++i) server.grabBuffers.push_back(line);
    double spent = 0;
    // The two roads alternate trip by trip, so both meet the same state of the double.
    for (int i = 0; i < kBatch; ++i) {
      long bytes = 0, stamps = 0, handle = 0;
      void* data = nullptr;
      const auto t0 = Clock::now();
      grab->WaitForNextGrabBuffer(1.0, &bytes, &data, &stamps, &handle);
      grab->ReleaseGrabBuffer(handle);
      const auto t1 = Clock::now();
      access.DspWaitForNextGrabBuffer(1.0, &bytes, &data, &stamps, &handle);
      access.DspReleaseGrabBuffer(handle);
      const auto t2 = Clock::now();
      direct += std::chrono::duration<double>(t1 - t0).count();
      layer += std::chrono::duration<double>(t2 - t1).count();
      spent += std::chrono::duration<double>(t2 - t0).count();
    }
    state.SetIterationTime(spent);
    CSafeString text;
    access.GetTraceText(text);
  }
  const double trips = double(state.iterations()) * kBatch;
  state.counters["direct_ns"] = trips > 0 ? direct / trips * 1e9 : 0;
  state.counters["access_ns"] = trips > 0 ? layer / trips * 1e9 : 0;
  state.counters["ratio"] = direct > 0 ? layer / direct : 0;
  access.SetTraceFlags(0);
}

void DoubleTracingOff(benchmark::State& state) { DoubleRoundTrip(state, 0); }
void DoubleGrabTracingOn(benchmark::State& state) { DoubleRoundTrip(state, 32); }

BENCHMARK(DoubleTracingOff)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DoubleGrabTracingOn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
