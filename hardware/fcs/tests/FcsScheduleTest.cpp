// The timetable of an FCS run: the chamber order of each working direction,
// the pauses of the kinetics types, travel and the run's scheduled length.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "hardware/fcs/FcsSchedule.h"

namespace yrel::hardware {
namespace {

FcsCarrier Grid() {
  // 2 rows x 3 columns; chamber (0, 1) is not used.
  FcsCarrier c;
  c.rows = 2;
  c.columns = 3;
  c.distribution = {1, 0, 1, 1, 1, 1};
  c.referenceX = 0.01;
  c.referenceY = 0.02;
  c.columnGap = 0.009;
  c.rowGap = 0.004;
  return c;
}

std::vector<std::pair<long, long>> Order(long direction) {
  FcsMeasureParameters p;
  p.workingDirection = direction;
  const FcsSchedule schedule(p, Grid(), std::nullopt);
  std::vector<std::pair<long, long>> chambers;
  long row = 0, column = 0;
  for (long i = 0; schedule.ChamberOf(i, &row, &column); ++i) chambers.emplace_back(row, column);
  return chambers;
}

TEST(FcsSchedule, TheWorkingDirectionOrdersTheChambersInUse) {
  using V = std::vector<std::pair<long, long>>;
  struct Case {
    long direction;
    V chambers;
  } cases[] = {
      {0, {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},  // rows
      {1, {{0, 0}, {1, 0}, {1, 1}, {0, 2}, {1, 2}}},  // columns
      {2, {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {1, 0}}},  // rows, odd rows backwards
      {3, {{0, 0}, {1, 0}, {1, 1}, {0, 2}, {1, 2}}},  // columns, odd columns backwards
      {4, {}},                                         // no such direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    EXPECT_EQ(Order(c.direction), c.chambers);
  }
  FcsMeasureParameters p;
  p.workingDirection = 3;
  const FcsSchedule meander(p, Grid(), std::nullopt);
  double x = 0, y = 0;
  ASSERT_TRUE(meander.PositionOf(2, &x, &y));  // chamber (1, 1)
  EXPECT_DOUBLE_EQ(x, 0.01 + 0.009);
  EXPECT_DOUBLE_EQ(y, 0.02 - 0.004);
  EXPECT_FALSE(meander.PositionOf(5, &x, &y));
  EXPECT_EQ(Grid().PositionCount(), 5);
}

FcsMeasureParameters Kinetic(long type) {
  FcsMeasureParameters p;
  p.measureTime = 2;
  p.bleachTime = 1;
  p.measureRepeatCount = 3;
  p.kinetics = 1;
  p.kineticsCount = 4;
  p.kineticsMeasureDuration = 100;
  p.kineticsType = type;
  return p;
}

TEST(FcsSchedule, PausesFollowTheKineticsTypeAndFillTheKineticsDuration) {
  // One position: each step takes 3 x 2 s + 1 s = 7 s, so 72 s are pauses.
  struct Case {
    long type;
    double pauses[4];  // seconds after each step
  } cases[] = {
      {0, {24, 24, 24, 0}},
      {1, {12, 24, 36, 0}},
      // Geometric: q = (93 / 7)^(1/2); 0 after the first step.
      {2, {0, 7 * std::sqrt(93.0 / 7) - 14, 93 - 7 * std::sqrt(93.0 / 7) - 7, 0}},
      {7, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const FcsSchedule schedule(Kinetic(c.type), FcsCarrier(), std::nullopt);
    for (long a = 0; a < 4; ++a) EXPECT_EQ(schedule.KineticsPause(a, true), FcsSchedule::Ticks(c.pauses[a])) << a;
  }
  EXPECT_EQ(FcsSchedule(Kinetic(0), FcsCarrier(), std::nullopt).ScheduledDuration(true), FcsSchedule::Ticks(100));
  // No pause without kinetics, with one step or with a duration the steps alone exceed.
  FcsMeasureParameters off = Kinetic(0), one = Kinetic(0), short_ = Kinetic(0);
  off.kinetics = 0;
  one.kineticsCount = 1;
  short_.kineticsMeasureDuration = 27;
  for (const auto& p : {off, one, short_}) EXPECT_EQ(FcsSchedule(p, FcsCarrier(), std::nullopt).KineticsPause(0, true), 0);
  EXPECT_EQ(FcsSchedule(off, FcsCarrier(), std::nullopt).ScheduledDuration(true), FcsSchedule::Ticks(7));
}

TEST(FcsSchedule, TravelCostsTheDistanceAtTheStageSpeedAndOneSecond) {
  FcsMeasureParameters p;
  p.measureTime = 1;
  p.measureRepeatCount = 2;
  FcsCarrier c;
  c.usePositionArrays = 1;
  c.x = {0, 0.003, 0.003};
  c.y = {0, 0.004, 0};
  c.z = {0, 0, 0};
  const FcsSchedule schedule(p, c, 0.001);  // 1 mm per second
  EXPECT_DOUBLE_EQ(schedule.TravelTime(1, 3), 5 + 1.0);
  EXPECT_DOUBLE_EQ(schedule.TravelTime(0, 3), 3 + 1.0);  // from the last position
  EXPECT_EQ(FcsSchedule(p, c, std::nullopt).TravelTime(1, 3), 0) << "no stage";
  EXPECT_EQ(FcsSchedule(p, c, 1e-12).TravelTime(1, 3), 0) << "no usable speed";
  EXPECT_EQ(schedule.ScheduledDuration(false), FcsSchedule::Ticks(4) + FcsSchedule::Ticks(6) + FcsSchedule::Ticks(5) +
                                                   3 * 2 * FcsSchedule::Ticks(1));
  EXPECT_EQ(schedule.ScheduledDuration(true), 2 * FcsSchedule::Ticks(1)) << "one position travels nowhere";
  p.measureRepeatCount = 0;
  p.bleachTime = 5;
  EXPECT_EQ(FcsSchedule(p, c, std::nullopt).ScheduledDuration(true), 0) << "no repeat counts no bleach";
}

}  // namespace
}  // namespace yrel::hardware
