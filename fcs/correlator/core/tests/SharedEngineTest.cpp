// A cross correlation's engine shared by two calls on each block (one runs
// the engine, the other feeds its multiple-tau stages) against the same
// engine fed by one call a block: every sum and curve point equal to the last
// bit, with the calls on two threads in either order or one after the other
// on one thread, where the engine's call feeds the stages itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fcs/correlator/core/MmxCorrelation.h"
#include "fcs/correlator/testing/PhotonGenerator.h"

namespace correlix {
namespace shared_engine {
namespace {

using testing::PhotonGenerator;

constexpr float kFrequency = 20e6f;

std::unique_ptr<MmxCorrelation> MakeCross(int steps) {
  auto e = std::make_unique<MmxCorrelation>();
  EXPECT_EQ(e->SetCrossCorrelation(true), S_OK);
  EXPECT_EQ(e->SetMultipleTauSteps(steps), S_OK);
  EXPECT_EQ(e->SetOscillatorFrequency(kFrequency), S_OK);
  EXPECT_EQ(e->Reset(), S_OK);
  return e;
}

// Both channels' intervals cut into blocks at the same times, as the
// correlator hands them on: `block` channel-A intervals, channel B's up to
// the same tick, the rest of both with the last block.
struct Block {
  const uint32_t* a;
  uint32_t countA;
  const uint32_t* b;
  uint32_t countB;
};

struct Trace {
  std::vector<uint32_t> a, b;
  std::vector<Block> blocks;
};

Trace Cut(const std::vector<uint64_t>& ta, const std::vector<uint64_t>& tb, size_t block) {
  Trace t;
  t.a = PhotonGenerator::Intervals(ta);
  t.b = PhotonGenerator::Intervals(tb);
  size_t i = 0, j = 0;
  while (i < ta.size()) {
    const size_t ni = std::min(block, ta.size() - i);
    size_t nj = 0;
    if (i + ni == ta.size()) {
      nj = tb.size() - j;
    } else {
      while (j + nj < tb.size() && tb[j + nj] <= ta[i + ni - 1]) ++nj;
    }
    if (nj == 0) break;  // a block needs photons in both channels
    t.blocks.push_back({t.a.data() + i, static_cast<uint32_t>(ni), t.b.data() + j, static_cast<uint32_t>(nj)});
    i += ni;
    j += nj;
  }
  return t;
}

enum class Calls { Single, TwoThreads, InTurn };

// Every curve point, then the raw sums and every stage's sums.
std::vector<double> Measure(const Trace& t, int steps, Calls calls) {
  auto e = MakeCross(steps);
  size_t shared = 0;
  for (const Block& k : t.blocks) {
    // The first block allocates the engine's bins: it is never shared.
    if (calls == Calls::Single || !e->ShareNext(k.a, k.countA, k.b, k.countB)) {
      EXPECT_EQ(e->Process(k.a, k.countA, k.b, k.countB), S_OK);
      continue;
    }
    ++shared;
    if (calls == Calls::TwoThreads) {
      std::thread other([&] { EXPECT_EQ(e->Process(k.a, k.countA, k.b, k.countB), S_OK); });
      EXPECT_EQ(e->Process(k.a, k.countA, k.b, k.countB), S_OK);
      other.join();
    } else {
      EXPECT_EQ(e->Process(k.a, k.countA, k.b, k.countB), S_OK);
      EXPECT_EQ(e->Process(k.a, k.countA, k.b, k.countB), S_OK);
    }
  }
  if (calls != Calls::Single) {
    EXPECT_EQ(shared, t.blocks.size() - 1);
  }
  uint32_t size = 0;
  EXPECT_EQ(e->GetCurveSize(&size), S_OK);
  std::vector<double> x(size), out(size);
  uint32_t valid = 0;
  EXPECT_EQ(e->GetCurve(x.data(), out.data(), size, &valid), S_OK);
  out.resize(valid);
  const MmxCorrelation::Counts c = e->RawCounts();
  for (uint64_t v : c.linear) out.push_back(static_cast<double>(v));
  for (uint64_t v : {c.time, c.photonsA, c.photonsB}) out.push_back(static_cast<double>(v));
  for (const MmxTauStage* s = e->FirstStage(); s; s = s->Next()) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<double>(s->Sums()[i]));
    for (uint64_t v : {s->SumA(), s->SumB(), s->Bins()}) out.push_back(static_cast<double>(v));
  }
  return out;
}

struct Case {
  const char* name;
  double rateA, rateB, seconds;
  size_t block;  // channel-A intervals
  int steps;
  Calls calls;
};

class SharedEngine : public ::testing::TestWithParam<Case> {};

TEST_P(SharedEngine, SumsEqualTheOneCallEngineToTheLastBit) {
  const Case& k = GetParam();
  const Trace t = Cut(PhotonGenerator::Poisson(k.rateA, k.seconds, kFrequency, 11),
                      PhotonGenerator::Poisson(k.rateB, k.seconds, kFrequency, 12), k.block);
  ASSERT_GT(t.blocks.size(), 2u);
  const auto one = Measure(t, k.steps, Calls::Single);
  const auto shared = Measure(t, k.steps, k.calls);
  ASSERT_EQ(shared.size(), one.size());
  ASSERT_GT(one[0], 0.0);
  EXPECT_EQ(std::memcmp(shared.data(), one.data(), one.size() * sizeof(double)), 0);
  for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(shared[i], one[i]) << "value " << i;
}

// Dense blocks span more windows than the ring holds (about 39 at 1 MHz and
// 16384 intervals), so the engine's call waits for room or, in turn, feeds
// the stages itself; small blocks complete a window every few calls; sparse
// ones hundreds of windows a block.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SharedEngine,
    ::testing::Values(Case{"DenseTwoThreads", 1e6, 7e5, 0.15, 16384, 16, Calls::TwoThreads},
                      Case{"DenseInTurn", 1e6, 7e5, 0.15, 16384, 16, Calls::InTurn},
                      Case{"SmallBlocksTwoThreads", 8e5, 9e5, 0.03, 700, 12, Calls::TwoThreads},
                      Case{"SmallBlocksInTurn", 8e5, 9e5, 0.03, 700, 12, Calls::InTurn},
                      Case{"SparseTwoThreads", 2e4, 3e4, 0.6, 3000, 20, Calls::TwoThreads},
                      Case{"SparseInTurn", 2e4, 3e4, 0.6, 3000, 20, Calls::InTurn},
                      Case{"OneStageTwoThreads", 5e5, 5e5, 0.1, 9000, 1, Calls::TwoThreads}),
    [](const auto& info) { return std::string(info.param.name); });

// Blocks the engine would refuse, auto correlation and an engine without
// stages are not shared: one call processes them as ever.
TEST(SharedEngine, OnlyAcceptedCrossBlocksWithStagesAreShared) {
  const uint32_t a[] = {100, 200, 300};
  const uint32_t b[] = {150, 250};
  struct Refusal {
    const char* name;
    bool cross;
    int steps;
    uint32_t countB;
  };
  for (const Refusal& r : {Refusal{"auto", false, 16, 2}, Refusal{"no stages", true, 0, 2},
                           Refusal{"no channel-B photons", true, 16, 0}}) {
    auto e = MakeCross(r.steps);
    EXPECT_EQ(e->SetCrossCorrelation(r.cross), S_OK);
    EXPECT_EQ(e->Process(a, 3, b, 2), S_OK);  // allocates the bins
    EXPECT_FALSE(e->ShareNext(a, 3, r.countB ? b : nullptr, r.countB)) << r.name;
  }
  auto e = MakeCross(16);
  EXPECT_EQ(e->Process(a, 3, b, 2), S_OK);
  EXPECT_TRUE(e->ShareNext(a, 3, b, 2));
}

}  // namespace
}  // namespace shared_engine
}  // namespace correlix
