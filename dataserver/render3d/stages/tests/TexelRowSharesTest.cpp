// Rows of mixed bands shared out to worker threads: how a band is cut, and
// that every row is handed out once, in shares that meet, whoever runs them.
#include "dataserver/render3d/stages/TexelRowShares.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/WorkerPool.h"

namespace {

using yrel::platform::WorkerPool;

class TexelRowSharesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UseTexelRowShares(true);
    SetTexelRowShareWork(0, 0);
  }
};

TEST_F(TexelRowSharesTest, BandsAreCutIntoSharesOfTheirWorkAndOnlyLargeMixesAskForWorkers) {
  struct Case {
    int rows, columns, channels;
    int64_t share, helper;  // 0: the defaults
    bool spread;            // workers asked for
  } cases[] = {
      {512, 512, 3, 0, 0, true},      // a large tile at the defaults
      {256, 256, 3, 0, 0, true},      // a mid-size tile at the defaults
      {128, 128, 3, 0, 0, false},     // too little work to repay a wake
      {512, 512, 1, 0, 0, false},     // one channel: no mix
      {1, 100000, 3, 0, 0, false},    // one row
      {7, 10, 3, 30, 1, true},        // one row a share
      {7, 10, 3, 61, 1, true},        // two rows a share, the last one short
      {2, 10, 3, 30, 1, true},        // fewer rows than workers
      {3, 10, 2, 1000, 1, false},     // one share holds the band
      {13, 10, 4, 80, 130, true},     // threads for 130 work each
      {13, 10, 4, 80, 521, false},    // the band is one thread's work
  };
  for (const Case& c : cases) {
    SetTexelRowShareWork(c.share, c.helper);
    const TexelRowShares plan = TexelRowSharesOf(c.rows, c.columns, c.channels);
    const std::string name = std::to_string(c.rows) + " x " + std::to_string(c.columns) + " x " +
                             std::to_string(c.channels) + " share " + std::to_string(c.share);
    EXPECT_EQ(plan.helpers > 0, c.spread) << name;
    EXPECT_GE(plan.rowsEach, 1) << name;
    EXPECT_GE(int64_t(plan.shares) * plan.rowsEach, c.rows) << name << ": the shares cover the band";
    EXPECT_LT(int64_t(plan.shares - 1) * plan.rowsEach, c.rows) << name << ": no empty share";
    EXPECT_LE(plan.helpers, std::min(WorkerPool::kMostWorkers, plan.shares - 1)) << name;
    if (!c.spread) continue;
    const int64_t share = c.share ? c.share : 32768, rowWork = int64_t(c.columns) * c.channels;
    EXPECT_EQ(plan.rowsEach, std::max<int64_t>(1, std::min<int64_t>(c.rows, share / rowWork))) << name;
    const int64_t threads = rowWork * c.rows / (c.helper ? c.helper : 49152);
    EXPECT_EQ(plan.helpers, std::min<int64_t>({threads - 1, WorkerPool::kMostWorkers, plan.shares - 1})) << name;
    // Switched off, the same band runs on the calling thread.
    UseTexelRowShares(false);
    const TexelRowShares alone = TexelRowSharesOf(c.rows, c.columns, c.channels);
    EXPECT_EQ(alone.helpers, 0) << name;
    EXPECT_EQ(alone.shares, 1) << name;
    EXPECT_EQ(alone.rowsEach, c.rows) << name;
    UseTexelRowShares(true);
  }
}

TEST_F(TexelRowSharesTest, EveryRowIsMixedOnceInSharesThatMeetAndATurnDownIsPassedOn) {
  for (int rows : {1, 2, 3, 5, 8, 31})
    for (int rowsEach : {1, 2, 3, 7})
      for (int helpers : {0, 1, 4}) {
        TexelRowShares plan;
        plan.rowsEach = rowsEach, plan.shares = (rows + rowsEach - 1) / rowsEach;
        plan.helpers = std::min(helpers, plan.shares - 1);
        const std::string name = std::to_string(rows) + " rows, " + std::to_string(rowsEach) + " each, " +
                                 std::to_string(helpers) + " helpers";
        std::mutex lock;
        std::vector<int> mixed(static_cast<size_t>(rows), 0);
        std::set<std::pair<int, int>> shares;
        std::set<std::thread::id> threads;
        EXPECT_TRUE(RunTexelRowShares(plan, rows, [&](int from, int to) {
          std::lock_guard<std::mutex> hold(lock);
          shares.insert({from, to});
          threads.insert(std::this_thread::get_id());
          for (int r = from; r < to; ++r) ++mixed[static_cast<size_t>(r)];
          return true;
        })) << name;
        for (int r = 0; r < rows; ++r) EXPECT_EQ(mixed[static_cast<size_t>(r)], 1) << name << " row " << r;
        const int expected = plan.helpers > 0 ? plan.shares : 1;
        EXPECT_EQ(shares.size(), static_cast<size_t>(expected)) << name;
        int at = 0;
        for (const auto& [from, to] : shares) {
          EXPECT_EQ(from, at) << name;
          EXPECT_EQ(to - from, plan.helpers > 0 ? std::min(rowsEach, rows - from) : rows) << name;
          at = to;
        }
        EXPECT_LE(threads.size(), static_cast<size_t>(plan.helpers + 1)) << name;
        // A share turned down: false; every share before it was handed out.
        std::set<int> begun;
        const int refused = plan.shares / 2;
        EXPECT_FALSE(RunTexelRowShares(plan, rows, [&](int from, int) {
          std::lock_guard<std::mutex> hold(lock);
          begun.insert(from);
          return plan.helpers > 0 && from != refused * rowsEach;
        })) << name;
        if (plan.helpers == 0) EXPECT_EQ(begun, std::set<int>{0}) << name;
        for (int s = 0; s <= refused && plan.helpers > 0; ++s) EXPECT_EQ(begun.count(s * rowsEach), 1u) << name;
      }
}

}  // namespace
