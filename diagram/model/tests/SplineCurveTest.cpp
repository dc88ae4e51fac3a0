// Bezier chains of interpolating splines, the solver and segment extremes.
#include "diagram/model/SplineCurve.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/Matrix.h"

namespace {

// Each of the n points is kept and two control values go between neighbours, 3n - 2 in all, so
// four points give ten values. At least one point is required, since the size is unsigned. Without
// intervals the knots are evenly spaced; otherwise n - 1 lengths are needed.
std::vector<double> Chain(std::vector<double> points, const std::vector<double>* intervals = nullptr) {
  std::vector<double> out(3 * points.size() - 2);
  EXPECT_EQ(BuildBezierChain(out.data(), nullptr, nullptr, points.data(), nullptr, nullptr,
                             intervals ? intervals->data() : nullptr, static_cast<int>(points.size())),
            S_OK);
  return out;
}

void ExpectChain(const std::vector<double>& got, const std::vector<double>& want) {
  // Stops on a size mismatch, before the loop could read past the shorter vector.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

// The curve starts and ends level, so the outer control values equal the end points. With two
// points the interval length therefore has no effect, and intervals that are all zero give the
// same chain as equal ones.
TEST(SplineCurve, ChainsThroughTheirPoints) {
  struct Case {
    std::vector<double> points;
    std::vector<double> intervals;
    std::vector<double> chain;
  } cases[] = {
      {{0, 3}, {5}, {0, 0, 3, 3}},
      {{0, 6}, {5}, {0, 0, 6, 6}},
      {{0, 1, 1, 0}, {1, 1, 1}, {0, 0, 2.0 / 3, 1, 4.0 / 3, 4.0 / 3, 1, 2.0 / 3, 0, 0}},
      {{0, 10, 0}, {1, 1}, {0, 0, 10, 10, 10, 0, 0}},
      {{0, 1, 2}, {0, 0}, {0, 0, 0.5, 1, 1.5, 2, 2}},
  };
  for (const Case& c : cases) ExpectChain(Chain(c.points, &c.intervals), c.chain);
}

TEST(SplineCurve, TwoChannelsShareTheKnotsAndMayWorkInPlace) {
  std::vector<double> x = {0, 3, 0, 0}, y = {0, 6, 0, 0};
  x.resize(4), y.resize(4);
  double h = 6.7;
  // Input and output are the same arrays, so the points must be read before the chain overwrites
  // them.
  ASSERT_EQ(BuildBezierChain(x.data(), y.data(), nullptr, x.data(), y.data(), nullptr, &h, 2), S_OK);
  ExpectChain(x, {0, 0, 3, 3});
  ExpectChain(y, {0, 0, 6, 6});
  double one = 7, out = 0;
  ASSERT_EQ(BuildBezierChain(&out, nullptr, nullptr, &one, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(out, 7);
}

TEST(SplineCurve, AZeroIntervalKeepsTheCurveThroughBothPoints) {
  // Points 1 and 2 share a knot, where dividing by the interval would fail. Entries 3, 6 and 9 of
  // the chain are the points themselves; the control values between them are left open.
  std::vector<double> intervals = {1, 0, 1};
  std::vector<double> chain = Chain({0, 1, 1, 2}, &intervals);
  EXPECT_NEAR(chain[3], 1, 1e-12);
  EXPECT_NEAR(chain[6], 1, 1e-12);
  EXPECT_NEAR(chain[9], 2, 1e-12);
}

TEST(SplineCurve, SolverSolvesAndRefusesSingularSystems) {
  // Sub-diagonal, diagonal and super-diagonal, with a[0] and c[2] outside the matrix. The rows 4 +
  // 1, 1 + 4 + 1 and 1 + 4 give 5, 6, 5, so the solution is all ones.
  double a[3] = {0, 1, 1}, b[3] = {4, 4, 4}, c[3] = {1, 1, 0}, r[3] = {5, 6, 5};
  double* m[3] = {a, b, c};
  ASSERT_EQ(SolveTridiagonal(3, m, r, TRUE), 0);
  for (double v : r) EXPECT_NEAR(v, 1, 1e-12);
  double r2[3] = {10, 12, 10};
  // FALSE takes the factors the first call left in the arrays, so they must stay untouched in
  // between; the doubled right side gives twos.
  ASSERT_EQ(SolveTridiagonal(3, m, r2, FALSE), 0) << "reusing the factors";
  for (double v : r2) EXPECT_NEAR(v, 2, 1e-12);
  // The first diagonal entry is 0, and elimination in row order would divide by it.
  double sa[2] = {0, 1}, sb[2] = {0, 1}, sc[2] = {1, 0}, sr[2] = {1, 1};
  double* singular[3] = {sa, sb, sc};
  EXPECT_NE(SolveTridiagonal(2, singular, sr, TRUE), 0);
  // A system of a single unknown is refused as well.
  EXPECT_NE(SolveTridiagonal(1, m, r, TRUE), 0);
}

TEST(SplineCurve, SegmentRangesIncludeInteriorExtremes) {
  struct Case {
    double p[4];
    double minimum, maximum;
  } cases[] = {
      {{0, 1, 1, 0}, 0, 0.75},
      {{0, 0, 0, 1}, 0, 1},
      {{0, 3, -3, 0}, -0.8660254, 0.8660254},
      {{2, 2, 2, 2}, 2, 2},
  };
  for (const Case& c : cases) {
    double lo = 0, hi = 0;
    ASSERT_EQ(GetBezierRange(&lo, &hi, c.p), S_OK);
    EXPECT_NEAR(lo, c.minimum, 1e-6);
    EXPECT_NEAR(hi, c.maximum, 1e-6);
  }
  double lo, hi;
  EXPECT_EQ(GetBezierRange(&lo, &hi, nullptr), E_INVALIDARG);
  // These tests have no fixture that clears errors after them.
  ClearRecordedError();
}

TEST(SplineCurve, TheUniformChainOvershootsBetweenItsPoints) {
  std::vector<double> chain = Chain({0, 1, 1, 0});
  double top = 0;
  for (int k = 0; k < 3; ++k) {
    double lo, hi;
    // Segment k uses entries 3k to 3k + 3, sharing its last point with the next one; the peak lies
    // in the middle segment.
    GetBezierRange(&lo, &hi, &chain[3 * k]);
    top = std::max(top, hi);
  }
  EXPECT_NEAR(top, 1.25, 1e-9);
}

}  // namespace
