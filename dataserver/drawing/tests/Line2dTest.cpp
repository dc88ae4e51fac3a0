/*
 * Checks a line's signed distances, its measures of rectangles and its offsets with values that
 * can be worked out by hand. Set fixes the unit normal and the constant, and the other queries
 * build on them. When the two points nearly coincide there is no usable direction, and distances
 * are taken from their midpoint instead.
 */
#include "dataserver/drawing/Line2d.h"

#include <gtest/gtest.h>

#include <cmath>

// For a direction (dx, dy) the normal is (dy, -dx) divided by the length. The line to (3, 4) gives
// (0.8, -0.6), so (4, -3) measures 3.2 + 1.8 = 5.
TEST(Line2d, MeasuresSignedDistancesWithItsNormalTowardNegativeScreenY) {
  struct Case {
    double x1, y1, x2, y2, x, y, distance;
  } cases[] = {
      {0, 0, 10, 0, 3, 2, -2},   // the normal points up on screen
      {0, 0, 10, 0, 5, -3, 3},
      {0, 0, 0, 10, 4, 7, 4},    // a downward line's normal points right
      {0, 0, 3, 4, 4, -3, 5},    // normalised: (4, -3) lies 5 away
      {2, 2, 2, 2.000001, 5, 2, 3},  // too close: from the midpoint
  };
  for (const Case& c : cases) {
    CLine2d line;
    line.Set(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(line.Distance(c.x, c.y), c.distance, 1e-5) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST(Line2d, ADegenerateLineMeasuresFromItsMidpoint) {
  CLine2d fresh;
  EXPECT_TRUE(fresh.IsDegenerate());
  EXPECT_DOUBLE_EQ(fresh.Distance(3, 4), 5) << "a new line measures from the origin";
  CLine2d line;
  line.Set(1, 1, 1, 1);
  EXPECT_TRUE(line.IsDegenerate());
  EXPECT_DOUBLE_EQ(line.Distance(4, 5), 5);
  line.Set(0, 0, 10, 0);
  EXPECT_FALSE(line.IsDegenerate());
  EXPECT_DOUBLE_EQ(line.NormalX(), 0);
  EXPECT_DOUBLE_EQ(line.NormalY(), -1);
  EXPECT_DOUBLE_EQ(line.Constant(), 0);
}

TEST(Line2d, RectanglesAreMeasuredByTheirCornersAcrossTheLine) {
  CLine2d line;
  line.Set(0, 0, 10, 0);
  const RECT square{0, 0, 10, 10};
  EXPECT_DOUBLE_EQ(line.MaxDistance(square), 10);
  EXPECT_DOUBLE_EQ(line.Extent(square), 10);
  EXPECT_DOUBLE_EQ(line.MaxAbsDistance(0, 0, 10, 10), 10);
  EXPECT_DOUBLE_EQ(line.DistanceSpan(0, 0, 10, 10), 10);
  // The distance here is -y, so the corners give 4 and -3: the largest magnitude is 4 and the
  // extent 4 + 3 = 7.
  const RECT across{2, -4, 6, 3};
  EXPECT_DOUBLE_EQ(line.MaxDistance(across), 4);
  EXPECT_DOUBLE_EQ(line.Extent(across), 7);
  CLine2d diagonal;
  diagonal.Set(0, 0, 10, 10);
  EXPECT_NEAR(diagonal.Extent(RECT{0, 0, 4, 4}), 4 * std::sqrt(2.0), 1e-12) << "corner to corner across";
  EXPECT_NEAR(diagonal.MaxDistance(RECT{1, 1, 2, 2}), std::sqrt(0.5), 1e-12);
  CLine2d on;
  on.Set(0, 5, 10, 5);
  EXPECT_DOUBLE_EQ(on.MaxDistance(RECT{3, 5, 7, 5}), 0) << "every corner on the line";
}

TEST(Line2d, OffsetsRunAlongTheNormal) {
  CLine2d line;
  line.Set(0, 0, 0, 10);
  double dx = 0, dy = 0;
  line.Offset(3, &dx, &dy);
  EXPECT_DOUBLE_EQ(dx, 3);
  EXPECT_DOUBLE_EQ(dy, 0);
  // Either output pointer may be null when that component is not wanted.
  line.ScaledNormal(-2, nullptr, &dy);
  EXPECT_DOUBLE_EQ(dy, -0.0);
  line.Offset(1, &dx, nullptr);
  EXPECT_DOUBLE_EQ(dx, 1);
}
