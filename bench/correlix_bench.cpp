// Speed of the correlator: the whole module chain at several count rates, the
// multiple-tau correlation against python3-multipletau on the same photons,
// and the model fit against scipy's curve_fit on the same curve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "fcs/correlator/core/CorrFit.h"
#include "fcs/correlator/core/CorrModule.h"
#include "fcs/correlator/core/DEZArezadirid.h"
#include "fcs/correlator/core/DiffusionModel.h"
#include "fcs/correlator/core/EngineChoice.h"
#include "fcs/correlator/core/PhotonWordDecoder.h"
#include "fcs/correlator/testing/PhotonGenerator.h"

namespace {

using correlix::testing::PhotonGenerator;
constexpr double kFrequency = 20e6;

struct Trace {
  std::vector<uint64_t> channel1, channel2;
  std::vector<BYTE> bytes;
  double seconds;
};

// Poisson photons on both channels, as the unit's words.
const Trace& PhotonTrace(double ratePerChannel, double seconds) {
  static std::map<std::pair<double, double>, Trace> cache;
  Trace& t = cache[{ratePerChannel, seconds}];
  if (t.bytes.empty()) {
    t.channel1 = PhotonGenerator::Poisson(ratePerChannel, seconds, kFrequency, 1);
    t.channel2 = PhotonGenerator::Poisson(ratePerChannel, seconds, kFrequency, 2);
    const auto words = PhotonGenerator::Encode(t.channel1, t.channel2);
    for (uint16_t w : words) {
      t.bytes.push_back(w & 0xFF);
      t.bytes.push_back(w >> 8);
    }
    t.seconds = seconds;
  }
  return t;
}

struct ModuleSetup {
  LONG cross;
  ULONG a, b;
};

correlix::DEZArezadirid* MakeCorrelator(const std::vector<ModuleSetup>& setups, int threads = 1) {
  correlix::DEZArezadirid* c = correlix::DEZArezadirid::Create();
  c->SetChainThreads(threads);
  c->SetNumberOfCorrelationModules(int(setups.size()));
  for (size_t i = 0; i < setups.size(); ++i) {
    ICorrModule* m = nullptr;
    c->GetCorrelationModule(int(i), &m);
    m->Init(setups[i].cross, setups[i].a, setups[i].b, 0, 16, 1e-3f);
    m->SetHardwareConfiguration(float(kFrequency), 1, 14, 2);
    m->Release();
  }
  return c;
}

void Run(IDEZArezadirid* c, const std::vector<BYTE>& bytes) {
  c->MeasurementStart();
  constexpr size_t kBlock = 1 << 15;
  for (size_t i = 0; i < bytes.size(); i += kBlock)
    c->Append2RawData(const_cast<BYTE*>(bytes.data() + i), int(std::min(kBlock, bytes.size() - i)));
  c->MeasurementOver();
}

// Two auto-correlations and one cross-correlation: decode, correlate,
// count-rate traces and both histograms, on one core or with the modules
// spread over threads; the spread run also times the one-core chain on the
// same trace and prints both against real time.
void ModuleChain(benchmark::State& state) {
  correlix::ForceEngine(state.range(1) ? correlix::Engine::Portable : correlix::Engine::Packed);
  const bool spread = state.range(2) != 0;
  const double rate = state.range(0) * 1e3;
  const Trace& t = PhotonTrace(rate, std::min(1.0, 2e6 / rate));
  const std::vector<ModuleSetup> setups = {{0, 1, 0}, {0, 2, 0}, {1, 1, 2}};
  double oneCore = 0;
  if (spread) {
    correlix::DEZArezadirid* single = MakeCorrelator(setups, 1);
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      Run(single, t.bytes);
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    single->Release();
    std::sort(times.begin(), times.end());
    oneCore = times[1];
  }
  correlix::DEZArezadirid* c = MakeCorrelator(setups, spread ? 0 : 1);
  for (auto _ : state) Run(c, t.bytes);
  c->Release();
  correlix::ForceEngine(correlix::Engine::Automatic);
  const double photons = double(t.channel1.size() + t.channel2.size());
  state.counters["photons_per_s"] = benchmark::Counter(photons, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["realtime_factor"] = benchmark::Counter(t.seconds, benchmark::Counter::kIsIterationInvariantRate);
  if (spread) state.counters["one_core_realtime_factor"] = t.seconds / oneCore;
  state.SetLabel(std::string(state.range(1) ? "portable engine" : "packed engine") +
                 (spread ? ", modules spread" : ", one core"));
}
BENCHMARK(ModuleChain)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}, {0, 1}})
    ->ArgNames({"kHz_per_channel", "portable", "spread"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::string Python() {
  for (const char* p : {"/usr/bin/python3", "/bin/python3"})
    if (std::ifstream(p).good()) return p;
  return "python3";
}

// Runs the reference script; its output lines by their first word.
std::map<std::string, std::vector<double>> Reference(const std::string& mode, const std::string& file) {
  const std::string command = Python() + " " CORRELIX_REFERENCE_SCRIPT " " + mode + " " + file + " 2>/dev/null";
  std::map<std::string, std::vector<double>> out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    char key[32];
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    const int n = std::sscanf(line, "%31s %lf %*s %lf %*s %lf", key, &a, &b, &c);
    if (n >= 2) out[key] = {a, b, c};
    (void)d, (void)e, (void)f;
  }
  pclose(pipe);
  return out;
}

std::string TempFile(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/" + name + std::to_string(getpid());
}

// The multiple-tau engine alone, configured as a module configures it for
// one auto-correlation of 16 stages.
std::unique_ptr<correlix::CorrBase> MakeEngine() {
  std::unique_ptr<correlix::CorrBase> e = correlix::CreateEngine();
  e->SetCrossCorrelation(false);
  e->SetMultipleTauSteps(16);
  e->SetMultipleTauThreshold(5e-6f);
  e->SetOscillatorFrequency(float(kFrequency));
  e->AllocateCurve();
  return e;
}

// The peer's work: the trace as it comes (the unit's words) correlated and
// the normalised curve read out; no count-rate trace, no histograms.
void Correlate(correlix::PhotonWordDecoder& decoder, correlix::CorrBase& engine, const std::vector<BYTE>& bytes,
               std::vector<double>& lags, std::vector<double>& values) {
  decoder.Reset();
  engine.Reset();
  constexpr size_t kBlock = 1 << 15;
  for (size_t i = 0; i < bytes.size(); i += kBlock) {
    uint32_t n = 0;
    const uint32_t* iv = decoder.DecodeBytes(bytes.data() + i, std::min(kBlock, bytes.size() - i) / 2, 1, &n);
    if (n) engine.Process(iv, n, nullptr, 0);
  }
  uint32_t valid = 0;
  engine.GetCurve(lags.data(), values.data(), uint32_t(values.size()), &valid);
}

// The whole module chain with its curve read out, as a client drives it.
void RunAndRead(IDEZArezadirid* c, const std::vector<BYTE>& bytes, std::vector<double>& lags,
                std::vector<double>& values) {
  Run(c, bytes);
  ICorrModule* m = nullptr;
  c->GetCorrelationModule(0, &m);
  ULONG valid = 0;
  m->GetCorrelationCurveBuffer(lags.data(), values.data(), &valid);
  m->Release();
}

// The python figure is taken once per process: five warm calls, median.
const std::map<std::string, std::vector<double>>& MultipleTauReference(const Trace& t) {
  static std::map<std::string, std::vector<double>> reference;
  static bool done = false;
  if (!done) {
    done = true;
    const std::string file = TempFile("correlix_trace");
    std::vector<uint8_t> binned(size_t(t.seconds * kFrequency) + 1, 0);
    for (uint64_t tick : t.channel1)
      if (tick < binned.size()) binned[tick] = 1;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(binned.data()), std::streamsize(binned.size()));
    reference = Reference("multipletau", file);
    std::remove(file.c_str());
  }
  return reference;
}

