/*
 * Checks the distance from a point to a segment, also beyond its ends and for segments of no
 * length, and the bringing of angles into the range from 0 up to but not including 360.
 */
#include <gtest/gtest.h>

#include "dataserver/foundation/PlaneGeometry.h"

namespace {

TEST(PlaneGeometry, DistancesToASegmentAndItsEnds) {
  struct Case {
    double x, y, expected;
  };
  // The segment from (0, 0) to (10, 0).
  for (const Case& c : {Case{5, 3, 3}, Case{-3, 4, 5}, Case{13, -4, 5}, Case{10, 0, 0}}) {
    // Point (-3, 4) lies before the start, so its distance is the one to (0, 0): the root of 9 +
    // 16, which is 5.
    EXPECT_DOUBLE_EQ(DistancePointToSegment(c.x, c.y, 0, 0, 10, 0), c.expected) << c.x << "," << c.y;
  }
  EXPECT_DOUBLE_EQ(DistancePointToSegment(3, 4, 0, 0, 0, 0), 5) << "a point segment";
  EXPECT_DOUBLE_EQ(DistancePointToSegment(4, 5, 1, 1, 1.0005, 1), 5) << "a segment shorter than 0.001 is its start";
  EXPECT_DOUBLE_EQ(DistancePointToSegment(2, 5, 0, 0, 0, 10), 2) << "a vertical segment";
}

TEST(PlaneGeometry, AnglesAreBroughtIntoOneTurn) {
  struct Case {
    double in, out;
  };
  // Whole turns are added or removed: 725 - 720 = 5 and -90 + 360 = 270.
  for (const Case& c : {Case{0, 0}, Case{360, 0}, Case{-90, 270}, Case{725, 5}, Case{-720, 0}, Case{359.5, 359.5}}) {
    EXPECT_DOUBLE_EQ(NormalizeAngle360(c.in), c.out) << c.in;
  }
}

}  // namespace
