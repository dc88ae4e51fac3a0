// Both engines against a brute-force count over the same photons.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "fcs/correlator/core/MmxCorrelation.h"
#include "fcs/correlator/core/PortableCorrelation.h"
#include "fcs/correlator/testing/BruteForceCorrelator.h"
#include "fcs/correlator/testing/PhotonGenerator.h"

namespace correlix {
namespace {

using testing::BruteForceCorrelator;
using testing::PhotonGenerator;

constexpr float kFrequency = 20e6f;
constexpr float kThreshold = 5e-6f;

std::unique_ptr<CorrBase> MakeEngine(bool packed, bool cross, int steps) {
  std::unique_ptr<CorrBase> e;
  if (packed) {
    e = std::make_unique<MmxCorrelation>();
  } else {
    e = std::make_unique<PortableCorrelation>();
  }
  EXPECT_EQ(e->SetCrossCorrelation(cross), S_OK);
  EXPECT_EQ(e->SetMultipleTauSteps(steps), S_OK);
  EXPECT_EQ(e->SetMultipleTauThreshold(kThreshold), S_OK);
  EXPECT_EQ(e->SetOscillatorFrequency(kFrequency), S_OK);
  EXPECT_EQ(e->AllocateCurve(), S_OK);
  EXPECT_EQ(e->Reset(), S_OK);
  return e;
}

testing::Curve ReadCurve(CorrBase& e) {
  uint32_t size = 0;
  EXPECT_EQ(e.GetCurveSize(&size), S_OK);
  testing::Curve c;
  c.lagTimes.resize(size);
  c.values.resize(size);
  uint32_t valid = 0;
  EXPECT_EQ(e.GetCurve(c.lagTimes.data(), c.values.data(), size, &valid), S_OK);
  c.lagTimes.resize(valid);
  c.values.resize(valid);
  return c;
}

// Feeds the photons in blocks of `block` channel-A intervals; channel B is cut
// at the same times and its rest goes with the last block.
void Feed(CorrBase& e, const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, size_t block) {
  const auto ia = PhotonGenerator::Intervals(a);
  const auto ib = PhotonGenerator::Intervals(b);
  size_t i = 0, j = 0;
  while (i < a.size()) {
    const size_t ni = std::min(block, a.size() - i);
    size_t nj = 0;
    if (i + ni == a.size()) {
      nj = b.size() - j;
    } else {
      while (j + nj < b.size() && b[j + nj] <= a[i + ni - 1]) ++nj;
    }
    ASSERT_FALSE(!b.empty() && nj == 0) << "choose blocks with photons in both channels";
    ASSERT_EQ(e.Process(ia.data() + i, static_cast<uint32_t>(ni), b.empty() ? nullptr : ib.data() + j,
                        static_cast<uint32_t>(nj)),
              S_OK);
    i += ni;
    j += nj;
  }
}

void ExpectSameCurve(const testing::Curve& got, const testing::Curve& want) {
  ASSERT_EQ(got.values.size(), want.values.size());
  for (size_t k = 0; k < want.values.size(); ++k) {
    EXPECT_NEAR(got.lagTimes[k], want.lagTimes[k], 1e-12 * want.lagTimes[k] + 1e-15) << "point " << k;
    EXPECT_NEAR(got.values[k], want.values[k], 1e-9 * std::abs(want.values[k]) + 1e-12) << "point " << k;
  }
}

struct EngineCase {
  const char* name;
  bool packed;
  bool cross;
  int steps;
  size_t block;
  double rateA, rateB;
};

class EngineAgainstBruteForce : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineAgainstBruteForce, CurveEqualsTheDirectCountOnTheSameGrid) {
  const EngineCase& c = GetParam();
  testing::SampleParameters sample;
  sample.countRate = c.rateA;
  sample.duration = 0.2;
  sample.diffusionTime = 50e-6;
  const auto a = PhotonGenerator::Generate(sample);
  std::vector<uint64_t> b;
  if (c.cross) b = PhotonGenerator::Poisson(c.rateB, 0.2, kFrequency, 9);
  auto engine = MakeEngine(c.packed, c.cross, c.steps);
  Feed(*engine, a, b, c.block);
  const auto want = c.packed ? BruteForceCorrelator::PackedGrid(a, b, c.steps, kFrequency)
                             : BruteForceCorrelator::PortableGrid(a, b, 99, c.steps, kFrequency);
  ExpectSameCurve(ReadCurve(*engine), want);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, EngineAgainstBruteForce,
    ::testing::Values(EngineCase{"PackedAutoOneBlock", true, false, 12, 1u << 30, 300e3, 0},
                      EngineCase{"PackedAutoSmallBlocks", true, false, 12, 37, 300e3, 0},
                      EngineCase{"PackedAutoNoStages", true, false, 0, 500, 300e3, 0},
                      EngineCase{"PackedCross", true, true, 10, 700, 300e3, 200e3},
                      EngineCase{"PackedCrossSparseB", true, true, 10, 3000, 300e3, 5e3},
                      EngineCase{"PortableAutoOneBlock", false, false, 12, 1u << 30, 300e3, 0},
                      EngineCase{"PortableAutoSmallBlocks", false, false, 12, 41, 300e3, 0},
                      EngineCase{"PortableCross", false, true, 10, 900, 300e3, 200e3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MmxCorrelation, CurveBeforeDataHasSixteenZeroChannels) {
  auto e = MakeEngine(true, false, 3);
  const auto c = ReadCurve(*e);
  ASSERT_EQ(c.values.size(), 16u);
  for (int k = 0; k < 16; ++k) {
    EXPECT_DOUBLE_EQ(c.lagTimes[k], (k + 1) * 4.0 / kFrequency);
    EXPECT_EQ(c.values[k], 0.0);
  }
}

TEST(MmxCorrelation, CurveSizeGrowsByEightPerStage) {
  auto e = MakeEngine(true, false, 25);
  uint32_t size = 0;
  ASSERT_EQ(e->GetCurveSize(&size), S_OK);
  EXPECT_EQ(size, 216u);
}

TEST(MmxCorrelation, PhotonsCloserThanTheMarginWaitForTheNextBlock) {
  auto e = MakeEngine(true, false, 0);
  const uint32_t first[] = {10, 20, 30};  // spans less than 68 ticks
  ASSERT_EQ(e->Process(first, 3, nullptr, 0), S_OK);
  auto* mmx = static_cast<MmxCorrelation*>(e.get());
  EXPECT_EQ(mmx->RawCounts().photonsA, 0u);
  const uint32_t second[] = {200};
  ASSERT_EQ(e->Process(second, 1, nullptr, 0), S_OK);
  const auto counts = mmx->RawCounts();
  EXPECT_EQ(counts.photonsA, 3u);
  // Photons at 9, 29 and 59: bins 2, 7 and 14 -> lags 5, 12, 7.
  EXPECT_EQ(counts.linear[5], 1u);
  EXPECT_EQ(counts.linear[7], 1u);
  EXPECT_EQ(counts.linear[12], 1u);
}

// A photon lies in bin tick / 4 and is read against the 16 bins after its
// own. Positions start at -1, so a first interval of 0 puts a photon at -1:
// it is counted in bin 0 but read as one of bin -1, so bin 0 (itself and the
// photon at 3) is its lag 1. The last photon of each case lies far ahead, so
// that the others are read.
struct BinCase {
  const char* name;
  std::vector<uint32_t> intervals;
  std::map<int, uint64_t> linear;  // the lag sums that are not zero
};

TEST(MmxCorrelation, PhotonsLandInTheBinsOfTheirTicks) {
  const BinCase cases[] = {
      {"PhotonAtMinusOne", {0, 4, 7, 200}, {{1, 2}, {2, 1}, {3, 1}}},  // ticks -1, 3, 10
      {"BinEdges", {4, 4, 1, 200}, {{1, 2}, {2, 1}}},                   // ticks 3, 7, 8: bins 0, 1, 2
      {"LastLag", {1, 64, 200}, {{16, 1}}},                             // ticks 0, 64: bins 0, 16
      {"BeyondTheLastLag", {1, 68, 200}, {}},                           // ticks 0, 68: bins 0, 17
  };
  for (const BinCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = MakeEngine(true, false, 0);
    ASSERT_EQ(e->Process(c.intervals.data(), static_cast<uint32_t>(c.intervals.size()), nullptr, 0), S_OK);
    const auto counts = static_cast<MmxCorrelation*>(e.get())->RawCounts();
    EXPECT_EQ(counts.photonsA, c.intervals.size() - 1);
    for (int k = 1; k <= MmxCorrelation::kLinearLags; ++k)
      EXPECT_EQ(counts.linear[k], c.linear.count(k) ? c.linear.at(k) : 0u) << "lag " << k;
  }
}

// A cross block may hold one channel's photons only; an empty block, a
// count without its array, or an auto block without photons is refused.
TEST(MmxCorrelation, ZeroCountOrMissingArrayIsRefused) {
  auto e = MakeEngine(true, true, 1);
  const uint32_t a[] = {5};
  EXPECT_EQ(e->Process(a, 0, a, 0), E_INVALIDARG);
  EXPECT_EQ(e->Process(a, 1, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(e->Process(nullptr, 1, a, 1), E_INVALIDARG);
  EXPECT_EQ(e->Process(a, 0, a, 1), S_OK);
  EXPECT_EQ(e->Process(a, 1, nullptr, 0), S_OK);
  auto single = MakeEngine(true, false, 1);
  EXPECT_EQ(single->Process(a, 0, nullptr, 0), E_INVALIDARG);
  EXPECT_EQ(single->Process(nullptr, 1, nullptr, 0), E_INVALIDARG);
}

// A host hands over what has come: a cross block may hold photons of one
// channel only. Both engines give the same curve for the photons fed a
// channel at a time as for blocks of both.
TEST(CrossEngines, BlocksOfOneChannelGiveTheSameCurveAsBlocksOfBoth) {
  testing::SampleParameters sample;
  sample.countRate = 300e3;
  sample.duration = 0.2;
  sample.diffusionTime = 50e-6;
  const auto a = PhotonGenerator::Generate(sample);
  const auto b = PhotonGenerator::Poisson(200e3, 0.2, kFrequency, 9);
  const auto ia = PhotonGenerator::Intervals(a);
  const auto ib = PhotonGenerator::Intervals(b);
  for (const bool packed : {true, false}) {
    SCOPED_TRACE(packed ? "packed" : "portable");
    auto both = MakeEngine(packed, true, 10);
    Feed(*both, a, b, 700);
    auto apart = MakeEngine(packed, true, 10);
    // The cuts of Feed, each block's channels in two calls, B first every
    // other block; the last call holds channel B alone.
    size_t i = 0, j = 0;
    for (int turn = 0; i < a.size(); ++turn) {
      const size_t ni = std::min<size_t>(700, a.size() - i);
      size_t nj = 0;
      if (i + ni == a.size()) {
        nj = b.size() - j;
      } else {
        while (j + nj < b.size() && b[j + nj] <= a[i + ni - 1]) ++nj;
      }
      const bool last = i + ni == a.size();
      const bool bFirst = turn % 2 == 1 && !last;
      if (bFirst && nj) ASSERT_EQ(apart->Process(nullptr, 0, ib.data() + j, static_cast<uint32_t>(nj)), S_OK);
      ASSERT_EQ(apart->Process(ia.data() + i, static_cast<uint32_t>(ni), nullptr, 0), S_OK);
      if (!bFirst && nj) ASSERT_EQ(apart->Process(nullptr, 0, ib.data() + j, static_cast<uint32_t>(nj)), S_OK);
      i += ni;
      j += nj;
    }
    const auto want = ReadCurve(*both), got = ReadCurve(*apart);
    ASSERT_GT(want.values.size(), 20u);
    EXPECT_EQ(got.lagTimes, want.lagTimes);
    EXPECT_EQ(got.values, want.values);
  }
}

TEST(MmxCorrelation, UncorrelatedPhotonsScatterAroundOne) {
  auto e = MakeEngine(true, false, 1);
  const auto a = PhotonGenerator::Poisson(1e6, 0.5, kFrequency, 5);
  Feed(*e, a, {}, 4096);
  const auto c = ReadCurve(*e);
  ASSERT_EQ(c.values.size(), 24u);
  for (double v : c.values) EXPECT_NEAR(v, 1.0, 0.02);
}

TEST(MmxCorrelation, CutAfterAShortStretchKeepsTheStageAsBefore) {
  auto e = MakeEngine(true, false, 1);
  auto* mmx = static_cast<MmxCorrelation*>(e.get());
  const auto a = PhotonGenerator::Poisson(1e6, 0.01, kFrequency, 6);
  Feed(*e, a, {}, 4096);
  ASSERT_EQ(e->CutNotify(), S_OK);
  const uint64_t v = mmx->FirstStage()->Bins();
  const uint64_t g0 = mmx->FirstStage()->Sums()[0];
  ASSERT_GE(v, 24u);
  // A stretch of 2 windows' worth of bins is kept ...
  const uint32_t shortStretch[] = {8000, 8000, 8000};
  ASSERT_EQ(e->Process(shortStretch, 3, nullptr, 0), S_OK);
  ASSERT_EQ(mmx->FirstStage()->Bins(), v + 2048);
  ASSERT_EQ(e->CutNotify(), S_OK);
  EXPECT_EQ(mmx->FirstStage()->Bins(), v + 2048 - 16);
  // ... one of fewer than 24 bins after the checkpoint is dropped.
  ASSERT_EQ(e->CutNotify(), S_OK);
  EXPECT_EQ(mmx->FirstStage()->Bins(), v + 2048 - 16);
  EXPECT_EQ(mmx->FirstStage()->Sums()[0], g0);
}

TEST(PortableCorrelation, TwentyMegahertzGivesNinetyNineLinearChannelsAtLagsOneToNinetyNineTicks) {
  auto e = MakeEngine(false, false, 0);
  const auto a = PhotonGenerator::Poisson(1e6, 0.01, kFrequency, 7);
  Feed(*e, a, {}, 1000);
  uint32_t size = 0;
  ASSERT_EQ(e->GetCurveSize(&size), S_OK);
  EXPECT_EQ(size, 99u);
  const auto c = ReadCurve(*e);
  ASSERT_EQ(c.values.size(), 98u);  // the last linear channel is not reported without stages
  for (size_t d = 0; d < c.values.size(); ++d) EXPECT_DOUBLE_EQ(c.lagTimes[d], (d + 1) / double(kFrequency));
  EXPECT_EQ(c.values[0], 0.0) << "no interval is 0";
}

TEST(PortableCorrelation, TheFirstMultipleTauChannelTakesTheLastLinearOnesPlaceAtNTicks) {
  auto e = MakeEngine(false, false, 3);
  const auto a = PhotonGenerator::Poisson(1e6, 0.01, kFrequency, 11);
  Feed(*e, a, {}, 1000);
  const auto c = ReadCurve(*e);
  ASSERT_EQ(c.values.size(), 99u + (2 * 3 + 2) - 1);
  EXPECT_DOUBLE_EQ(c.lagTimes[97], 98 / double(kFrequency)) << "the last linear channel shown";
  // Stage 0 at 1..4 bins of 99 ticks, stages 1 and 2 at 3 and 4 of their bins.
  const double bin = 99 / double(kFrequency);
  const double want[] = {bin, 2 * bin, 3 * bin, 4 * bin, 6 * bin, 8 * bin, 12 * bin, 16 * bin};
  for (size_t k = 0; k < std::size(want); ++k) EXPECT_DOUBLE_EQ(c.lagTimes[98 + k], want[k]) << "channel " << 98 + k;
}

TEST(PortableCorrelation, ThresholdAboveTenMillisecondsIsRefused) {
  PortableCorrelation e;
  EXPECT_EQ(e.SetMultipleTauThreshold(0.02f), HRESULT(0x8000F004));
  EXPECT_EQ(e.SetMultipleTauThreshold(0.01f), S_OK);
}

TEST(PortableCorrelation, TheThresholdIsFixedOnceTheLinearCountersExist) {
  PortableCorrelation e;
  EXPECT_EQ(e.SetMultipleTauThreshold(kThreshold), S_OK) << "no counters yet";
  EXPECT_EQ(e.SetMultipleTauThreshold(kThreshold), S_OK);
  ASSERT_EQ(e.SetOscillatorFrequency(kFrequency), S_OK);
  ASSERT_EQ(e.Reset(), S_OK);  // makes the counters
  ASSERT_EQ(e.Linear().Channels(), 99u);
  EXPECT_EQ(e.SetMultipleTauThreshold(1e-5f), HRESULT(0x8000F001));
  // A new frequency or cross-correlation flag leaves the counters in place.
  ASSERT_EQ(e.SetOscillatorFrequency(10e6f), S_OK);
  EXPECT_EQ(e.SetMultipleTauThreshold(1e-5f), HRESULT(0x8000F001));
  ASSERT_EQ(e.SetCrossCorrelation(true), S_OK);
  EXPECT_EQ(e.SetMultipleTauThreshold(1e-5f), HRESULT(0x8000F001));
  EXPECT_EQ(e.SetMultipleTauThreshold(0.02f), HRESULT(0x8000F004)) << "the range is checked first";
}

TEST(PortableCorrelation, NewStagesRebuildOnlyTheMultipleTauPartAndKeepTheLinearCounters) {
  const auto a = PhotonGenerator::Poisson(1e6, 0.01, kFrequency, 5);
  const size_t half = a.size() / 2;
  const auto intervals = PhotonGenerator::Intervals(a);
  auto steady = MakeEngine(false, false, 2);
  auto changed = MakeEngine(false, false, 2);
  auto* portable = static_cast<PortableCorrelation*>(changed.get());
  ASSERT_EQ(steady->Process(intervals.data(), static_cast<uint32_t>(intervals.size()), nullptr, 0), S_OK);
  ASSERT_EQ(changed->Process(intervals.data(), static_cast<uint32_t>(half), nullptr, 0), S_OK);
  ASSERT_EQ(changed->SetMultipleTauSteps(3), S_OK);
  EXPECT_EQ(portable->MultipleTau().Stages().size(), 3u);
  EXPECT_EQ(portable->MultipleTau().ValidStages(), 0) << "the new stages start empty";
  ASSERT_EQ(changed->Process(intervals.data() + half, static_cast<uint32_t>(intervals.size() - half), nullptr, 0),
            S_OK);
  EXPECT_EQ(portable->Linear().Counters(), static_cast<PortableCorrelation*>(steady.get())->Linear().Counters());
  EXPECT_EQ(portable->Linear().PhotonsA(), static_cast<PortableCorrelation*>(steady.get())->Linear().PhotonsA());
}

TEST(PortableCorrelation, WithoutFrequencyProcessAndSizeFail) {
  PortableCorrelation e;
  const uint32_t a[] = {5};
  uint32_t size = 0;
  EXPECT_EQ(e.Process(a, 1, nullptr, 0), HRESULT(0x8000F007));
  EXPECT_EQ(e.GetCurveSize(&size), HRESULT(0x8000F007));
}

}  // namespace
}  // namespace correlix