// The same photons binned at one tick through python3-multipletau
// (autocorrelate, m = 16, normalised; its input prepared and the process
// started outside its timing) and through this correlator: `ratio` times the
// same work, decoding the words, the engine and the curve's read-out;
// `chain_ratio` times the whole module chain (with its count-rate trace and
// both histograms) and the curve's read-out, the median of five runs.
void MultipleTauAgainstPython(benchmark::State& state) {
  const Trace& t = PhotonTrace(1e6, 0.5);
  const auto& reference = MultipleTauReference(t);
  if (!reference.count("seconds")) {
    state.SkipWithError("python3-multipletau is not available");
    return;
  }
  correlix::ForceEngine(correlix::Engine::Packed);
  IDEZArezadirid* c = MakeCorrelator({{0, 1, 0}});
  std::unique_ptr<correlix::CorrBase> engine = MakeEngine();
  correlix::ForceEngine(correlix::Engine::Automatic);
  correlix::PhotonWordDecoder decoder;
  uint32_t points = 0;
  engine->GetCurveSize(&points);
  std::vector<double> lags(points), values(points), chainLags(points), chainValues(points);
  std::vector<double> chain;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    RunAndRead(c, t.bytes, chainLags, chainValues);
    chain.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  c->Release();
  std::sort(chain.begin(), chain.end());
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Correlate(decoder, *engine, t.bytes, lags, values);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
  }
  if (std::memcmp(values.data(), chainValues.data(), values.size() * sizeof(double)) != 0) {
    state.SkipWithError("the engine's curve differs from the module's");
    return;
  }
  const double python = reference.at("seconds")[0];
  state.counters["multipletau_s"] = python;
  state.counters["correlix_s"] = total / double(state.iterations());
  state.counters["ratio"] = python / (total / double(state.iterations()));
  state.counters["chain_s"] = chain[2];
  state.counters["chain_ratio"] = python / chain[2];
}
BENCHMARK(MultipleTauAgainstPython)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 200-point curve of the one-component 3D model with a little scatter,
// fitted for N, S and tau_D here and by scipy's curve_fit.
void FitAgainstScipy(benchmark::State& state) {
  const correlix::DiffusionModel model = correlix::DiffusionModel::OfType(1);
  const double truth[4] = {2.0, 5.0, 1.0, 100e-6};
  std::vector<double> x(200), y(200), w(200, 1.0), pairs;
  for (int i = 0; i < 200; ++i) {
    x[i] = 1e-6 * std::pow(1e6, i / 199.0);
    y[i] = model.Evaluate(truth, -1, x[i]) + 2e-3 * std::sin(12.9898 * i);
    pairs.push_back(x[i]);
    pairs.push_back(y[i]);
  }
  const std::string file = TempFile("correlix_curve");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(pairs.data()), std::streamsize(pairs.size() * 8));
  const auto reference = Reference("curvefit", file);
  std::remove(file.c_str());
  if (!reference.count("seconds") || !reference.count("n")) {
    state.SkipWithError("python3-scipy is not available");
    return;
  }
  double n = 0, s = 0, tau = 0;
  for (auto _ : state) {
    ICorrFit* fit = correlix::CorrFit::Create();
    fit->SetCorrelData(x.data(), y.data(), w.data(), 200);
    fit->Init(1);
    IParameter *pn, *ps, *pf, *pt;
    fit->GetMainParameterInterface(&pn, &ps, nullptr, nullptr);
    fit->GetComponentParameterInterface(0, &pf, &pt);
    auto set = [](IParameter* p, double min, double v, double max) {
      p->SetMinValue(min);
      p->SetValue(v);
      p->SetMaxValue(max);
      p->SetType(P_FREE);
      p->Release();
    };
    set(pn, 0.01, 1, 1000);
    set(ps, 1, 5, 20);
    set(pf, 0, 1, 1);
    set(pt, 1e-6, 1e-4, 1);
    fit->StartFit();
    double f = 0;
    fit->GetMainValueParameter(&n, &s, nullptr, nullptr);
    fit->GetComponentValueParameter(0, &f, &tau);
    fit->Release();
  }
  const auto& p = reference.at("n");
  const double scipy = reference.at("seconds")[0];
  state.counters["scipy_s"] = scipy;
  state.counters["ratio"] = benchmark::Counter(scipy, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["dN_rel"] = std::abs(n - p[0]) / p[0];
  state.counters["dS_rel"] = std::abs(s - p[1]) / p[1];
  state.counters["dtau_rel"] = std::abs(tau - p[2]) / p[2];
}
BENCHMARK(FitAgainstScipy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
