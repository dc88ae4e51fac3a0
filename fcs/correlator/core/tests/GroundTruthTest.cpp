// A generated measurement of known particle number and diffusion time is
// correlated and fitted back to them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fcs/correlator/core/CorrModule.h"
#include "fcs/correlator/core/DEZArezadirid.h"
#include "fcs/correlator/core/EngineChoice.h"
#include "fcs/correlator/testing/PhotonGenerator.h"

namespace correlix {
namespace {

using testing::PhotonGenerator;
using testing::SampleParameters;

struct Fitted {
  double n, tau;
};

Fitted MeasureAndFit(const SampleParameters& sample, const std::vector<uint16_t>& words) {
  IDEZArezadirid* c = DEZArezadirid::Create();
  EXPECT_EQ(c->SetNumberOfCorrelationModules(1), S_OK);
  ICorrModule* m = nullptr;
  EXPECT_EQ(c->GetCorrelationModule(0, &m), S_OK);
  EXPECT_EQ(m->Init(0, 1, 0, 0, 14, 1e-3f), S_OK);
  EXPECT_EQ(m->SetHardwareConfiguration(float(sample.tickFrequency), 1, 14, 2), S_OK);
  EXPECT_EQ(c->MeasurementStart(), S_OK);
  for (size_t i = 0; i < words.size(); i += 8192) {
    const size_t n = std::min<size_t>(8192, words.size() - i);
    EXPECT_EQ(c->Append2RawData(reinterpret_cast<BYTE*>(const_cast<uint16_t*>(words.data() + i)), int(2 * n)), S_OK);
  }
  EXPECT_EQ(c->MeasurementOver(), S_OK);
  // The module's own fit: its current curve from the fourth point on, all weights 1.
  ICorrFit* fit = nullptr;
  EXPECT_EQ(m->GetICorrFit(&fit), S_OK);
  EXPECT_EQ(fit->Init(1), S_OK);
  IParameter *n = nullptr, *s = nullptr, *f = nullptr, *t = nullptr;
  EXPECT_EQ(fit->GetMainParameterInterface(&n, &s, nullptr, nullptr), S_OK);
  EXPECT_EQ(fit->GetComponentParameterInterface(0, &f, &t), S_OK);
  auto set = [](IParameter* p, double min, double v, double max, PARAMETER_TYPE type) {
    p->SetMinValue(min);
    p->SetValue(v);
    p->SetMaxValue(max);
    p->SetType(type);
    p->Release();
  };
  set(n, 0.01, 1, 1000, P_FREE);
  set(s, 1, sample.structure, 20, P_FIXED);
  set(f, 0, 1, 1, P_FREE);
  set(t, 1e-6, 1e-4, 1, P_FREE);
  EXPECT_EQ(fit->StartFit(), S_OK);
  Fitted out{};
  EXPECT_EQ(fit->GetMainValueParameter(&out.n, nullptr, nullptr, nullptr), E_INVALIDARG);
  double structure = 0, fraction = 0;
  EXPECT_EQ(fit->GetMainValueParameter(&out.n, &structure, nullptr, nullptr), S_OK);
  EXPECT_EQ(fit->GetComponentValueParameter(0, &fraction, &out.tau), S_OK);
  fit->Release();
  m->Release();
  c->Release();
  return out;
}

// Four independent measurements of one sample, made once for both engines.
const std::vector<std::vector<uint16_t>>& Measurements(const SampleParameters& sample) {
  static const auto words = [&] {
    std::vector<std::vector<uint16_t>> all;
    SampleParameters s = sample;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      s.seed = seed;
      all.push_back(PhotonGenerator::Encode(PhotonGenerator::Generate(s), {}));
    }
    return all;
  }();
  return words;
}

class GroundTruth : public ::testing::TestWithParam<Engine> {
 protected:
  void TearDown() override { ForceEngine(Engine::Automatic); }
};

TEST_P(GroundTruth, FitRecoversParticleNumberAndDiffusionTimeWithinTheirStatisticalError) {
  ForceEngine(GetParam());
  SampleParameters sample;
  sample.meanNumber = 2.0;
  sample.diffusionTime = 100e-6;
  sample.structure = 5;
  sample.countRate = 200e3;
  sample.background = 4e3;
  sample.duration = 1.0;
  // The background lowers the amplitude as (rate / (rate + background))^2.
  const double share = sample.countRate / (sample.countRate + sample.background);
  const double apparentN = sample.meanNumber / (share * share);
  // Independent repeats give the statistical error of one measurement.
  std::vector<Fitted> runs;
  for (const auto& words : Measurements(sample)) runs.push_back(MeasureAndFit(sample, words));
  auto stats = [&](auto get, double* mean, double* sd) {
    double s = 0, q = 0;
    for (const auto& r : runs) s += get(r);
    *mean = s / runs.size();
    for (const auto& r : runs) q += (get(r) - *mean) * (get(r) - *mean);
    *sd = std::sqrt(q / (runs.size() - 1));
  };
  double meanN, sdN, meanTau, sdTau;
  stats([](const Fitted& r) { return r.n; }, &meanN, &sdN);
  stats([](const Fitted& r) { return r.tau; }, &meanTau, &sdTau);
  // Three standard errors of the mean of four runs, with a floor of 5 % for
  // what the simulation itself leaves (its time step, the box's fixed number of molecules).
  const double errN = std::max(3 * sdN / 2, 0.05 * apparentN);
  const double errTau = std::max(3 * sdTau / 2, 0.05 * sample.diffusionTime);
  EXPECT_NEAR(meanN, apparentN, errN) << "sd " << sdN;
  EXPECT_NEAR(meanTau, sample.diffusionTime, errTau) << "sd " << sdTau;
  // One measurement is precise to a few per cent.
  EXPECT_LT(sdN / apparentN, 0.05);
  EXPECT_LT(sdTau / sample.diffusionTime, 0.08);
}

INSTANTIATE_TEST_SUITE_P(Engines, GroundTruth, ::testing::Values(Engine::Packed, Engine::Portable),
                         [](const auto& info) { return info.param == Engine::Packed ? "Packed" : "Portable"; });

}  // namespace
}  // namespace correlix
