// The model fit on curves generated from the model itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <thread>
#include <iterator>
#include <vector>

#include "fcs/correlator/core/CorrFit.h"
#include "fcs/correlator/core/CurvatureSums.h"
#include "fcs/correlator/core/DiffusionModel.h"
#include "fcs/correlator/core/EquationSolver.h"
#include "fcs/correlator/core/ErrorInfoSink.h"
#include "fcs/correlator/core/StartValueEstimator.h"
#include "hardware/light/tests/FailingLargeAllocation.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace correlix {
namespace {

// Lag times of a multiple-tau curve from 1 us to about 1 s.
std::vector<double> LagGrid(size_t points) {
  std::vector<double> x(points);
  for (size_t i = 0; i < points; ++i) x[i] = 1e-6 * std::pow(1e6, double(i) / (points - 1));
  return x;
}

struct Truth {
  double n, s;
  std::vector<std::pair<double, double>> components;  // fraction, diffusion time
  double tripletFraction = 0, tripletTime = 0;
};

std::vector<double> Values(const Truth& t, uint32_t type, const std::vector<double>& x) {
  const DiffusionModel m = DiffusionModel::OfType(type);
  std::vector<double> p(m.Parameters());
  p[0] = t.n;
  p[1] = t.s;
  for (int j = 0; j < m.components; ++j) {
    p[DiffusionModel::Fraction(j)] = t.components[j].first;
    p[DiffusionModel::DiffusionTime(j)] = t.components[j].second;
  }
  if (m.triplet) {
    p[m.TripletFraction()] = t.tripletFraction;
    p[m.TripletTime()] = t.tripletTime;
  }
  std::vector<double> y(x.size());
  m.Evaluate(p.data(), -1, x.data(), x.size(), y.data());
  return y;
}

void SetParameter(IParameter* p, double min, double value, double max, PARAMETER_TYPE type) {
  ASSERT_EQ(p->SetMinValue(min), S_OK);
  ASSERT_EQ(p->SetValue(value), S_OK);
  ASSERT_EQ(p->SetMaxValue(max), S_OK);
  ASSERT_EQ(p->SetType(type), S_OK);
  p->Release();
}

// A fit object with the curve and every parameter free within wide bounds.
ICorrFit* PrepareFit(uint32_t type, const std::vector<double>& x, std::vector<double> y, PARAMETER_TYPE structureType,
                     double structure, std::vector<double> w = {}) {
  ICorrFit* fit = CorrFit::Create();
  if (w.empty()) w.assign(x.size(), 1.0);
  EXPECT_EQ(fit->SetCorrelData(const_cast<double*>(x.data()), y.data(), w.data(), ULONG(x.size())), S_OK);
  EXPECT_EQ(fit->Init(USHORT(type)), S_OK);
  IParameter *n = nullptr, *s = nullptr, *t = nullptr, *tt = nullptr;
  EXPECT_EQ(fit->GetMainParameterInterface(&n, &s, &t, &tt), S_OK);
  SetParameter(n, 0.01, 1, 1000, P_FREE);
  SetParameter(s, 1, structure, 20, structureType);
  if (t) SetParameter(t, 0, 0.1, 0.9, P_FREE);
  if (tt) SetParameter(tt, 1e-7, 1e-6, 1e-4, P_FREE);
  const DiffusionModel m = DiffusionModel::OfType(type);
  for (int j = 0; j < m.components; ++j) {
    IParameter *f = nullptr, *d = nullptr;
    EXPECT_EQ(fit->GetComponentParameterInterface(USHORT(j), &f, &d), S_OK);
    SetParameter(f, 0, 0.5, 1, P_FREE);
    SetParameter(d, 1e-6, 1e-4, 1, P_FREE);
  }
  return fit;
}

struct ModelCase {
  const char* name;
  uint32_t type;
  Truth truth;
};

class ModelFit : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelFit, RecoversTheParametersOfACurveOfTheModel) {
  const ModelCase& c = GetParam();
  const auto x = LagGrid(200);
  ICorrFit* fit = PrepareFit(c.type, x, Values(c.truth, c.type, x), P_FIXED, c.truth.s);
  ASSERT_EQ(fit->StartFit(), S_OK);
  double n = 0, s = 0, t = 0, tt = 0;
  ASSERT_EQ(fit->GetMainValueParameter(&n, &s, &t, &tt), S_OK);
  EXPECT_NEAR(n, c.truth.n, 1e-3 * c.truth.n);
  EXPECT_EQ(s, c.truth.s);
  const DiffusionModel m = DiffusionModel::OfType(c.type);
  for (int j = 0; j < m.components; ++j) {
    double f = 0, d = 0;
    ASSERT_EQ(fit->GetComponentValueParameter(USHORT(j), &f, &d), S_OK);
    EXPECT_NEAR(f, c.truth.components[j].first, 2e-3) << "component " << j;
    EXPECT_NEAR(d, c.truth.components[j].second, 5e-3 * c.truth.components[j].second) << "component " << j;
  }
  if (m.triplet) {
    EXPECT_NEAR(t, c.truth.tripletFraction, 2e-3);
    EXPECT_NEAR(tt, c.truth.tripletTime, 1e-2 * c.truth.tripletTime);
  }
  double chi = -1;
  ASSERT_EQ(fit->GetChiValue(&chi), S_OK);
  EXPECT_LT(chi, 1e-10);
  fit->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelFit,
    ::testing::Values(ModelCase{"OneComponent", 1, {2.5, 5, {{1.0, 80e-6}}}},
                      ModelCase{"OneComponentTriplet", 2, {1.5, 5, {{1.0, 200e-6}}, 0.2, 3e-6}},
                      ModelCase{"TwoComponents", 3, {4.0, 5, {{0.6, 40e-6}, {0.4, 3e-3}}}},
                      ModelCase{"TwoComponentsTriplet", 4, {3.0, 5, {{0.7, 50e-6}, {0.3, 5e-3}}, 0.15, 2e-6}},
                      ModelCase{"ThreeComponents", 5, {2.0, 5, {{0.5, 20e-6}, {0.3, 1e-3}, {0.2, 50e-3}}}},
                      ModelCase{"ThreeComponentsTriplet", 6,
                                {2.0, 5, {{0.5, 30e-6}, {0.3, 2e-3}, {0.2, 80e-3}}, 0.2, 2e-6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelFit, BoundsHoldTheParameterInsideTheirRange) {
  const auto x = LagGrid(200);
  Truth truth{2.0, 5, {{1.0, 100e-6}}};
  ICorrFit* fit = PrepareFit(1, x, Values(truth, 1, x), P_FIXED, 5);
  IParameter* f = nullptr;
  IParameter* d = nullptr;
  ASSERT_EQ(fit->GetComponentParameterInterface(0, &f, &d), S_OK);
  f->Release();
  SetParameter(d, 10e-6, 50e-6, 60e-6, P_FREE);  // the true 100 us lies outside
  ASSERT_EQ(fit->StartFit(), S_OK);
  double fraction = 0, time = 0;
  ASSERT_EQ(fit->GetComponentValueParameter(0, &fraction, &time), S_OK);
  EXPECT_LE(time, 60e-6);
  EXPECT_GE(time, 10e-6);
  fit->Release();
}

TEST(ModelFit, FixedFractionsLeaveTheLastOneDependent) {
  const auto x = LagGrid(200);
  Truth truth{3.0, 5, {{0.6, 40e-6}, {0.4, 3e-3}}};
  ICorrFit* fit = PrepareFit(3, x, Values(truth, 3, x), P_FIXED, 5);
  IParameter *f = nullptr, *d = nullptr;
  ASSERT_EQ(fit->GetComponentParameterInterface(0, &f, &d), S_OK);
  d->Release();
  SetParameter(f, 0, 0.6, 1, P_FIXED);
  ASSERT_EQ(fit->StartFit(), S_OK);
  double f0 = 0, d0 = 0, f1 = 0, d1 = 0;
  ASSERT_EQ(fit->GetComponentValueParameter(0, &f0, &d0), S_OK);
  ASSERT_EQ(fit->GetComponentValueParameter(1, &f1, &d1), S_OK);
  EXPECT_EQ(f0, 0.6);
  EXPECT_DOUBLE_EQ(f1, 0.4);
  EXPECT_NEAR(d1, 3e-3, 3e-5);
  fit->Release();
}

TEST(ModelFit, MatrixHoldsStandardErrorsAndCorrelationsOfTheFreeParameters) {
  const auto x = LagGrid(200);
  Truth truth{2.0, 5, {{1.0, 100e-6}}};
  auto y = Values(truth, 1, x);
  for (size_t i = 0; i < y.size(); ++i) y[i] += 1e-3 * (double((i * 7919) % 13) - 6) / 6.0;  // small deterministic scatter
  ICorrFit* fit = PrepareFit(1, x, y, P_FREE, 4);
  ASSERT_EQ(fit->StartFit(), S_OK);
  USHORT size = 0;
  ASSERT_EQ(fit->GetCorrelationMatrixSize(&size), S_OK);
  ASSERT_EQ(size, 16);
  std::vector<double> m(size);
  ASSERT_EQ(fit->GetCorrelationMatrix(m.data()), S_OK);
  // Free: N, S and the diffusion time (the sole fraction is dependent): 3 x 3, row stride 3.
  for (int i = 0; i < 3; ++i) EXPECT_GT(m[i * 3 + i], 0.0) << i;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(m[i * 3 + j], m[j * 3 + i], 1e-9);
      if (i != j) {
        EXPECT_LE(std::abs(m[i * 3 + j]), 1.0 + 1e-9);
      }
    }
  EXPECT_LT(m[0], 0.01 * 2.0);  // standard error of N well below N
  double chi = 0;
  ASSERT_EQ(fit->GetChiValue(&chi), S_OK);
  EXPECT_GT(chi, 0.0);
  EXPECT_LT(chi, 1e-5);
  fit->Release();
}

// Unit weights are not divided by. Every weight doubled halves chi^2, alpha
// and beta exactly, which leaves every step and so the whole fit as it is:
// the fit with the weights at 1 must give the bits of the fit with them at 2
// (taken by division), and the chi value exactly twice its.
TEST(ModelFit, UnitWeightsGiveTheBitsOfTheDividedForm) {
  const auto x = LagGrid(200);
  const Truth truths[] = {{2.0, 5, {{1.0, 100e-6}}},
                          {1.5, 5, {{1.0, 200e-6}}, 0.2, 3e-6},
                          {4.0, 5, {{0.6, 40e-6}, {0.4, 3e-3}}}};
  for (uint32_t type = 1; type <= 3; ++type) {
    auto y = Values(truths[type - 1], type, x);
    for (size_t i = 0; i < y.size(); ++i) y[i] += 2e-3 * std::sin(12.9898 * double(i));
    std::vector<double> unit(x.size()), doubled(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
      unit[i] = i % 13 == 5 ? 0.0 : 1.0;  // some points left out in both
      doubled[i] = 2 * unit[i];
    }
    std::vector<double> results[2], matrices[2];
    double chi[2] = {};
    const std::vector<double>* weights[2] = {&unit, &doubled};
    for (int f = 0; f < 2; ++f) {
      ICorrFit* fit = PrepareFit(type, x, y, P_FREE, 4, *weights[f]);
      ASSERT_EQ(fit->StartFit(), S_OK) << "type " << type << " fit " << f;
      double v[4] = {};
      ASSERT_EQ(fit->GetMainValueParameter(&v[0], &v[1], &v[2], &v[3]), S_OK);
      results[f].assign(v, v + 4);
      const DiffusionModel m = DiffusionModel::OfType(type);
      for (int j = 0; j < m.components; ++j) {
        double fraction = 0, time = 0;
        ASSERT_EQ(fit->GetComponentValueParameter(USHORT(j), &fraction, &time), S_OK);
        results[f].push_back(fraction);
        results[f].push_back(time);
      }
      ASSERT_EQ(fit->GetChiValue(&chi[f]), S_OK);
      USHORT size = 0;
      ASSERT_EQ(fit->GetCorrelationMatrixSize(&size), S_OK);
      matrices[f].resize(size);
      ASSERT_EQ(fit->GetCorrelationMatrix(matrices[f].data()), S_OK);
      fit->Release();
    }
    for (size_t k = 0; k < results[0].size(); ++k)
      EXPECT_EQ(std::bit_cast<uint64_t>(results[0][k]), std::bit_cast<uint64_t>(results[1][k]))
          << "type " << type << " value " << k << ": " << results[0][k] << " against " << results[1][k];
    EXPECT_GT(chi[1], 0.0) << "type " << type;
    EXPECT_EQ(std::bit_cast<uint64_t>(chi[0]), std::bit_cast<uint64_t>(2 * chi[1])) << "type " << type;
    for (size_t k = 0; k < matrices[0].size(); ++k)
      EXPECT_EQ(std::bit_cast<uint64_t>(matrices[0][k]), std::bit_cast<uint64_t>(matrices[1][k]))
          << "type " << type << " matrix " << k;
  }
}

TEST(ModelFit, ParameterAtZeroStillMovesAndAllZeroFractionsAreShared) {
  const auto x = LagGrid(200);
  Truth truth{3.0, 5, {{0.6, 40e-6}, {0.4, 3e-3}}};
  ICorrFit* fit = PrepareFit(3, x, Values(truth, 3, x), P_FIXED, 5);
  for (USHORT j = 0; j < 2; ++j) {
    IParameter *f = nullptr, *d = nullptr;
    ASSERT_EQ(fit->GetComponentParameterInterface(j, &f, &d), S_OK);
    d->Release();
    SetParameter(f, 0, 0, 1, P_START);
  }
  ASSERT_EQ(fit->StartFit(), S_OK);
  double f0 = 0, d0 = 0;
  ASSERT_EQ(fit->GetComponentValueParameter(1, &f0, &d0), S_OK);
  EXPECT_TRUE(std::isfinite(f0));
  EXPECT_NEAR(f0, 0.4, 0.01);
  fit->Release();
}

TEST(ModelFit, StopFromAnotherThreadEndsTheFitWithSuccess) {
  const auto x = LagGrid(4000);
  Truth truth{3.0, 5, {{0.5, 20e-6}, {0.3, 1e-3}, {0.2, 50e-3}}};
  ICorrFit* fit = PrepareFit(5, x, Values(truth, 5, x), P_FREE, 5);
  std::atomic<bool> started{false};
  std::thread stopper([&] {
    while (fit->StopFit() != S_OK) std::this_thread::yield();
    started = true;
  });
  EXPECT_EQ(fit->StartFit(), S_OK);
  stopper.join();
  EXPECT_TRUE(started);
  EXPECT_EQ(fit->StopFit(), HRESULT(0x8000F025));
  EXPECT_EQ(fit->StartFit(), S_OK);
  fit->Release();
}

struct FitErrorCase {
  const char* name;
  HRESULT (*call)(ICorrFit*);
  HRESULT expected;
};

class FitErrors : public ::testing::TestWithParam<FitErrorCase> {};

TEST_P(FitErrors, RefusesWithTheCodeAndItsText) {
  ICorrFit* fit = CorrFit::Create();
  EXPECT_EQ(GetParam().call(fit), GetParam().expected);
  fit->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FitErrors,
    ::testing::Values(
        FitErrorCase{"ModelZero", [](ICorrFit* f) { return f->Init(0); }, HRESULT(0x8000F020)},
        FitErrorCase{"ModelSeven", [](ICorrFit* f) { return f->Init(7); }, HRESULT(0x8000F020)},
        FitErrorCase{"StartBeforeInit", [](ICorrFit* f) { return f->StartFit(); }, HRESULT(0x8000F021)},
        FitErrorCase{"StartWithoutData", [](ICorrFit* f) { f->Init(1); return f->StartFit(); }, HRESULT(0x8000F001)},
        FitErrorCase{"StopWhenIdle", [](ICorrFit* f) { f->Init(1); return f->StopFit(); }, HRESULT(0x8000F025)},
        FitErrorCase{"ResultsBeforeAFit",
                     [](ICorrFit* f) {
                       f->Init(1);
                       double n, s;
                       return f->GetMainValueParameter(&n, &s, nullptr, nullptr);
                     },
                     HRESULT(0x8000F001)},
        FitErrorCase{"TripletModelNeedsTripletOutputs",
                     [](ICorrFit* f) {
                       f->Init(2);
                       IParameter *n, *s;
                       return f->GetMainParameterInterface(&n, &s, nullptr, nullptr);
                     },
                     E_INVALIDARG},
        FitErrorCase{"ComponentBeyondTheModel",
                     [](ICorrFit* f) {
                       f->Init(2);
                       IParameter *a, *b;
                       return f->GetComponentParameterInterface(1, &a, &b);
                     },
                     E_INVALIDARG},
        FitErrorCase{"StartWithoutComponentParameters",
                     [](ICorrFit* f) {
                       double x[] = {1e-6, 1e-5, 1e-4}, y[] = {1.5, 1.4, 1.2}, w[] = {1, 1, 1};
                       f->SetCorrelData(x, y, w, 3);
                       f->Init(1);
                       IParameter *n, *s;
                       f->GetMainParameterInterface(&n, &s, nullptr, nullptr);
                       n->Release();
                       s->Release();
                       return f->StartFit();
                     },
                     HRESULT(0x8000F001)},
        FitErrorCase{"EmptyData", [](ICorrFit* f) { double v = 0; return f->SetCorrelData(&v, &v, &v, 0); },
                     E_INVALIDARG}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitErrors, MatrixSizeIsTheSquareOfTheParameterCount) {
  ICorrFit* fit = CorrFit::Create();
  const std::pair<USHORT, USHORT> cases[] = {{1, 16}, {2, 36}, {3, 36}, {4, 64}, {5, 64}, {6, 100}};
  for (auto [model, size] : cases) {
    ASSERT_EQ(fit->Init(model), S_OK);
    USHORT got = 0;
    ASSERT_EQ(fit->GetCorrelationMatrixSize(&got), S_OK);
    EXPECT_EQ(got, size) << "model " << model;
  }
  fit->Release();
}

TEST(FitErrors, FailureCarriesTheMessageTextAsErrorInformation) {
  ICorrFit* fit = CorrFit::Create();
  ASSERT_EQ(fit->Init(9), HRESULT(0x8000F020));
  EXPECT_EQ(ThreadErrorDescription(), "The Fit-Model does not exist");
  ASSERT_EQ(fit->Init(1), S_OK);
  EXPECT_EQ(ThreadErrorDescription(), "");
  double v = 0;
  ASSERT_EQ(fit->SetCorrelData(nullptr, &v, &v, 1), E_INVALIDARG);
  EXPECT_EQ(ThreadErrorDescription(), "The parameter is incorrect.");
  fit->Release();
}

// A fit that cannot get the work memory of its model fails with its code,
// and the user is shown the engine's reason at once; a fit that succeeds
// shows nothing.
TEST(FitErrors, FitWithoutWorkMemoryShowsTheAnalysisError) {
  const auto x = LagGrid(200000);
  const Truth truth{2.5, 5, {{1.0, 80e-6}}};
  ICorrFit* fit = PrepareFit(1, x, Values(truth, 1, x), P_FIXED, 5);
  yrel::platform::TakeUiCalls();
  yrel::platform::AnswerEveryCall(IDOK);
  {
    FailingLargeAllocation noModelBuffer(x.size() * sizeof(double));
    EXPECT_EQ(fit->StartFit(), HRESULT(0x8000F024));
  }
  EXPECT_EQ(ThreadErrorDescription(), "Runoptimization returned FALSE");
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Box);
  EXPECT_EQ(calls[0].caption, "Analysis Error");
  EXPECT_EQ(calls[0].text, "Model initialization error");
  EXPECT_EQ(calls[0].style & MB_ICONMASK, UINT(MB_ICONERROR));
  EXPECT_EQ(fit->StartFit(), S_OK);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  yrel::platform::ClearUiScript();
  fit->Release();
}

TEST(FitObjects, InitDiscardsTheComponentObjects) {
  ICorrFit* fit = CorrFit::Create();
  ASSERT_EQ(fit->Init(3), S_OK);
  IParameter *f = nullptr, *d = nullptr;
  ASSERT_EQ(fit->GetComponentParameterInterface(0, &f, &d), S_OK);
  SetParameter(f, 0.1, 0.2, 0.3, P_FIXED);
  d->Release();
  ASSERT_EQ(fit->Init(3), S_OK);
  IParameter *f2 = nullptr, *d2 = nullptr;
  ASSERT_EQ(fit->GetComponentParameterInterface(0, &f2, &d2), S_OK);
  EXPECT_NE(f2, f);
  f2->Release();
  d2->Release();
  fit->Release();
}

}  // namespace
}  // namespace correlix

