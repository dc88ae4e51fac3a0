// A multiple-tau stage of the packed engine against the direct sums over the
// same bins, for small bins (32-bit lanes) and for bins large enough to need
// the 64-bit sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "fcs/correlator/core/MmxTauStage.h"

namespace correlix {
namespace {

struct StageCase {
  const char* name;
  bool cross;
  uint32_t maxBin;
  double emptyShare;  // share of groups of eight left empty
};

class MmxTauStageAgainstDirectSums : public ::testing::TestWithParam<StageCase> {};

std::vector<uint32_t> Bins(std::mt19937& rng, size_t n, uint32_t maxBin, double emptyShare) {
  std::uniform_int_distribution<uint32_t> value(0, maxBin);
  std::bernoulli_distribution empty(emptyShare);
  std::vector<uint32_t> bins(n);
  for (size_t g = 0; g < n; g += 8) {
    const bool skip = empty(rng);
    for (size_t j = g; j < g + 8; ++j) bins[j] = skip ? 0 : value(rng);
  }
  return bins;
}

TEST_P(MmxTauStageAgainstDirectSums, SumsEqualTheDirectProducts) {
  const StageCase& c = GetParam();
  std::mt19937 rng(7);
  const size_t n = 8 * 700;
  const auto a = Bins(rng, n, c.maxBin, c.emptyShare);
  const auto b = c.cross ? Bins(rng, n, c.maxBin, c.emptyShare) : a;

  MmxTauStage stage(nullptr);
  std::uniform_int_distribution<size_t> groups(1, 90);
  for (size_t at = 0; at < n;) {
    const size_t count = std::min(8 * groups(rng), n - at);
    stage.Feed(a.data() + at, c.cross ? b.data() + at : a.data() + at, count);
    at += count;
  }

  // The stream starts with 16 empty bins; reference bin r pairs with r + 9 + i.
  auto at = [](const std::vector<uint32_t>& v, size_t k) -> uint64_t { return k < 16 ? 0 : v[k - 16]; };
  uint64_t want[8] = {}, sumA = 0, sumB = 0;
  for (size_t r = 0; r < n; ++r) {
    for (int i = 0; i < 8; ++i) want[i] += at(a, r) * at(b, r + 9 + i);
    sumA += at(a, r);
    sumB += at(b, r);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(stage.Sums()[i], want[i]) << "lag " << 9 + i;
  EXPECT_EQ(stage.SumA(), sumA);
  EXPECT_EQ(stage.SumB(), sumB);
  EXPECT_EQ(stage.Bins(), n);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, MmxTauStageAgainstDirectSums,
    ::testing::Values(StageCase{"AutoSmallBins", false, 3, 0.3}, StageCase{"CrossSmallBins", true, 5, 0.5},
                      StageCase{"AutoMediumBins", false, 600, 0.0},
                      StageCase{"AutoLargeBins", false, 200000, 0.1}, StageCase{"CrossLargeBins", true, 70000, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The bins a stage holds for the next one were made before a cut: the next
// stage sees them before it sees the cut.
TEST(MmxTauStage, CutHandsTheHeldBinsOnFirst) {
  std::mt19937 rng(11);
  const auto before = Bins(rng, 8 * 100, 4, 0.2);
  const auto after = Bins(rng, 8 * 100, 4, 0.2);
  MmxTauStage batched(std::make_unique<MmxTauStage>(nullptr));
  MmxTauStage flushed(std::make_unique<MmxTauStage>(nullptr));
  batched.Feed(before.data(), before.data(), before.size());
  flushed.Feed(before.data(), before.data(), before.size());
  flushed.Flush();
  batched.CutNotify();
  flushed.CutNotify();
  batched.Feed(after.data(), after.data(), after.size());
  flushed.Feed(after.data(), after.data(), after.size());
  batched.Flush();
  flushed.Flush();
  const MmxTauStage* b = batched.Next();
  const MmxTauStage* f = flushed.Next();
  ASSERT_GT(f->Bins(), 0u);
  EXPECT_EQ(b->Bins(), f->Bins());
  EXPECT_EQ(b->SumA(), f->SumA());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b->Sums()[i], f->Sums()[i]) << "lag " << 9 + i;
}

}  // namespace
}  // namespace correlix
