// The packed engine's inner loops against their plain loops on the same
// data, equal to the last bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fcs/correlator/core/MmxKernels.h"

namespace correlix {
namespace mmx_kernels {
namespace {

struct LagCase {
  const char* name;
  size_t count;  // reference bins, a multiple of 8
  uint32_t maxBin;
  double emptyShare;  // share of bins left empty
  bool same;          // auto correlation: b is a
};

class AccumulateLagsAgainstPlain : public ::testing::TestWithParam<LagCase> {};

TEST_P(AccumulateLagsAgainstPlain, SumsEqualThePlainLoop) {
  const LagCase& c = GetParam();
  std::mt19937 rng(static_cast<uint32_t>(c.count * 31 + c.maxBin));
  std::uniform_int_distribution<uint32_t> value(1, c.maxBin);
  std::bernoulli_distribution empty(c.emptyShare);
  auto bins = [&] {
    std::vector<uint32_t> v(c.count + 16);
    for (auto& x : v) x = empty(rng) ? 0 : value(rng);
    return v;
  };
  const auto a = bins();
  const auto other = bins();
  const uint32_t* b = c.same ? a.data() : other.data();
  // Sums that already hold something, as in a running stage.
  uint64_t want[8];
  for (int i = 0; i < 8; ++i) want[i] = 1000003ull * (i + 1);
  uint64_t wantA = 9, wantB = 9;
  AccumulateLagsPlain(a.data(), b, c.count, want, &wantA, &wantB);
  for (LagPath path : {LagPath::Automatic, LagPath::Wide, LagPath::Lanes32, LagPath::Listed, LagPath::Lanes16}) {
    uint64_t g[8];
    for (int i = 0; i < 8; ++i) g[i] = 1000003ull * (i + 1);
    uint64_t sumA = 7, sumB = 7;
    AccumulateLags(a.data(), b, c.count, g, &sumA, &sumB, path);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g[i], want[i]) << "lag " << 9 + i << ", path " << int(path);
    EXPECT_EQ(sumA, wantA) << "path " << int(path);
    EXPECT_EQ(sumB, wantB) << "path " << int(path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, AccumulateLagsAgainstPlain,
    ::testing::Values(LagCase{"Empty", 1024, 1, 1.0, true}, LagCase{"SparseAuto", 1024, 2, 0.95, true},
                      LagCase{"SparseCross", 1024, 3, 0.9, false}, LagCase{"DenseAuto", 1024, 8, 0.2, true},
                      LagCase{"DenseCrossSeveralChunks", 8 * 700, 16, 0.3, false},
                      LagCase{"OneGroup", 8, 5, 0.0, false},
                      // 65535^2 * 8 * 8 passes 2^32: the 64-bit sums
                      LagCase{"LargeBinsOneGroup", 8, 65535, 0.0, true},
                      LagCase{"LargeBins", 512, 200000, 0.1, false},
                      LagCase{"JustBelowTheLaneLimit", 256, 4095, 0.0, true},
                      // 16-bit lanes hold bins up to 32767 only
                      LagCase{"BeyondSixteenBitBins", 8, 23000, 0.0, false},
                      LagCase{"OddGroupCountInTheLastChunk", 1024 + 8 * 3, 6, 0.5, false},
                      LagCase{"HalfChunkTail", 8 * 9, 31, 0.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Lengths around the 8-lane steps; values over the whole 32-bit range, so
// that sums wrap the same way.
TEST(PairSums, EqualThePlainLoop) {
  std::mt19937 rng(3);
  for (size_t n : {0, 1, 7, 8, 9, 16, 1024, 1031}) {
    std::vector<uint32_t> in(2 * n + 1);
    for (auto& x : in) x = rng();
    std::vector<uint32_t> got(n + 1, 0xDEADBEEF), want(n + 1, 0xDEADBEEF);
    PairSums(in.data(), n, got.data());
    PairSumsPlain(in.data(), n, want.data());
    EXPECT_EQ(got, want) << n << " sums";
  }
}

// 16-bit bins: random ones, the largest ones, and bins that differ from
// their pair partner, so that a sum taking one half twice shows.
TEST(PairSums, SixteenBitBinsEqualThePlainLoop) {
  std::mt19937 rng(5);
  const std::vector<std::function<uint16_t(size_t)>> fills = {
      [&](size_t) { return static_cast<uint16_t>(rng()); },
      [](size_t) { return uint16_t{0xFFFF}; },
      [](size_t i) { return static_cast<uint16_t>(i % 2 ? 0 : 1 + i % 7); },
  };
  for (const auto& fill : fills) {
    for (size_t n : {0, 1, 7, 8, 9, 16, 1024, 1031}) {
      std::vector<uint16_t> in(2 * n + 1);
      for (size_t i = 0; i < in.size(); ++i) in[i] = fill(i);
      std::vector<uint32_t> got(n + 1, 0xDEADBEEF), want(n + 1, 0xDEADBEEF);
      PairSums(in.data(), n, got.data());
      PairSumsPlain(in.data(), n, want.data());
      EXPECT_EQ(got, want) << n << " sums";
    }
  }
}

}  // namespace
}  // namespace mmx_kernels
}  // namespace correlix
