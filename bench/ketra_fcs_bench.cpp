// Speed of the FCS controller's photon block handler: the unit's words in
// blocks of 2048 through the phase machine into three correlation modules
// (two auto-correlations and the cross-correlation) and the raw photon data
// file, with and without the live display, at 0.1, 1 and 5 Mcps per channel. Its peer
// beside it: the bare correlator with the same modules on the same words
// in the same blocks. The handler holds the controller's main lock for a
// whole block; the time of one call is that hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "fcs/correlator/testing/PhotonGenerator.h"
#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsDisplayAccumulator.h"
#include "hardware/fcs/FcsLiveDisplay.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/testing/ScriptedFcsUnit.h"
#include "interfaces/correlator/Correlix.h"
#include "platform/com/testing/ServerLibraries.h"

namespace {

using correlix::testing::PhotonGenerator;
using yrel::hardware::CFcsController;
using yrel::hardware::CFcsDisplayAccumulator;
using yrel::hardware::CFcsMeasurement;
constexpr double kFrequency = 20e6;
constexpr size_t kBlock = CFcsMeasurement::kPieceWords;

struct Trace {
  std::vector<uint16_t> words;
  double seconds = 0;
};

// Poisson photons on both channels as the unit's words.
const Trace& Words(double ratePerChannel) {
  static std::map<double, Trace> cache;
  Trace& t = cache[ratePerChannel];
  if (t.words.empty()) {
    t.seconds = std::min(1.0, 2e6 / ratePerChannel);
    t.words = PhotonGenerator::Encode(PhotonGenerator::Poisson(ratePerChannel, t.seconds, kFrequency, 1),
                                      PhotonGenerator::Poisson(ratePerChannel, t.seconds, kFrequency, 2));
  }
  return t;
}

// The modules of a run with auto 1, auto 2 and cross, as the controller's
// correlator set-up makes them.
CComPtr<IDEZArezadirid> Correlator() {
  CComPtr<IDEZArezadirid> c;
  if (FAILED(c.CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER))) return nullptr;
  const struct {
    LONG cross;
    ULONG a, b;
  } setups[] = {{FALSE, 1, 0}, {FALSE, 2, 0}, {TRUE, 1, 2}};
  c->SetNumberOfCorrelationModules(3);
  for (int i = 0; i < 3; ++i) {
    CComPtr<ICorrModule> m;
    c->GetCorrelationModule(i, &m);
    m->Init(setups[i].cross, setups[i].a, setups[i].b, float(1.6e-6), 25, 1e-4f);
    m->SetHardwareConfiguration(float(kFrequency), 0, 8, 8);
  }
  return c;
}

bool Ready() {
  static const bool ready = [] {
    return CoInitialize(nullptr) == S_OK &&
           yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH) == S_OK;
  }();
  return ready;
}

std::string RawFolder() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/ketra_fcs_bench" + std::to_string(getpid());
}

// The controller's handler: a measurement phase longer than the words,
// every block timed.
void PhotonBlockHandler(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("the correlator cannot be registered");
    return;
  }
  const Trace& t = Words(state.range(0) * 1e3);
  CComObject<CFcsController>* controller = nullptr;
  CComObject<CFcsController>::CreateInstance(&controller);
  controller->AddRef();
  CComPtr<yrel::hardware::testing::ScriptedFcsUnit> unit = yrel::hardware::testing::ScriptedFcsUnit::Make();
  controller->Devices().SetUnitSource(
      [u = unit](IYrelDsp** out) { return u->QueryInterface(IID_IYrelDsp, reinterpret_cast<void**>(out)); });
  CFcsMeasurement& m = controller->Measurement();
  CComPtr<IDEZArezadirid> correlator = Correlator();
  m.SetCorrelatorForTesting(correlator);
  m.CreateEvents();
  // The live display: count rate and correlation of detector 1, the cross pair.
  CFcsDisplayAccumulator& display = controller->Display().Accumulator();
  if (state.range(1)) {
    display.SetOn(CFcsDisplayAccumulator::Display::CountRate, 0, true);
    display.SetOn(CFcsDisplayAccumulator::Display::Correlation, 0, true);
    display.SetPairOn(0, 1, true);
    display.ConfigureCorrelator();
  }
  const std::string folder = RawFolder();
  std::filesystem::create_directories(folder);
  m.SetRawDataSaveParams(1, "Bench", folder);
  const int64_t ticks = int64_t(t.seconds * kFrequency) * 2;
  double longest = 0, total = 0;
  size_t blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    m.SetPhaseCounters({0, -1, 0, -1, 0, ticks, -1, -1, -1});
    correlator->MeasurementStart();
    m.RawDataFile().Open();
    state.ResumeTiming();
    for (size_t at = 0; at < t.words.size(); at += kBlock) {
      const auto start = std::chrono::steady_clock::now();
      m.ProcessPhotonBlock(t.words.data() + at, std::min(kBlock, t.words.size() - at));
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      longest = std::max(longest, s);
      total += s;
      ++blocks;
    }
    correlator->MeasurementOver();
    state.PauseTiming();
    m.RawDataFile().Close();
    state.ResumeTiming();
  }
  m.SetCorrelatorForTesting(nullptr);
  display.ReleaseCorrelator();
  controller->Shutdown();
  controller->Release();
  std::filesystem::remove_all(folder);
  state.counters["realtime_factor"] = benchmark::Counter(t.seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["lock_us_per_block"] = blocks ? 1e6 * total / double(blocks) : 0;
  state.counters["lock_us_longest"] = 1e6 * longest;
  state.SetLabel(state.range(1) ? "live display on" : "live display off");
}
BENCHMARK(PhotonBlockHandler)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->ArgNames({"kHz_per_channel", "display"})
    ->Unit(benchmark::kMillisecond);

// The peer: the same modules fed the same blocks directly.
void BareCorrelator(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("the correlator cannot be registered");
    return;
  }
  const Trace& t = Words(state.range(0) * 1e3);
  CComPtr<IDEZArezadirid> correlator = Correlator();
  for (auto _ : state) {
    correlator->MeasurementStart();
    for (size_t at = 0; at < t.words.size(); at += kBlock)
      correlator->Append2RawData(reinterpret_cast<BYTE*>(const_cast<uint16_t*>(t.words.data() + at)),
                                 int(2 * std::min(kBlock, t.words.size() - at)));
    correlator->MeasurementOver();
  }
  state.counters["realtime_factor"] = benchmark::Counter(t.seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BareCorrelator)->Arg(100)->Arg(1000)->Arg(5000)->ArgName("kHz_per_channel")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