namespace correlix {
namespace {

// The start-value pre-fit forms two points at a time; its plain loop, point by
// point, must give the same bits for every model, for even and odd point
// counts (the last point goes alone) and for noisy curves whose model turns
// negative at some points (left out of the sums in both forms).
TEST(StartValues, TwoPointFormAndPlainLoopGiveTheSameEstimates) {
  const Truth truths[] = {{2.5, 5, {{1.0, 80e-6}}},
                          {1.5, 5, {{1.0, 200e-6}}, 0.2, 3e-6},
                          {4.0, 5, {{0.6, 40e-6}, {0.4, 3e-3}}},
                          {3.0, 5, {{0.7, 50e-6}, {0.3, 5e-3}}, 0.15, 2e-6},
                          {2.0, 5, {{0.5, 20e-6}, {0.3, 1e-3}, {0.2, 50e-3}}},
                          {2.0, 5, {{0.5, 30e-6}, {0.3, 2e-3}, {0.2, 80e-3}}, 0.2, 2e-6}};
  for (uint32_t type = 1; type <= 6; ++type)
    for (size_t points : {200, 199, 7, 3, 2})
      for (double noise : {0.0, 2e-3, 0.8}) {
        const auto x = LagGrid(points);
        auto y = Values(truths[type - 1], type, x);
        for (size_t i = 0; i < y.size(); ++i) y[i] += noise * std::sin(12.9898 * double(i));
        const DiffusionModel m = DiffusionModel::OfType(type);
        const auto fast = StartValueEstimator::Estimate(m, x.data(), y.data(), x.size());
        const auto plain = StartValueEstimator::Estimate(m, x.data(), y.data(), x.size(), true);
        ASSERT_EQ(fast.size(), plain.size());
        for (size_t k = 0; k < fast.size(); ++k)
          EXPECT_EQ(std::bit_cast<uint64_t>(fast[k]), std::bit_cast<uint64_t>(plain[k]))
              << "type " << type << " points " << points << " noise " << noise << " parameter " << k << ": "
              << fast[k] << " against " << plain[k];
      }
}

}  // namespace
}  // namespace correlix

