#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fcs/correlator/core/DensityHistogramStage.h"
#include "fcs/correlator/core/EngineChoice.h"
#include "fcs/correlator/core/LogHistogram.h"
#include "fcs/correlator/core/MmxCorrelation.h"
#include "fcs/correlator/core/PortableCorrelation.h"

namespace correlix {
namespace {

struct LayoutCase {
  uint32_t bins, bits, linear;
};

class HistogramLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HistogramLayout, LinearBinsThenHalfAsManyPerOctave) {
  const LayoutCase& c = GetParam();
  LogHistogram h;
  ASSERT_EQ(h.SetSize(c.bins, c.bits), S_OK);
  EXPECT_EQ(h.LinearBins(), c.linear);
  const auto& e = h.Edges();
  for (uint32_t i = 1; i <= c.linear; ++i) EXPECT_EQ(e[i] - e[i - 1], 1.0);
  // After the linear bins every octave has linear / 2 bins.
  for (uint32_t i = c.linear + 1; i < c.bins; ++i) EXPECT_EQ(e[i], 2 * e[i - c.linear / 2]);
  // Every value lands in the bin whose edges enclose it.
  std::vector<uint32_t> values;
  for (uint32_t v = 0; v < 100000; v = v * 5 / 4 + 1) values.push_back(v);
  for (uint32_t v : values) {
    LogHistogram one;
    ASSERT_EQ(one.SetSize(c.bins, c.bits), S_OK);
    one.Fill(&v, 1);
    std::vector<double> pos(c.bins - 2), val(c.bins - 2);
    const uint32_t n = one.ReadOut(1.0, pos.data(), val.data(), c.bins - 2);
    if (v < e[1] || v >= e[c.bins - 1]) continue;  // bins 0 and n-1 are never reported
    ASSERT_GT(n, 0u) << v;
    EXPECT_LE(pos[n - 1], v);
    if (n < c.bins - 2) {
      EXPECT_GT(pos[n], v) << v;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HistogramLayout,
                         ::testing::Values(LayoutCase{200, 28, 8}, LayoutCase{200, 31, 8}, LayoutCase{50, 31, 2},
                                           LayoutCase{1000, 31, 64}, LayoutCase{10000, 28, 512}));

TEST(HistogramLayout, PhotonCountRangeCoversTenSecondBins) {
  EXPECT_EQ(DensityHistogramStage::RangeBits(14745600.0f), 28u);
  LogHistogram h;
  EXPECT_EQ(h.SetSize(49, 28), HRESULT(0x8000F009));
  EXPECT_EQ(h.SetSize(200, 0), HRESULT(0x8000F001));
  EXPECT_EQ(h.SetSize(0, 28), S_OK);
  std::vector<double> p(10), v(10);
  EXPECT_EQ(h.ReadOut(1.0, p.data(), v.data(), 10), 0u);
}

TEST(HistogramLayout, IntervalsBeyondThirtyOneBitsStayInsideTheHistogram) {
  LogHistogram h;
  ASSERT_EQ(h.SetSize(200, 31), S_OK);
  const uint32_t huge[] = {0x80000000u, 0xFFFFFFFFu};
  h.Fill(huge, 2);
  std::vector<double> p(198), v(198);
  EXPECT_EQ(h.ReadOut(1.0, p.data(), v.data(), 198), 0u);  // counted in the last, unreported bin
}

struct ChoiceCase {
  const char* setting;
  Engine expected;
};

class EngineSetting : public ::testing::TestWithParam<ChoiceCase> {
 protected:
  void TearDown() override {
    unsetenv("YREL_CORRELATION_ENGINE");
    ForceEngine(Engine::Automatic);
  }
};

TEST_P(EngineSetting, ForcesEitherEngineOrLeavesTheProcessorTest) {
  setenv("YREL_CORRELATION_ENGINE", GetParam().setting, 1);
  const Engine automatic = ProcessorHasMmx() ? Engine::Packed : Engine::Portable;
  const Engine want = GetParam().expected == Engine::Automatic ? automatic : GetParam().expected;
  EXPECT_EQ(ChosenEngine(), want);
  auto engine = CreateEngine();
  EXPECT_EQ(dynamic_cast<MmxCorrelation*>(engine.get()) != nullptr, want == Engine::Packed);
  ForceEngine(want == Engine::Packed ? Engine::Portable : Engine::Packed);
  EXPECT_NE(ChosenEngine(), want);
}

INSTANTIATE_TEST_SUITE_P(Settings, EngineSetting,
                         ::testing::Values(ChoiceCase{"packed", Engine::Packed}, ChoiceCase{"portable", Engine::Portable},
                                           ChoiceCase{"", Engine::Automatic}, ChoiceCase{"mmx", Engine::Automatic}));

}  // namespace
}  // namespace correlix
