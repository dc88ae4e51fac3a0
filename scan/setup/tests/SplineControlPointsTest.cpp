// Control points of the smooth curve through scanner positions: ends on the
// points, continuous joints and the worked three-point case.
#include "scan/setup/SplineControlPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Three places a point: 3k holds point k, and 3k + 1 and 3k + 2 hold the control points of the
// segment that follows it. The last point starts no segment, so n points use 3 * (n - 1) + 1
// places.
struct Curve {
  std::vector<double> x, y;
};

Curve Fit(const std::vector<double>& x, const std::vector<double>& y) {
  // Filled with -99 so that a place the function leaves alone can be told from one it wrote.
  Curve out{std::vector<double>(3 * x.size(), -99.0), std::vector<double>(3 * x.size(), -99.0)};
  // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void.
  EXPECT_TRUE(ComputeSplineControlPoints(out.x.data(), out.y.data(), int(x.size()), x.data(), y.data()));
  return out;
}

// The Bezier segment k at parameter t, one coordinate.
double At(const std::vector<double>& c, int k, double t) {
  // Reads up to place 3k + 3, the next point, so k may be at most the number of points less two.
  const double p0 = c[3 * k], p1 = c[3 * k + 1], p2 = c[3 * k + 2], p3 = c[3 * k + 3];
  const double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Each control point coincides with the end next to it. In x the curve then runs as 1 + 6 * (3t^2
// - 2t^3), straight from 1 to 7 and through 4 at t = 0.5.
TEST(SplineControlPoints, TwoPointsGiveAStraightSegmentFromPointToPoint) {
  const Curve c = Fit({1.0, 7.0}, {-2.0, 4.0});
  EXPECT_DOUBLE_EQ(c.x[0], 1.0);
  EXPECT_NEAR(c.x[1], 1.0, 1e-12);
  EXPECT_NEAR(c.x[2], 7.0, 1e-12);
  EXPECT_DOUBLE_EQ(c.x[3], 7.0);
  EXPECT_NEAR(c.y[1], -2.0, 1e-12);
  EXPECT_NEAR(c.y[2], 4.0, 1e-12);
  EXPECT_EQ(c.x[4], -99.0) << "the last point gets only its coordinate";
}

TEST(SplineControlPoints, ThreeEvenPointsOnALine) {
  const Curve c = Fit({0.0, 1.0, 2.0}, {0.0, 0.0, 0.0});
  // Places 0, 3 and 6 are the points themselves. 0.5 and 1.5 lie evenly about the joint at 1, and
  // the outer control points fall on the ends 0 and 2.
  const std::vector<double> expected = {0.0, 0.0, 0.5, 1.0, 1.5, 2.0, 2.0};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(c.x[i], expected[i], 1e-12) << i;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(c.y[i], 0.0, 1e-12) << i;
}

TEST(SplineControlPoints, JointsAreSmoothAndTheCurvePassesThroughEveryPoint) {
  const std::vector<double> x = {0, 3, 4, 9, 10, 14, 20}, y = {0, 5, -2, 1, 8, 8, 3};
  const Curve c = Fit(x, y);
  const int n = int(x.size());
  EXPECT_NEAR(c.x[1], x[0], 1e-9) << "the first segment starts towards the first point";
  EXPECT_NEAR(c.x[3 * (n - 2) + 2], x[n - 1], 1e-9);
  // Inner points only, since the two ends have a segment on one side and no joint to match.
  for (int k = 1; k + 1 < n; ++k) {
    // First derivatives match: the joint is the mean of its neighbouring control points.
    EXPECT_NEAR((c.x[3 * (k - 1) + 2] + c.x[3 * k + 1]) / 2, x[k], 1e-9) << k;
    EXPECT_NEAR((c.y[3 * (k - 1) + 2] + c.y[3 * k + 1]) / 2, y[k], 1e-9) << k;
    // Second derivatives match.
    const double left = c.x[3 * (k - 1) + 1] - 2 * c.x[3 * (k - 1) + 2] + x[k];
    const double right = x[k] - 2 * c.x[3 * k + 1] + c.x[3 * k + 2];
    EXPECT_NEAR(left, right, 1e-9) << k;
    // x is taken at the end of the segment before the point and y at the start of the one after,
    // so both sides of the joint are tried.
    EXPECT_NEAR(At(c.x, k - 1, 1.0), x[k], 1e-9);
    EXPECT_NEAR(At(c.y, k, 0.0), y[k], 1e-9);
  }
}

TEST(SplineControlPoints, RefusedInputsWriteNothing) {
  const double x[2] = {0, 1}, y[2] = {0, 1};
  std::vector<double> out(6, -99.0), other(6, -99.0);
  EXPECT_FALSE(ComputeSplineControlPoints(nullptr, other.data(), 2, x, y));
  EXPECT_FALSE(ComputeSplineControlPoints(out.data(), other.data(), 2, nullptr, y));
  // A single point has no segment, so two is the smallest count accepted.
  EXPECT_FALSE(ComputeSplineControlPoints(out.data(), other.data(), 1, x, y));
  EXPECT_EQ(out, std::vector<double>(6, -99.0));
}

}  // namespace
