// The hand-over of a running scan's progress: reports equal to the last one
// ask for nothing, many reports between two turns of the window thread ask
// for one notification and hand over the newest count, also when a scan
// thread reports while the window thread takes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dataserver/views/analysis/PointScanFollower.h"

namespace point_scan_follower_test {

TEST(PointScanFollowerTest, ReportsCoalesceIntoOneNotificationWithTheNewestCount) {
  CPointScanFollower follower;
  EXPECT_TRUE(follower.Report(3, 0, 1)) << "the first report asks";
  EXPECT_FALSE(follower.Report(3, 0, 1)) << "the same values ask for nothing";
  EXPECT_FALSE(follower.Report(4, 0, 1)) << "one is pending already";
  EXPECT_FALSE(follower.Report(7, 2, 1));
  EXPECT_EQ(follower.Take(), 7);
  EXPECT_EQ(follower.Take(), 0) << "taken once";
  EXPECT_FALSE(follower.Report(7, 2, 1)) << "unchanged since the last report";
  EXPECT_TRUE(follower.Report(8, 2, 1));
  follower.Forget();
  EXPECT_EQ(follower.Take(), 8) << "forgetting keeps what is pending";
  EXPECT_TRUE(follower.Report(8, 2, 1)) << "after the end the same values count again";
  follower.Take();
  EXPECT_FALSE(follower.Report(0, 0, 0)) << "no time point yet: nothing to show";
  EXPECT_FALSE(follower.IsPending());
}

TEST(PointScanFollowerTest, AScanThreadAndTheWindowThreadHandOverEveryNewestCount) {
  CPointScanFollower follower;
  constexpr int kReports = 200000;
  std::atomic<int> posted{0};
  std::atomic<bool> done{false};
  std::thread scan([&] {
    for (int a = 1; a <= kReports; ++a)
      if (follower.Report(a, a % 7, 0)) posted.fetch_add(1);
    done = true;
  });
  int taken = 0, takes = 0, last = 0;
  bool rising = true;
  while (!done || follower.IsPending()) {
    // The window thread runs once per posted notification.
    if (posted.load() > takes) {
      const int n = follower.Take();
      ++takes;
      if (n != 0) {
        rising = rising && n > last;
        last = n, ++taken;
      }
    }
  }
  scan.join();
  EXPECT_TRUE(rising) << "counts only grow";
  EXPECT_EQ(last, kReports) << "the newest count arrives";
  EXPECT_EQ(posted.load(), takes) << "every notification found its turn";
  EXPECT_LE(taken, posted.load());
}

}  // namespace point_scan_follower_test
