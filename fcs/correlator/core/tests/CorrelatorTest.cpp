// The correlator and its modules driven through their interfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "fcs/correlator/core/CorrModule.h"
#include "fcs/correlator/core/DEZArezadirid.h"
#include "fcs/correlator/core/ErrorInfoSink.h"
#include "fcs/correlator/core/ErrorReporter.h"
#include "fcs/correlator/testing/PhotonGenerator.h"

namespace correlix {
namespace {

using testing::PhotonGenerator;

// Holds a correlator and one reference to each of its modules for the length of a test. The
// constructor uses EXPECT because gtest's ASSERT macros return from the function and so need one
// that returns void; a failed step there does not stop the test.
struct Correlator {
  IDEZArezadirid* c = DEZArezadirid::Create();
  std::vector<ICorrModule*> modules;
  explicit Correlator(int n) {
    EXPECT_EQ(c->SetNumberOfCorrelationModules(n), S_OK);
    for (int i = 0; i < n; ++i) {
      ICorrModule* m = nullptr;
      EXPECT_EQ(c->GetCorrelationModule(i, &m), S_OK);
      modules.push_back(m);
    }
  }
  ~Correlator() {
    for (auto* m : modules) m->Release();
    c->Release();
  }
  HRESULT Feed(const std::vector<uint16_t>& words, size_t blockWords = 4096) {
    return Feed(words, std::vector<size_t>{blockWords});
  }
  // In blocks of the sizes (words) in turn.
  HRESULT Feed(const std::vector<uint16_t>& words, const std::vector<size_t>& blockWords) {
    // The body and the step read the same turn, and the step advances it afterwards, so i moves by
    // the size just sent. Sizes {1, 3} send word 0, words 1 to 3, word 4, words 5 to 7 and so on;
    // the last block is cut to what remains. The list must not be empty, and a list of zeros would
    // never end.
    for (size_t i = 0, turn = 0; i < words.size(); i += blockWords[turn++ % blockWords.size()]) {
      const size_t n = std::min(blockWords[turn % blockWords.size()], words.size() - i);
      std::vector<BYTE> bytes(2 * n);
      for (size_t k = 0; k < n; ++k) {
        bytes[2 * k] = words[i + k] & 0xFF;
        bytes[2 * k + 1] = words[i + k] >> 8;
      }
      if (HRESULT hr = c->Append2RawData(bytes.data(), int(bytes.size())); hr != S_OK) return hr;
    }
    return S_OK;
  }
};

// Both arrays come back with the full buffer size, while valid tells how many leading points
// count. Callers stop at valid or cut the vectors to it.
std::vector<double> Curve(ICorrModule* m, std::vector<double>* lags, ULONG* valid) {
  ULONG size = 0;
  EXPECT_EQ(m->GetCorrelBufferSize(&size), S_OK);
  std::vector<double> v(size);
  lags->assign(size, 0.0);
  EXPECT_EQ(m->GetCorrelationCurveBuffer(lags->data(), v.data(), valid), S_OK);
  return v;
}

TEST(Correlator, ModuleCountOutsideOneToTenKeepsTheOldModules) {
  Correlator k(3);
  EXPECT_EQ(k.c->SetNumberOfCorrelationModules(0), E_INVALIDARG);
  EXPECT_EQ(k.c->SetNumberOfCorrelationModules(11), E_INVALIDARG);
  ICorrModule* m = nullptr;
  EXPECT_EQ(k.c->GetCorrelationModule(2, &m), S_OK);
  m->Release();
  ASSERT_EQ(k.c->SetNumberOfCorrelationModules(10), S_OK);
  EXPECT_EQ(k.c->GetCorrelationModule(9, &m), S_OK);
  m->Release();
  // A non-null start value gives the check below its meaning: the refused call itself must set the
  // pointer to null.
  m = reinterpret_cast<ICorrModule*>(1);
  EXPECT_EQ(k.c->GetCorrelationModule(10, &m), E_INVALIDARG);
  EXPECT_EQ(m, nullptr);
}

TEST(Correlator, MeasurementStateIsChecked) {
  Correlator k(1);
  BYTE words[8] = {};
  EXPECT_EQ(k.c->Append2RawData(words, 8), HRESULT(0x8000F010));
  EXPECT_EQ(ThreadErrorDescription(), "There is no measurement active");
  EXPECT_EQ(k.c->MeasurementStart(), HRESULT(0x8000F01B));  // module never initialised
  // The refused start must not have opened a measurement, so ending it fails with the same code as
  // the feed above.
  EXPECT_EQ(k.c->MeasurementOver(), HRESULT(0x8000F010));
  ASSERT_EQ(k.modules[0]->Init(0, 1, 0, 0, 4, 0.01f), S_OK);
  ASSERT_EQ(k.c->MeasurementStart(), S_OK);
  EXPECT_EQ(k.c->MeasurementStart(), HRESULT(0x8000F00F));
  EXPECT_EQ(k.c->SetNumberOfCorrelationModules(2), HRESULT(0x8000F00F));
  EXPECT_EQ(k.modules[0]->SetCountRateBufferSizeA(100), HRESULT(0x8000F00F));
  EXPECT_EQ(k.c->Append2RawData(words, 8), S_OK);
  EXPECT_EQ(k.c->MeasurementOver(), S_OK);
  EXPECT_EQ(k.c->MeasurementOver(), HRESULT(0x8000F010));
  EXPECT_EQ(k.c->Append2RawData(words, 8), HRESULT(0x8000F010));
}

TEST(Correlator, OddByteCountIgnoresTheLastByte) {
  Correlator k(1);
  ASSERT_EQ(k.modules[0]->Init(0, 1, 0, 0, 0, 0.01f), S_OK);
  ASSERT_EQ(k.modules[0]->SetHistogramBufferSizeA(50), S_OK);
  ASSERT_EQ(k.c->MeasurementStart(), S_OK);
  // Three words with one photon each (intervals 5, 7, 9), then a stray byte.
  BYTE bytes[7] = {5, 0x01, 4, 0x01, 6, 0x01, 0x01};
  ASSERT_EQ(k.c->Append2RawData(bytes, 7), S_OK);
  std::vector<double> pos(48), val(48);
  ULONG n = 0;
  ASSERT_EQ(k.modules[0]->GetHistogramBufferA(pos.data(), val.data(), &n), S_OK);
  // 50 bins give two linear bins and one per octave: 5 and 7 share [4, 8), 9 lies in [8, 16).
  ASSERT_GE(n, 4u);
  // The read-out starts at bin 1 and divides by the bin width: entry 2 is bin 3, [4, 8), with two
  // counts over 4 ticks, and entry 3 is bin 4, [8, 16), with one count over 8.
  EXPECT_EQ(val[2], 2 / 4.0);
  EXPECT_EQ(val[3], 1 / 8.0);
}

struct ModuleCall {
  const char* name;
  std::function<HRESULT(ICorrModule*)> call;
  HRESULT expected;
};

class UninitialisedModule : public ::testing::TestWithParam<ModuleCall> {};

TEST_P(UninitialisedModule, RefusesEveryMemberButInit) {
  Correlator k(1);
  EXPECT_EQ(GetParam().call(k.modules[0]), GetParam().expected);
}

// Targets for the calls in the tables below. They live at namespace scope so that the lambdas need
// no captures; 16 doubles are enough because each call given d is expected to fail before it
// delivers data.
double d[16];
ULONG u;
FLOAT f;
// 0x8000F014 is the answer to a call before Init. The last case shows the order of the checks: 1e5
// Hz is refused for its value with 0x8000F007 although the module is not initialised either, while
// 2e7 Hz in the first case passes that check and meets the missing Init.
INSTANTIATE_TEST_SUITE_P(
    Members, UninitialisedModule,
    ::testing::Values(
        ModuleCall{"Hardware", [](ICorrModule* m) { return m->SetHardwareConfiguration(2e7f, 1, 14, 2); }, HRESULT(0x8000F014)},
        ModuleCall{"BaseLine", [](ICorrModule* m) { return m->SetBaseLineCorrection(1); }, HRESULT(0x8000F014)},
        ModuleCall{"AutoCut", [](ICorrModule* m) { return m->SetAutoCut(1); }, HRESULT(0x8000F014)},
        ModuleCall{"UserCut", [](ICorrModule* m) { return m->SetUserCut(1); }, HRESULT(0x8000F014)},
        ModuleCall{"CountRateSize", [](ICorrModule* m) { return m->SetCountRateBufferSizeA(100); }, HRESULT(0x8000F014)},
        ModuleCall{"CountRate", [](ICorrModule* m) { return m->GetCountRateBufferA(d, d, &u); }, HRESULT(0x8000F014)},
        ModuleCall{"Histogram", [](ICorrModule* m) { return m->GetHistogramBufferA(d, d, &u); }, HRESULT(0x8000F014)},
        ModuleCall{"Density", [](ICorrModule* m) { return m->SetDensityHistogramIntegrationTime(1e-3f); }, HRESULT(0x8000F014)},
        ModuleCall{"CurveSize", [](ICorrModule* m) { return m->GetCorrelBufferSize(&u); }, HRESULT(0x8000F014)},
        ModuleCall{"Curve", [](ICorrModule* m) { return m->GetCorrelationCurveBuffer(d, d, &u); }, HRESULT(0x8000F014)},
        ModuleCall{"Cuts", [](ICorrModule* m) { return m->GetNumberOfNewCutData(&u); }, HRESULT(0x8000F014)},
        ModuleCall{"CutInfo", [](ICorrModule* m) { return m->GetCutInformation(&u, &f); }, HRESULT(0x8000F014)},
        ModuleCall{"Fit", [](ICorrModule* m) { ICorrFit* p; return m->GetICorrFit(&p); }, HRESULT(0x8000F014)},
        ModuleCall{"FrequencyFirst", [](ICorrModule* m) { return m->SetHardwareConfiguration(1e5f, 1, 14, 2); }, HRESULT(0x8000F007)}),
    [](const auto& info) { return std::string(info.param.name); });

class InitialisedModule : public ::testing::TestWithParam<ModuleCall> {};

TEST_P(InitialisedModule, ChecksItsArguments) {
  Correlator k(1);
  ASSERT_EQ(k.modules[0]->Init(0, 1, 0, 0, 4, 0.01f), S_OK);
  EXPECT_EQ(GetParam().call(k.modules[0]), GetParam().expected);
  // Only codes from 0x8000F000 to 0x8000FFFF are tied to a text here: 0x8000F009 gives 0x8000F000
  // under the mask, while E_INVALIDARG, 0x80070057, gives 0x80070000 and is skipped. The cast
  // makes the signed HRESULT comparable with the unsigned constants.
  if ((static_cast<ULONG>(GetParam().expected) & 0xFFFFF000u) == 0x8000F000u) {
    EXPECT_EQ(ThreadErrorDescription(), ErrorReporter::MessageText(GetParam().expected));
    EXPECT_FALSE(ThreadErrorDescription().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Members, InitialisedModule,
    ::testing::Values(
        ModuleCall{"SecondInit", [](ICorrModule* m) { return m->Init(0, 1, 0, 0, 4, 0.01f); }, HRESULT(0x8000F01C)},
        ModuleCall{"CountRateBWithoutCross", [](ICorrModule* m) { return m->SetCountRateBufferSizeB(100); }, E_INVALIDARG},
        ModuleCall{"CountRateATooSmall", [](ICorrModule* m) { return m->SetCountRateBufferSizeA(49); }, HRESULT(0x8000F00A)},
        ModuleCall{"CountRateAOff",
                   [](ICorrModule* m) {
                     // Size 0 is accepted and turns the trace off, unlike 49, which is too small;
                     // the getter then answers E_OUTOFMEMORY, not the 0x8000F001 of a missing
                     // channel B.
                     HRESULT hr = m->SetCountRateBufferSizeA(0);
                     return hr == S_OK ? m->GetCountRateBufferA(d, d, &u) : hr;
                   },
                   E_OUTOFMEMORY},
        ModuleCall{"CountRateBMissing", [](ICorrModule* m) { return m->GetCountRateBufferB(d, d, &u); }, HRESULT(0x8000F001)},
        ModuleCall{"HistogramTooLarge", [](ICorrModule* m) { return m->SetHistogramBufferSizeA(10001); }, HRESULT(0x8000F009)},
        ModuleCall{"HistogramBNeverSized", [](ICorrModule* m) { return m->GetHistogramBufferB(d, d, &u); }, HRESULT(0x8000F001)},
        ModuleCall{"DensityTimeTooShort", [](ICorrModule* m) { return m->SetDensityHistogramIntegrationTime(1e-6f); }, E_INVALIDARG},
        ModuleCall{"ZeroCutFactor", [](ICorrModule* m) { return m->SetAutoCutCutThreshold(20, 0, 20, 18); }, E_INVALIDARG},
        ModuleCall{"FactorsWithoutAutoCut", [](ICorrModule* m) { return m->SetAutoCutCutThreshold(1, 2, 3, 4); }, S_OK},
        ModuleCall{"AutoCutWithUserCut",
                   [](ICorrModule* m) {
                     // This result can be ignored: if the user cut were not set, SetAutoCut would
                     // succeed and the case would fail.
                     m->SetUserCut(1);
                     return m->SetAutoCut(1);
                   },
                   HRESULT(0x8000F011)},
        ModuleCall{"UserCutDataWithoutUserCut", [](ICorrModule* m) { return m->SetUserCutData(d, 2); }, E_POINTER},
        ModuleCall{"CutInfoWithoutAutoCut", [](ICorrModule* m) { return m->GetCutInformation(&u, &f); }, E_POINTER},
        ModuleCall{"CurveNull", [](ICorrModule* m) { return m->GetCorrelationCurveBuffer(nullptr, d, &u); }, E_INVALIDARG},
        ModuleCall{"FrequencyTooHigh", [](ICorrModule* m) { return m->SetHardwareConfiguration(2e8f, 1, 14, 2); }, HRESULT(0x8000F007)}),
    [](const auto& info) { return std::string(info.param.name); });

struct InitCase {
  const char* name;
  LONG cross;
  ULONG a, b;
  INT steps;
  FLOAT time;
  HRESULT expected;
};

class ModuleInit : public ::testing::TestWithParam<InitCase> {};

TEST_P(ModuleInit, ChecksStepsTimeAndChannels) {
  const InitCase& c = GetParam();
  Correlator k(1);
  EXPECT_EQ(k.modules[0]->Init(c.cross, c.a, c.b, 1e-3f, c.steps, c.time), c.expected);
}

// Step count and time have their own codes, the channels E_INVALIDARG. NaN compares false with any
// bound, so a check written as below the minimum or above the maximum would let it pass. Channel B
// matters only for a cross correlation: 0 is refused there, while an auto correlation accepts even
// 7.
INSTANTIATE_TEST_SUITE_P(Arguments, ModuleInit,
                         ::testing::Values(InitCase{"TooManySteps", 0, 1, 0, 101, 0.01f, HRESULT(0x8000F005)},
                                           InitCase{"TwoSecondsAccepted", 0, 1, 0, 10, 2.0f, S_OK},
                                           InitCase{"TimeTooShort", 0, 1, 0, 10, 1e-8f, HRESULT(0x8000F006)},
                                           InitCase{"TimeNotANumber", 0, 1, 0, 10, NAN, HRESULT(0x8000F006)},
                                           InitCase{"NoChannelA", 0, 0, 0, 10, 0.01f, E_INVALIDARG},
                                           InitCase{"CrossWithoutB", 1, 1, 0, 10, 0.01f, E_INVALIDARG},
                                           InitCase{"AutoWithAnyB", 0, 1, 7, 10, 0.01f, S_OK},
                                           InitCase{"Cross", 1, 1, 2, 10, 0.01f, S_OK}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorrModule, FitOfACurveWithFewerThanThreePointsIsRefused) {
  Correlator k(1);
  ASSERT_EQ(k.modules[0]->Init(0, 1, 0, 0, 0, 0.01f), S_OK);
  ICorrFit* fit = nullptr;
  // The packed engine reports 16 points from the start; the portable one fewer than 3 only without data.
  const HRESULT hr = k.modules[0]->GetICorrFit(&fit);
  if (hr == S_OK) fit->Release();
  ULONG size = 0;
  ASSERT_EQ(k.modules[0]->GetCorrelBufferSize(&size), S_OK);
  // The reported size tells which engine is at work, so the test holds for both: 16 points or more
  // must allow a fit, fewer must be refused with 0x8000F001.
  EXPECT_EQ(hr, size >= 16 ? S_OK : HRESULT(0x8000F001));
}

TEST(CorrModule, CountRateTraceHalvesWhenFull) {
  Correlator k(1);
  ICorrModule* m = k.modules[0];
  ASSERT_EQ(m->Init(0, 1, 0, 0, 0, 1e-3f), S_OK);
  ASSERT_EQ(m->SetHardwareConfiguration(1e6f, 1, 14, 2), S_OK);  // 1000 ticks per point
  ASSERT_EQ(m->SetCountRateBufferSizeA(50), S_OK);
  ASSERT_EQ(k.c->MeasurementStart(), S_OK);
  // Bin k gets k % 5 + 1 photons; 51 bins complete once the photon after them arrives.
  std::vector<uint64_t> photons;
  for (int bin = 0; bin < 51; ++bin)
    for (int p = 0; p <= bin % 5; ++p) photons.push_back(uint64_t(bin) * 1000 + 100 + 10 * p);
  photons.push_back(51 * 1000 + 1);
  ASSERT_EQ(k.Feed(PhotonGenerator::Encode(photons, {})), S_OK);
  std::vector<double> t(50), v(50);
  ULONG n = 0;
  ASSERT_EQ(m->GetCountRateBufferA(t.data(), v.data(), &n), S_OK);
  ASSERT_EQ(n, 25u);  // after the 50th bin; bins 50 and 51 form the open point
  for (ULONG i = 0; i < 25; ++i) {
    // Point i joins bins 2i and 2i + 1 and carries the time at which the second one ends; its
    // value is their mean, not their sum. For i = 1, bins 2 and 3 hold 3 and 4 photons, which
    // gives 3.5 at 4 ms. double(1e-3f) repeats the rounding of the float given to Init.
    EXPECT_DOUBLE_EQ(t[i], (i + 1) * 2 * double(1e-3f)) << i;
    EXPECT_DOUBLE_EQ(v[i], ((2 * i) % 5 + 1 + (2 * i + 1) % 5 + 1) / 2.0) << i;
  }
}

// Here 1e6 Hz and 1 ms give bins of 1000 ticks. In the first case 500 is alone in bin 0, 1000 and
// 1500 lie in bin 1, and 2500 only closes bin 1, since an open bin is not reported. In the second,
// eight intervals of 125 end at tick 1000, so seven photons stay in bin 0: the eighth must not be
// counted early when intervals are summed in groups.
TEST(CorrModule, PhotonOnABinEndCountsInTheNextBin) {
  struct Case {
    std::vector<uint64_t> photons;
    double first, second;
  };
  // Single photons, and a run of eight intervals that ends on the bin end.
  for (const Case& c : {Case{{500, 1000, 1500, 2500}, 1, 2},
                        Case{{125, 250, 375, 500, 625, 750, 875, 1000, 1500, 2500}, 7, 2}}) {
    Correlator k(1);
    ICorrModule* m = k.modules[0];
    ASSERT_EQ(m->Init(0, 1, 0, 0, 0, 1e-3f), S_OK);
    ASSERT_EQ(m->SetHardwareConfiguration(1e6f, 1, 14, 2), S_OK);
    ASSERT_EQ(k.c->MeasurementStart(), S_OK);
    ASSERT_EQ(k.Feed(PhotonGenerator::Encode(c.photons, {})), S_OK);
    std::vector<double> t(1000), v(1000);
    ULONG n = 0;
    ASSERT_EQ(m->GetCountRateBufferA(t.data(), v.data(), &n), S_OK);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(v[0], c.first);
    EXPECT_EQ(v[1], c.second);
  }
}

TEST(CorrModule, IntervalHistogramReportsCountsPerTickOfBinWidth) {
  Correlator k(1);
  ICorrModule* m = k.modules[0];
  ASSERT_EQ(m->Init(0, 1, 0, 0, 0, 1e-3f), S_OK);
  ASSERT_EQ(m->SetHardwareConfiguration(1e7f, 1, 14, 2), S_OK);
  ASSERT_EQ(k.c->MeasurementStart(), S_OK);
  // Intervals 5 (x3), 40 (x2) and 1000 (x1).
  ASSERT_EQ(k.Feed(PhotonGenerator::Encode({5, 10, 15, 55, 95, 1095}, {})), S_OK);
  std::vector<double> pos(198), val(198);
  ULONG n = 0;
  ASSERT_EQ(m->GetHistogramBufferA(pos.data(), val.data(), &n), S_OK);
  double total = 0;
  // Values are counts per tick, so times the bin width in ticks they give counts again, and the
  // sum must return all six intervals.
  for (ULONG i = 0; i < n; ++i) total += val[i] * (i + 1 < 198 ? (pos[i + 1] - pos[i]) * 1e7 : 1);
  EXPECT_NEAR(total, 6.0, 1e-9);
  // Entry 4 is bin 5 because the read-out leaves out bin 0; that bin is one tick wide, so the
  // value below equals the plain count of three.
  EXPECT_DOUBLE_EQ(pos[4], 5 / 1e7);  // bin 5 starts at 5 ticks
  EXPECT_EQ(val[4], 3.0);
  EXPECT_GT(pos[n - 1] * 1e7, 512.0);
}

TEST(CorrModule, AbortDropsHeldBackDataWhileOverProcessesIt) {
  for (bool abort : {false, true}) {
    Correlator k(1);
    ICorrModule* m = k.modules[0];
    ASSERT_EQ(m->Init(0, 1, 0, 0, 2, 1e-3f), S_OK);
    ASSERT_EQ(m->SetHardwareConfiguration(2e7f, 1, 14, 2), S_OK);
    ASSERT_EQ(m->SetAutoCut(1), S_OK);
    ASSERT_EQ(k.c->MeasurementStart(), S_OK);
    // About 2000 photons, fewer than the 6144 the auto cut gathers before it passes a block on, so
    // nothing reaches the curve during the measurement.
    ASSERT_EQ(k.Feed(PhotonGenerator::Encode(PhotonGenerator::Poisson(1e6, 0.002, 2e7, 3), {}), 500), S_OK);
    std::vector<double> lags;
    ULONG valid = 0;
    auto before = Curve(m, &lags, &valid);
    EXPECT_EQ(before[0], 0.0);  // all held back so far
    ASSERT_EQ(abort ? k.c->MeasurementUserAbort() : k.c->MeasurementOver(), S_OK);
    auto after = Curve(m, &lags, &valid);
    // MeasurementOver correlates the held photons; MeasurementUserAbort discards them and leaves
    // the curve at zero.
    EXPECT_EQ(after[0] != 0.0, !abort);
    EXPECT_EQ(static_cast<DEZArezadirid*>(k.c)->MeasurementAborted(), abort);
  }
}

TEST(CorrModule, AutoCutRemovesABurstAndReportsItInSeconds) {
  Correlator k(1);
  ICorrModule* m = k.modules[0];
  ASSERT_EQ(m->Init(0, 1, 0, 0, 8, 1e-3f), S_OK);
  ASSERT_EQ(m->SetHardwareConfiguration(2e7f, 1, 14, 2), S_OK);
  ASSERT_EQ(m->SetAutoCut(1), S_OK);
  ASSERT_EQ(k.c->MeasurementStart(), S_OK);
  // 100 kHz background with a 20-times brighter burst from 0.5 s to 0.6 s.
  auto photons = PhotonGenerator::Poisson(1e5, 1.0, 2e7, 11);
  auto burst = PhotonGenerator::Poisson(2e6, 0.1, 2e7, 12);
  for (auto& t : burst) t += 10'000'000;
  photons.insert(photons.end(), burst.begin(), burst.end());
  // Intervals are differences of neighbouring times, so the merged photons must be in order;
  // unique then leaves one photon where burst and background share a tick, which would otherwise
  // give an interval of 0.
  std::sort(photons.begin(), photons.end());
  photons.erase(std::unique(photons.begin(), photons.end()), photons.end());
  ASSERT_EQ(k.Feed(PhotonGenerator::Encode(photons, {}), 2000), S_OK);
  ASSERT_EQ(k.c->MeasurementOver(), S_OK);
  ULONG cuts = 0;
  ASSERT_EQ(m->GetNumberOfNewCutData(&cuts), S_OK);
  // Two entries make one cut, its start and its end.
  ASSERT_EQ(cuts, 2u);
  double seconds[2];
  ASSERT_EQ(m->GetNewCutData(seconds), S_OK);
  // The cut takes the gathered block before the burst and the one that ends it
  // (each at least 6144 photons, about 60 ms here).
  EXPECT_LT(seconds[0], 0.5);
  EXPECT_GT(seconds[0], 0.5 - 0.2);
  EXPECT_GT(seconds[1], 0.6);
  EXPECT_LT(seconds[1], 0.6 + 0.2);
  ULONG dropped = 0;
  FLOAT valid = 0;
  ASSERT_EQ(m->GetCutInformation(&dropped, &valid), S_OK);
  // Whole blocks go, so background photons around and within the burst are dropped with it. The
  // valid share is a percentage of all photons fed: with 220000 of 300000 dropped it would be
  // about 26.7.
  EXPECT_GE(dropped, burst.size());
  EXPECT_NEAR(valid, 100.0 * (1 - double(dropped) / photons.size()), 1e-3);
  // The curve of the rest is that of uncorrelated photons.
  std::vector<double> lags;
  ULONG points = 0;
  auto curve = Curve(m, &lags, &points);
  // Left in, the burst would raise the short lags to about 5, the mean square rate over the
  // squared mean rate: (0.9 * 1e10 + 0.1 * 4.41e12) / (3e5 * 3e5).
  for (ULONG i = 0; i < points; ++i) {
    if (lags[i] > 1e-5 && lags[i] < 1e-2) {
      EXPECT_NEAR(curve[i], 1.0, 0.1) << lags[i];
    }
  }
}

TEST(CorrModule, UserCutDropsTheBlocksBetweenTheCutTimes) {
  Correlator k(1);
  ICorrModule* m = k.modules[0];
  ASSERT_EQ(m->Init(0, 1, 0, 0, 4, 1e-3f), S_OK);
  ASSERT_EQ(m->SetHardwareConfiguration(2e7f, 1, 14, 2), S_OK);
  ASSERT_EQ(m->SetUserCut(1), S_OK);
  // One cut, given as start and end in seconds. The count passed in and the count read back are of
  // times, not of cuts.
  double times[] = {0.2, 0.3};
  ASSERT_EQ(m->SetUserCutData(times, 2), S_OK);
  ULONG n = 0;
  ASSERT_EQ(m->GetNumberOfNewCutData(&n), S_OK);
  ASSERT_EQ(n, 2u);
  double back[2];
  ASSERT_EQ(m->GetNewCutData(back), S_OK);
  EXPECT_EQ(back[1], 0.3);
  ASSERT_EQ(k.c->MeasurementStart(), S_OK);
  ASSERT_EQ(k.Feed(PhotonGenerator::Encode(PhotonGenerator::Poisson(2e5, 0.5, 2e7, 5), {}), 1000), S_OK);
  ASSERT_EQ(k.c->MeasurementOver(), S_OK);
  std::vector<double> lags;
  ULONG points = 0;
  auto curve = Curve(m, &lags, &points);
  ASSERT_GT(points, 16u);
  for (ULONG i = 4; i < 16; ++i) EXPECT_NEAR(curve[i], 1.0, 0.15) << lags[i];
}

TEST(CorrModule, CrossCorrelationOfIndependentChannelsIsFlatAtOne) {
  Correlator k(1);
  ICorrModule* m = k.modules[0];
  ASSERT_EQ(m->Init(1, 1, 2, 0, 10, 1e-3f), S_OK);
  ASSERT_EQ(m->SetHardwareConfiguration(2e7f, 1, 14, 2), S_OK);
  ASSERT_EQ(k.c->MeasurementStart(), S_OK);
  testing::SampleParameters s1, s2;
  s1.duration = s2.duration = 1.0;
  s1.countRate = s2.countRate = 200e3;
  s1.meanNumber = s2.meanNumber = 5;
  // Without its own seed the second channel would repeat the first one's photons, and the curve
  // would rise towards 1 + 1/5 = 1.2 at short lags, far outside the limits below.
  s2.seed = 77;
  ASSERT_EQ(k.Feed(PhotonGenerator::Encode(PhotonGenerator::Generate(s1), PhotonGenerator::Generate(s2))), S_OK);
  ASSERT_EQ(k.c->MeasurementOver(), S_OK);
  std::vector<double> lags;
  ULONG points = 0;
  auto curve = Curve(m, &lags, &points);
  ASSERT_GT(points, 40u);
  // Each channel alone correlates with an amplitude of 1/N.
  double sum = 0;
  int used = 0;
  for (ULONG i = 0; i < points; ++i) {
    if (lags[i] < 2e-6 || lags[i] > 1e-2) continue;
    EXPECT_NEAR(curve[i], 1.0, 0.05) << lags[i];
    sum += curve[i];
    ++used;
  }
  // The mean over many lags is held to 0.01, five times tighter than a single point, which shows a
  // common offset that the scatter of the points would hide. With no point in the window, 0 / 0
  // gives NaN and fails too.
  EXPECT_NEAR(sum / used, 1.0, 0.01);
}

// A host hands over what has arrived: a block can be a few words, with
// photons of one channel only. The cross correlation is the same however the
// words were cut.
TEST(CorrModule, ACrossCorrelationIsTheSameHoweverTheWordsAreCutIntoBlocks) {
  testing::SampleParameters s1, s2;
  s1.duration = s2.duration = 0.5;
  s1.countRate = s2.countRate = 100e3;
  s1.meanNumber = s2.meanNumber = 5;
  s2.seed = 77;
  const std::vector<uint16_t> words =
      PhotonGenerator::Encode(PhotonGenerator::Generate(s1), PhotonGenerator::Generate(s2));
  // Each call builds its own correlator, so nothing carries over from one way of cutting to the
  // next, and the curve is cut to its valid points before it is compared. EXPECT is used because
  // the lambda returns a value.
  auto measure = [&](const std::vector<size_t>& blocks, std::vector<double>* lags) {
    Correlator k(1);
    ICorrModule* m = k.modules[0];
    EXPECT_EQ(m->Init(1, 1, 2, 0, 10, 1e-3f), S_OK);
    EXPECT_EQ(m->SetHardwareConfiguration(2e7f, 1, 14, 2), S_OK);
    EXPECT_EQ(k.c->MeasurementStart(), S_OK);
    EXPECT_EQ(k.Feed(words, blocks), S_OK);
    EXPECT_EQ(k.c->MeasurementOver(), S_OK);
    ULONG points = 0;
    std::vector<double> curve = Curve(m, lags, &points);
    curve.resize(points);
    return curve;
  };
  std::vector<double> lags, cutLags;
  const std::vector<double> whole = measure({4096}, &lags);
  ASSERT_GT(whole.size(), 40u);
  const std::vector<double> cut = measure({1, 3, 1, 40, 4096, 2, 700}, &cutLags);
  EXPECT_EQ(cutLags, lags);
  EXPECT_EQ(cut, whole);
  // The measurement's last words alone, a photon a block: the last blocks
  // hold one channel only, and count all the same.
  for (const size_t tail : {1u, 2u, 5u}) {
    // The sizes add up to words.size(), so Feed goes through the list once without wrapping. For a
    // tail of 2 they are everything but two words, then 1 and 1.
    std::vector<size_t> blocks{words.size() - tail};
    blocks.insert(blocks.end(), tail, 1);
    EXPECT_EQ(measure(blocks, &cutLags), whole) << "the last " << tail << " words a block each";
  }
}

}  // namespace
}  // namespace correlix
