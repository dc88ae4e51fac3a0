/*
 * Steps a cursor through small scans and compares its counters with positions written out by hand.
 * One test fixes which counter runs fastest in each scan order, and the other fixes when a step
 * reports that the next group takes over. The limits passed to SetUp are half-open, and its last
 * argument is the number of groups.
 */
#include "scan/jobs/ScanOrderCursor.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Position = std::tuple<int, int, int, int, int>;  // line, plane, average, time, cycle

Position At(const CScanOrderCursor& c) {
  return {c.GetLine(), c.GetPlane(), c.GetAverage(), c.GetTimePoint(), c.GetCycle()};
}

// In the first order planes advance before averages, in the second averages before planes; lines
// are fastest and time slowest in both.
TEST(ScanOrderCursorTest, CountersFollowTheScanOrder) {
  // 2 lines, 2 planes, 2 averages, 2 time points: the position after each step.
  struct Case {
    int order;
    std::vector<Position> after;
  } cases[] = {
      {eScanOrderYZSAT,
       {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0},
        {1, 1, 1, 0, 0}, {0, 0, 0, 1, 0}}},
      {eScanOrderYSAZT,
       {{1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 1, 0, 0},
        {1, 1, 1, 0, 0}, {0, 0, 0, 1, 0}}},
  };
  for (const auto& c : cases) {
    CScanOrderCursor cursor(c.order);
    cursor.SetUp(0, 2, 0, 2, 2, 2, 1);
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_FALSE(cursor.Step()) << "one group never hands over";
      EXPECT_EQ(At(cursor), c.after[i]) << "order " << c.order << " step " << i;
    }
    // Together with the first eight this makes 2 * 2 * 2 * 2 = 16 steps, one full cycle.
    for (int i = 0; i < 8; ++i) cursor.Step();
    EXPECT_EQ(cursor.GetCycle(), 1) << "after every time point a new cycle";
    EXPECT_EQ(cursor.GetSteps(), 16);
  }
}

TEST(ScanOrderCursorTest, GroupsHandOverAfterAVolumeOrAFrame) {
  CScanOrderCursor volume(eScanOrderYZSAT), frame(eScanOrderYSAZT);
  volume.SetUp(10, 12, 3, 5, 1, 1, 2);
  frame.SetUp(10, 12, 3, 5, 1, 2, 2);
  EXPECT_EQ(At(volume), (Position{10, 3, 0, 0, 0}));
  std::vector<int> volumeHands, frameHands;
  for (int i = 0; i < 8; ++i) {
    volumeHands.push_back(volume.Step());
    frameHands.push_back(frame.Step());
  }
  // With two lines and two planes, a volume ends every fourth step and a frame every second one.
  EXPECT_EQ(volumeHands, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(frameHands, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(frame.GetAverage(), 0);
  EXPECT_EQ(frame.GetPlane(), 3) << "two planes of two averages each";
  // Reset goes back to the first line and plane of the range, 10 and 3, not to zero, and clears
  // the step count.
  volume.Reset();
  EXPECT_EQ(At(volume), (Position{10, 3, 0, 0, 0}));
  EXPECT_EQ(volume.GetSteps(), 0);
}

}  // namespace