#include "fcs/correlator/core/ModelColumns.h"

namespace correlix {
namespace model_columns {
namespace {

// The plain model is the definition, step by step in extended precision:
// G = 1 + (1 / N) (1 + T / (1 - T) exp(-tau / tau_T)) sum_j f_j /
// ((1 + tau / tau_j) sqrt(1 + tau / (S^2 tau_j))), the dependent fraction 1
// minus the others; every column is held to its bits.
TEST(ModelColumns, PlainModelIsTheDefinitionToTheBit) {
  const auto x = LagGrid(57);
  const double base[10] = {2.5, 4.5, 0.5, 30e-6, 0.3, 2e-3, 0.2, 80e-3, 0.2, 2e-6};
  for (uint32_t type = 1; type <= 6; ++type) {
    const DiffusionModel m = DiffusionModel::OfType(type);
    for (int dependent : {-1, m.components - 1}) {
      std::vector<double> q(base, base + m.Parameters());
      if (m.triplet) {
        q[m.TripletFraction()] = 0.2;
        q[m.TripletTime()] = 2e-6;
      }
      const double* p = q.data();
      std::vector<double> g(x.size());
      m.Evaluate(p, dependent, x.data(), x.size(), g.data());
      for (size_t i = 0; i < x.size(); ++i) {
        const double tau = x[i];
        const long double s2 = static_cast<long double>(p[1]) * p[1];
        long double d = 0;
        for (int j = 0; j < m.components; ++j) {
          double f = p[DiffusionModel::Fraction(j)];
          if (j == dependent) {
            long double rest = 1;
            for (int k = 0; k < m.components; ++k)
              if (k != j) rest -= p[DiffusionModel::Fraction(k)];
            f = static_cast<double>(rest);
          }
          const long double tj = p[DiffusionModel::DiffusionTime(j)];
          const long double itj = 1 / tj, is2tj = 1 / (s2 * tj);
          d += static_cast<long double>(f) / ((1 + tau * itj) * std::sqrt(1 + tau * is2tj));
        }
        long double tr = 1;
        if (m.triplet) {
          const long double t = p[m.TripletFraction()];
          const long double itt = 1 / static_cast<long double>(p[m.TripletTime()]);
          tr = 1 + t / (1 - t) * std::exp(-tau * itt);
        }
        const double expected = static_cast<double>(1 + tr * d * (1 / static_cast<long double>(p[0])));
        ASSERT_EQ(std::bit_cast<uint64_t>(g[i]), std::bit_cast<uint64_t>(expected))
            << "type " << type << " dependent " << dependent << " lag " << i << ": " << g[i] << " against " << expected;
      }
    }
  }
}

// A column with one parameter stepped, formed from the kept terms, has the
// bits of the plain model at the stepped parameters, for every model, every
// parameter and with or without a dependent fraction.
TEST(ModelColumns, ColumnOfOneChangedParameterIsTheFullModelToTheBit) {
  const auto x = LagGrid(199);
  const double base[10] = {2.5, 4.5, 0.5, 30e-6, 0.3, 2e-3, 0.2, 80e-3, 0.2, 2e-6};
  for (uint32_t type = 1; type <= 6; ++type) {
    const DiffusionModel m = DiffusionModel::OfType(type);
    for (int dependent : {-1, 0, m.components - 1}) {
      std::vector<double> p(base, base + m.Parameters());
      if (m.triplet) {
        p[m.TripletFraction()] = 0.2;
        p[m.TripletTime()] = 2e-6;
      }
      ModelColumns columns(m, x.data(), x.size());
      std::vector<double> kept(x.size()), column(x.size()), full(x.size());
      columns.Evaluate(p.data(), dependent, kept.data());
      m.Evaluate(p.data(), dependent, x.data(), x.size(), full.data());
      for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(std::bit_cast<uint64_t>(kept[i]), std::bit_cast<uint64_t>(full[i]));
      for (int k = 0; k < m.Parameters(); ++k) {
        std::vector<double> stepped = p;
        stepped[k] *= 1.05;
        columns.Column(stepped.data(), dependent, k, column.data());
        m.Evaluate(stepped.data(), dependent, x.data(), x.size(), full.data());
        size_t differ = 0;
        for (size_t i = 0; i < x.size(); ++i) differ += std::bit_cast<uint64_t>(column[i]) != std::bit_cast<uint64_t>(full[i]);
        EXPECT_EQ(differ, 0u) << "type " << type << " dependent " << dependent << " parameter " << k;
        // The column leaves the kept terms alone.
        columns.Column(p.data(), dependent, k, column.data());
        EXPECT_EQ(column, kept) << "type " << type << " parameter " << k;
      }
    }
  }
}

// With only some columns asked for, an evaluation keeps only what those
// read, and the particle number's column comes with it: each still has the
// bits of the plain model at its parameters, for every model, with and
// without a dependent fraction, for each parameter asked alone, for all but
// the particle number and for none.
TEST(ModelColumns, AskedColumnsAndTheNumberColumnAreTheFullModelToTheBit) {
  const auto x = LagGrid(199);
  const double base[10] = {2.5, 4.5, 0.5, 30e-6, 0.3, 2e-3, 0.2, 80e-3, 0.2, 2e-6};
  for (uint32_t type = 1; type <= 6; ++type) {
    const DiffusionModel m = DiffusionModel::OfType(type);
    std::vector<uint32_t> masks = {0u, ~1u};
    for (int k = 0; k < m.Parameters(); ++k) masks.push_back(1u << k);
    for (int dependent : {-1, 0}) {
      std::vector<double> p(base, base + m.Parameters());
      if (m.triplet) {
        p[m.TripletFraction()] = 0.2;
        p[m.TripletTime()] = 2e-6;
      }
      for (uint32_t mask : masks) {
        ModelColumns columns(m, x.data(), x.size(), mask);
        std::vector<double> kept(x.size()), number(x.size()), column(x.size()), full(x.size());
        std::vector<double> stepped = p;
        stepped[0] = p[0] * 1.05;
        columns.Evaluate(p.data(), dependent, kept.data(), number.data(), stepped[0]);
        m.Evaluate(p.data(), dependent, x.data(), x.size(), full.data());
        size_t differ = 0;
        for (size_t i = 0; i < x.size(); ++i) differ += std::bit_cast<uint64_t>(kept[i]) != std::bit_cast<uint64_t>(full[i]);
        EXPECT_EQ(differ, 0u) << "type " << type << " dependent " << dependent << " mask " << mask;
        m.Evaluate(stepped.data(), dependent, x.data(), x.size(), full.data());
        differ = 0;
        for (size_t i = 0; i < x.size(); ++i)
          differ += std::bit_cast<uint64_t>(number[i]) != std::bit_cast<uint64_t>(full[i]);
        EXPECT_EQ(differ, 0u) << "number column, type " << type << " dependent " << dependent << " mask " << mask;
        EXPECT_NE(number, kept);
        for (int k = 0; k < m.Parameters(); ++k) {
          if (!(mask >> k & 1u)) continue;
          stepped = p;
          stepped[k] *= 1.05;
          columns.Column(stepped.data(), dependent, k, column.data());
          m.Evaluate(stepped.data(), dependent, x.data(), x.size(), full.data());
          differ = 0;
          for (size_t i = 0; i < x.size(); ++i)
            differ += std::bit_cast<uint64_t>(column[i]) != std::bit_cast<uint64_t>(full[i]);
          EXPECT_EQ(differ, 0u) << "type " << type << " dependent " << dependent << " mask " << mask << " parameter " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace model_columns
}  // namespace correlix

namespace correlix {
namespace curvature_sums {
namespace {

// The forms with the parameter count fixed give the plain loop's alpha and
// beta to the bit, for every count a fit can have, with zero and negative
// weights left out; and the plain loop's sums are those of the definition.
TEST(CurvatureSums, FixedFormsGiveThePlainLoopsBits) {
  const size_t n = 203;  // not a multiple of any vector width
  std::vector<double> y(n), g(n), w(n), jacobian(n * kMostCurvatureParameters);
  for (size_t t = 0; t < n; ++t) {
    y[t] = 1 + 0.5 * std::sin(0.37 * t);
    g[t] = 1 + 0.5 * std::cos(0.11 * t);
    w[t] = t % 17 == 0 ? 0.0 : t % 29 == 0 ? -1.0 : 0.5 + 0.01 * t;
  }
  for (size_t k = 0; k < jacobian.size(); ++k) jacobian[k] = std::sin(1.7 * k) * std::pow(10.0, double(k % 7) - 3);
  for (int m = 1; m <= kMostCurvatureParameters; ++m) {
    const size_t mm = static_cast<size_t>(m) * m;
    std::vector<double> alpha(mm, -7.0), beta(m, -7.0), plainAlpha(mm, 7.0), plainBeta(m, 7.0);
    CurvatureSumsFor(jacobian.data(), n, y.data(), g.data(), w.data(), m, alpha.data(), beta.data());
    CurvatureSums<>(jacobian.data(), n, y.data(), g.data(), w.data(), m, plainAlpha.data(), plainBeta.data());
    for (size_t k = 0; k < mm; ++k)
      ASSERT_EQ(std::bit_cast<uint64_t>(alpha[k]), std::bit_cast<uint64_t>(plainAlpha[k])) << "m " << m << " entry " << k;
    for (int j = 0; j < m; ++j)
      ASSERT_EQ(std::bit_cast<uint64_t>(beta[j]), std::bit_cast<uint64_t>(plainBeta[j])) << "m " << m << " beta " << j;
    for (int j = 0; j < m; ++j) {
      long double b = 0;
      for (size_t t = 0; t < n; ++t)
        if (w[t] > 0) b += (y[t] - g[t]) * jacobian[j * n + t] / w[t];
      EXPECT_NEAR(plainBeta[j], double(b), 1e-12 * std::fabs(double(b)) + 1e-300) << "m " << m << " beta " << j;
      for (int k = 0; k < m; ++k) {
        long double a = 0;
        for (size_t t = 0; t < n; ++t)
          if (w[t] > 0) a += jacobian[j * n + t] * jacobian[k * n + t] / w[t];
        EXPECT_NEAR(plainAlpha[j * m + k], double(a), 1e-12 * std::fabs(double(a)) + 1e-300)
            << "m " << m << " alpha " << j << "," << k;
      }
    }
  }
}

}  // namespace
}  // namespace curvature_sums
}  // namespace correlix

namespace correlix {
namespace equation_solver {
namespace {

// The forms with the size fixed give the plain form's results to the bit
// and its result code, for every size a fit has, on regular systems needing
// row swaps and on singular ones; the solutions satisfy the systems.
TEST(EquationSolver, FixedSizesGiveThePlainFormsBits) {
  enum Kind { kRegular, kZeroRow, kDependentRows };
  for (Kind kind : {kRegular, kZeroRow, kDependentRows}) {
    for (size_t n = 1; n <= 10; ++n) {
      std::vector<double> a(n * n), b(n), x(n, -3.0), plain(n, 3.0);
      for (size_t i = 0; i < n; ++i) {
        b[i] = std::cos(0.7 * i) * 1e3;
        for (size_t j = 0; j < n; ++j)
          a[i * n + j] = std::sin(1.3 * (i * n + j) + 0.2) * std::pow(10.0, double((i + j) % 5) - 2) + (i == j ? 0.1 : 0);
      }
      if (kind == kZeroRow) std::fill(a.begin() + (n - 1) * n, a.end(), 0.0);
      if (kind == kDependentRows && n >= 2)
        for (size_t j = 0; j < n; ++j) a[(n - 1) * n + j] = 2 * a[j];
      const int code = EquationSolver::Solve(a.data(), b.data(), x.data(), n);
      const int plainCode = EquationSolver::SolvePlain(a.data(), b.data(), plain.data(), n);
      ASSERT_EQ(code, plainCode) << "kind " << kind << " n " << n;
      if (code == EquationSolver::kSolved) {
        for (size_t i = 0; i < n; ++i)
          ASSERT_EQ(std::bit_cast<uint64_t>(x[i]), std::bit_cast<uint64_t>(plain[i])) << "kind " << kind << " n " << n;
      }
      if (kind == kRegular || (kind == kDependentRows && n == 1)) {
        ASSERT_EQ(code, EquationSolver::kSolved) << "n " << n;
        for (size_t i = 0; i < n; ++i) {
          double lhs = 0;
          for (size_t j = 0; j < n; ++j) lhs += a[i * n + j] * x[j];
          EXPECT_NEAR(lhs, b[i], 1e-6 * (1 + std::fabs(b[i]))) << "n " << n << " row " << i;
        }
      } else if (kind == kZeroRow) {
        EXPECT_EQ(code, EquationSolver::kSingular) << "n " << n;
      }
    }
  }
}

// A row's scale is the largest magnitude that is a number, as std::fmax
// takes it: a NaN entry leaves it (the NaN then reaches only the solution it
// enters), an infinite one makes the system singular.
TEST(EquationSolver, RowScaleLeavesNaNEntriesAndRefusesInfiniteOnes) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double a[4], b[2];
    int code;
    bool firstNaN;  // solution 0 NaN, solution 1 = b[1] / a[3]
  };
  const Case cases[] = {{{1, nan, 0, 4}, {3, 8}, EquationSolver::kSolved, true},
                        {{4, nan, 0, 1}, {3, 5}, EquationSolver::kSolved, true},
                        {{1, inf, 0, 1}, {1, 1}, EquationSolver::kSingular, false},
                        {{inf, 1, 0, 1}, {1, 1}, EquationSolver::kSingular, false}};
  for (const Case& c : cases) {
    for (bool plain : {false, true}) {
      double x[2] = {-1, -1};
      const int code = plain ? EquationSolver::SolvePlain(c.a, c.b, x, 2) : EquationSolver::Solve(c.a, c.b, x, 2);
      ASSERT_EQ(code, c.code) << c.a[0] << " " << c.a[1] << " plain " << plain;
      if (c.firstNaN) {
        EXPECT_TRUE(std::isnan(x[0]));
        EXPECT_EQ(x[1], c.b[1] / c.a[3]);
      }
    }
  }
}

}  // namespace
}  // namespace equation_solver
}  // namespace correlix

namespace correlix {
namespace fit_minimum {
namespace {

namespace minimum {

// A measured auto-correlation as the display server hands it to the fit:
// the multiple-tau lags (16 of 0.2 us, then 8 per stage, each stage twice
// the last), the first six left out, in milliseconds; each value the model
// of one diffusing species with a noise that falls with the lag as the
// photon counts per lag grow; the weights the values themselves.
struct Curve {
  std::vector<double> x, y, w;
  std::vector<double> bin;  // each lag's bin width (ms)
};
// Normal deviates of a seed, the same on every platform.
class Normal {
 public:
  explicit Normal(uint64_t seed) : state_(seed) {}
  double operator()() {
    const double u = Uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * Uniform());
  }

 private:
  double Uniform() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return (double(state_ >> 11) + 0.5) / 9007199254740992.0;
  }
  uint64_t state_;
};
Curve Lags() {
  Curve c;
  const double unit = 0.2e-3;  // ms
  for (int k = 7; k <= 16; ++k) c.x.push_back(k * unit), c.bin.push_back(unit);
  for (int stage = 0; stage < 20; ++stage)
    for (int i = 0; i < 8; ++i)
      c.x.push_back((9 + i) * std::ldexp(unit, stage + 1)), c.bin.push_back(std::ldexp(unit, stage + 1));
  return c;
}
Curve NoisyCurve(double n, double s, double tau, unsigned seed) {
  Curve c = Lags();
  const double unit = 0.2e-3;  // ms
  const Truth truth{n, s, {{1.0, tau}}};
  c.y = Values(truth, 1, c.x);
  Normal gauss(seed);
  for (size_t i = 0; i < c.y.size(); ++i) c.y[i] += gauss() * 2e-3 * std::sqrt(unit / std::min(c.x[i], 1.0));
  c.w = c.y;
  return c;
}

// A 10 s run (T) of one species without a triplet state, 100 kHz on each
// detector (I), as the correlator gives it: each value the model with the
// noise of its photon pairs, sqrt(G / (I^2 T bin)), and the noise of the
// sample's own fluctuations, (1 / N) sqrt(F(S) tau_D / T), where F(S) =
// (S / a) ln((S + a) / (S - a)), a = sqrt(S^2 - 1), is the focus'
// correlation integrated over the lag in units of tau_D (4.68 for S = 5);
// the latter alike at lags within about half an octave (a Gaussian in the
// logarithm of the lag), as its slow fluctuations span neighbouring lags.
Curve TenSecondRun(double n, double s, double tau, unsigned seed) {
  constexpr double kRate = 100e3, kSeconds = 10;
  Curve c = Lags();
  const Truth truth{n, s, {{1.0, tau}}};
  c.y = Values(truth, 1, c.x);
  const double a = std::sqrt(s * s - 1);
  const double own = 1 / n * std::sqrt(s / a * std::log((s + a) / (s - a)) * tau * 1e-3 / kSeconds);
  Normal gauss(seed);
  std::vector<double> z(c.x.size());
  for (double& v : z) v = gauss();
  for (size_t i = 0; i < c.y.size(); ++i) {
    double sum = 0, norm = 0;
    for (size_t j = 0; j < c.x.size(); ++j) {
      const double d = std::log(c.x[i] / c.x[j]) / 0.25, k = std::exp(-d * d / 2);
      sum += k * z[j];
      norm += k * k;
    }
    const double pairs = std::sqrt(c.y[i] / (kRate * kRate * kSeconds * c.bin[i] * 1e-3));
    c.y[i] += own * sum / std::sqrt(norm) + pairs * gauss();
  }
  c.w = c.y;
  return c;
}

// The least squares of the one-species model over the diffusion time alone:
// for each time the best 1 / N is linear, so the minimum of the weighted
// chi^2 is found by a search over the time, independent of the fit engine.
std::pair<double, double> ProfileMinimum(const Curve& c, double s) {
  auto best = [&](double tau, double* chi) {
    double sdd = 0, sdy = 0;
    std::vector<double> d(c.x.size());
    for (size_t i = 0; i < c.x.size(); ++i) {
      d[i] = 1 / ((1 + c.x[i] / tau) * std::sqrt(1 + c.x[i] / (s * s * tau)));
      sdd += d[i] * d[i] / c.w[i];
      sdy += d[i] * (c.y[i] - 1) / c.w[i];
    }
    const double a = sdy / sdd;
    *chi = 0;
    for (size_t i = 0; i < c.x.size(); ++i) *chi += std::pow(c.y[i] - 1 - a * d[i], 2) / c.w[i];
    return a;
  };
  double low = 0.01, high = 1.0;  // ms; golden sections on the logarithm
  for (int k = 0; k < 200; ++k) {
    const double m1 = std::exp(std::log(low) + 0.382 * (std::log(high) - std::log(low)));
    const double m2 = std::exp(std::log(low) + 0.618 * (std::log(high) - std::log(low)));
    double c1 = 0, c2 = 0;
    best(m1, &c1), best(m2, &c2);
    (c1 < c2 ? high : low) = c1 < c2 ? m2 : m1;
  }
  double chi = 0;
  const double tau = std::sqrt(low * high);
  return {1 / best(tau, &chi), tau};
}

struct FitResult {
  double n, tau, t, tt, chi;
};
enum class Triplet { kNone, kFree, kTimeHeld };
// The installation's triplet time, a dye's, far below any diffusion time.
constexpr double kInstalledTripletTime = 2e-3;  // ms
// One species, the structure parameter held at 5, every other parameter
// free within the display server's bounds (ms); the triplet term left out,
// with its fraction and time free, or with its time held as the
// installation's method holds it.
FitResult Fit(const Curve& c, Triplet triplet) {
  ICorrFit* fit = CorrFit::Create();
  EXPECT_EQ(fit->SetCorrelData(const_cast<double*>(c.x.data()), const_cast<double*>(c.y.data()),
                               const_cast<double*>(c.w.data()), ULONG(c.x.size())),
            S_OK);
  EXPECT_EQ(fit->Init(triplet != Triplet::kNone ? 2 : 1), S_OK);
  IParameter *n = nullptr, *s = nullptr, *t = nullptr, *tt = nullptr, *f = nullptr, *d = nullptr;
  EXPECT_EQ(fit->GetMainParameterInterface(&n, &s, &t, &tt), S_OK);
  EXPECT_EQ(fit->GetComponentParameterInterface(0, &f, &d), S_OK);
  SetParameter(n, 0.001, 0, 2000, P_FREE);
  SetParameter(s, 0.1, 5, 1000, P_FIXED);
  SetParameter(f, 0, 0, 1, P_FREE);
  SetParameter(d, 0.001, 0, 10000, P_FREE);
  if (t) SetParameter(t, 0, 0, 1, P_FREE);
  if (tt && triplet == Triplet::kFree) SetParameter(tt, 1e-6, 0, 0.1, P_FREE);
  if (tt && triplet == Triplet::kTimeHeld) SetParameter(tt, 1e-6, kInstalledTripletTime, 0.1, P_FIXED);
  EXPECT_EQ(fit->StartFit(), S_OK);
  FitResult r{};
  double structure = 0, fraction = 0;
  EXPECT_EQ(fit->GetMainValueParameter(&r.n, &structure, &r.t, &r.tt), S_OK);
  EXPECT_EQ(fit->GetComponentValueParameter(0, &fraction, &r.tau), S_OK);
  EXPECT_EQ(fit->GetChiValue(&r.chi), S_OK);
  fit->Release();
  return r;
}

}  // namespace minimum

// On noisy curves of one species without a triplet state, the fit ends at
// the minimum an independent search finds, and a free triplet, which such a
// curve cannot show, stays near 0 inside its bounds and leaves N and the
// diffusion time where they are without it.
TEST(ModelFit, EndsAtTheMinimumAndAFreeTripletOfACurveWithoutOneStaysNearZero) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const minimum::Curve c = minimum::NoisyCurve(2.0, 5, 0.1, seed);
    const auto [n, tau] = minimum::ProfileMinimum(c, 5);
    ASSERT_NEAR(tau, 0.1, 0.01) << "the curve is not one of 100 us";
    const minimum::FitResult plain = minimum::Fit(c, minimum::Triplet::kNone);
    EXPECT_NEAR(plain.tau, tau, 2e-3 * tau);
    EXPECT_NEAR(plain.n, n, 2e-3 * n);
    const minimum::FitResult withTriplet = minimum::Fit(c, minimum::Triplet::kFree);
    EXPECT_GE(withTriplet.t, 0);
    EXPECT_LE(withTriplet.t, 0.05);
    EXPECT_GE(withTriplet.tt, 1e-6);
    EXPECT_LE(withTriplet.tt, 0.1);
    EXPECT_NEAR(withTriplet.tau, tau, 0.01 * tau);
    EXPECT_NEAR(withTriplet.n, n, 0.01 * n);
  }
}

// Curves of a 10 s run of one species without a triplet state: the
// installation's fit (the triplet time held at a dye's, its fraction free)
// ends at the sample's N and diffusion time within the run's statistics
// (about 0.6 % and 2.4 % with this noise, allowed five of them), its triplet
// fraction small, and the triplet leaves N and the diffusion time where the
// fit without it puts them. With its time free too the triplet stays inside
// its bounds, and the fit ends at least as close as the fit without it,
// which it contains (once, a step to a triplet fraction of 1 ended it at
// its start values). Chi^2 compared within what the convergence rule leaves.
TEST(ModelFit, ATenSecondRunWithoutATripletEndsAtTheSamplesValuesAsInstalled) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const minimum::Curve c = minimum::TenSecondRun(2.0, 5, 0.1, seed);
    const minimum::FitResult plain = minimum::Fit(c, minimum::Triplet::kNone);
    const minimum::FitResult held = minimum::Fit(c, minimum::Triplet::kTimeHeld);
    EXPECT_NEAR(held.n, 2.0, 0.03 * 2.0);
    EXPECT_NEAR(held.tau, 0.1, 0.12 * 0.1);
    EXPECT_GE(held.t, 0);
    EXPECT_LE(held.t, 0.10);
    EXPECT_EQ(held.tt, minimum::kInstalledTripletTime);
    EXPECT_NEAR(held.n, plain.n, 0.02 * plain.n);
    EXPECT_NEAR(held.tau, plain.tau, 0.04 * plain.tau);
    EXPECT_LE(held.chi, plain.chi * (1 + 1e-4));
    const minimum::FitResult free = minimum::Fit(c, minimum::Triplet::kFree);
    EXPECT_GE(free.t, 0);
    EXPECT_LE(free.t, 1);
    EXPECT_GE(free.tt, 1e-6);
    EXPECT_LE(free.tt, 0.1);
    EXPECT_LE(free.chi, plain.chi * (1 + 1e-4));
  }
}

// A 10 s run's cross correlation of the simulated sample (N 2, 100 us, no
// triplet state), from its seventh point on as the installed method fits
// it: a curve on which the fit with a free triplet once stopped 8 % above
// the minimum of its diffusion time, at 100.2 us.
constexpr double kMeasuredCross[] = {
    1.4674223, 1.4707439, 1.4801549, 1.4869993, 1.4870497, 1.4691837, 1.4884085, 1.4785445,
    1.4700393, 1.4747197, 1.4573633, 1.4607101, 1.4695676, 1.4605088, 1.4554257, 1.4632264,
    1.4532365, 1.4565078, 1.4494737, 1.4455104, 1.4411572, 1.4413837, 1.4404904, 1.4347279,
    1.4321613, 1.4257698, 1.4282920, 1.4158298, 1.4092182, 1.4044183, 1.3972027, 1.3959382,
    1.3866340, 1.3805445, 1.3712620, 1.3636249, 1.3525971, 1.3455136, 1.3373639, 1.3290159,
    1.3227157, 1.3149151, 1.3004887, 1.2870451, 1.2771811, 1.2665747, 1.2552071, 1.2463543,
    1.2353736, 1.2297559, 1.2140179, 1.2022162, 1.1891360, 1.1775781, 1.1698081, 1.1596295,
    1.1521811, 1.1451801, 1.1333038, 1.1217549, 1.1122018, 1.1033784, 1.0958749, 1.0907644,
    1.0853397, 1.0784853, 1.0695986, 1.0630750, 1.0594139, 1.0548081, 1.0489440, 1.0452358,
    1.0391227, 1.0356993, 1.0309139, 1.0271669, 1.0236125, 1.0208448, 1.0179817, 1.0159259,
    1.0158715, 1.0163487, 1.0150292, 1.0150264, 1.0157163, 1.0146993, 1.0153655, 1.0158003,
    1.0142049, 1.0122997, 1.0118894, 1.0092818, 1.0086791, 1.0070490, 1.0068710, 1.0079443,
    1.0052647, 1.0042001, 1.0056817, 1.0069811, 1.0024051, 1.0007719, 1.0022739, 1.0027835,
    1.0050162, 1.0024592, 1.0026154, 1.0033214, 0.9995568, 1.0020395, 0.9996668, 1.0006915,
    1.0012577, 1.0017329, 1.0000114, 0.9999550, 0.9982187, 0.9979928, 0.9984551, 1.0009490,
    0.9986044, 0.9985546, 0.9980446, 1.0007466, 1.0012280, 1.0009444, 1.0013321, 0.9994098,
    1.0005057, 0.9991577, 1.0006134, 1.0004193, 1.0004074, 1.0004917, 0.9998772, 0.9998194,
    0.9994247, 0.9994677, 0.9988634, 0.9987460, 0.9989823, 0.9995585, 0.9987809, 0.9988797,
    0.9990174, 0.9993149, 0.9993608, 0.9992125, 0.9988948, 0.9989683, 0.9978636, 0.9975969,
    0.9976767, 0.9994470, 0.9969691, 0.9990470, 0.9977831, 0.9970748, 0.9971970, 0.9976997,
    0.9991989, 1.0017426, 0.9993278, 0.9959340, 1.0002261, 0.9978538, 0.9990872, 0.9984563,
    0.9952707, 0.9906240,
};

TEST(ModelFit, AMeasuredCurveIsFittedToItsMinimumAndItsFreeTripletStaysNearZero) {
  minimum::Curve c = minimum::NoisyCurve(2.0, 5, 0.1, 1);  // the lags
  ASSERT_EQ(c.x.size(), std::size(kMeasuredCross));
  c.y.assign(std::begin(kMeasuredCross), std::end(kMeasuredCross));
  c.w = c.y;
  const auto [n, tau] = minimum::ProfileMinimum(c, 5);
  const minimum::FitResult r = minimum::Fit(c, minimum::Triplet::kFree);
  EXPECT_NEAR(r.tau, tau, 2e-3 * tau);
  EXPECT_NEAR(r.n, n, 2e-3 * n);
  EXPECT_GE(r.t, 0);
  EXPECT_LE(r.t, 0.05);
}


// A triplet whose time is held far below the first lag has no term at any
// point of the curve: its fraction, free, cannot be found from the curve
// and is given as its lower bound, wherever it started.
TEST(ModelFit, AFreeTripletFractionTheCurveCannotShowIsGivenAsItsLowerBound) {
  const minimum::Curve c = minimum::NoisyCurve(2.0, 5, 0.1, 7);
  ICorrFit* fit = CorrFit::Create();
  ASSERT_EQ(fit->SetCorrelData(const_cast<double*>(c.x.data()), const_cast<double*>(c.y.data()),
                               const_cast<double*>(c.w.data()), ULONG(c.x.size())),
            S_OK);
  ASSERT_EQ(fit->Init(2), S_OK);
  IParameter *n = nullptr, *s = nullptr, *t = nullptr, *tt = nullptr, *f = nullptr, *d = nullptr;
  ASSERT_EQ(fit->GetMainParameterInterface(&n, &s, &t, &tt), S_OK);
  ASSERT_EQ(fit->GetComponentParameterInterface(0, &f, &d), S_OK);
  SetParameter(n, 0.001, 2, 2000, P_START);
  SetParameter(s, 0.1, 5, 1000, P_FIXED);
  SetParameter(f, 0, 1, 1, P_FREE);
  SetParameter(d, 0.001, 0.1, 10000, P_START);
  SetParameter(t, 0, 0.6, 1, P_START);
  SetParameter(tt, 1e-6, 1e-6, 0.1, P_FIXED);
  ASSERT_EQ(fit->StartFit(), S_OK);
  double number = 0, structure = 0, fraction = -1, time = 0;
  ASSERT_EQ(fit->GetMainValueParameter(&number, &structure, &fraction, &time), S_OK);
  EXPECT_EQ(fraction, 0);
  EXPECT_EQ(time, 1e-6);
  fit->Release();
}

}  // namespace
}  // namespace fit_minimum
}  // namespace correlix
