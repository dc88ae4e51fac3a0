/*
 * Checks the curve and equation routines against slower, independent calculations: a dense
 * elimination for the tridiagonal solvers, fine sampling for the distance to a Bezier segment, and
 * polynomials multiplied out from chosen roots. Splines are judged by their geometry, by whether
 * they pass through their points and keep their tangent direction at the knots. Spline chains and
 * root arrays come back as memory the caller releases with std::free. Random inputs use fixed
 * seeds, so a failing case can be repeated. The last test makes allocations fail and expects a
 * refusal instead of an exception.
 */
#include "dataserver/foundation/CurveNumerics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <cstdlib>
#include <random>
#include <vector>

#include "dataserver/foundation/Matrix.h"
#include "platform/base/AllocationFaults.h"

namespace {

// Gaussian elimination with partial pivoting on a dense copy.
std::vector<double> DenseSolve(std::vector<std::vector<double>> m, std::vector<double> v) {
  // Both arguments are taken by value because the elimination overwrites them. The matrix must be
  // square and invertible, since a column without a nonzero pivot would lead to a division by
  // zero.
  const size_t n = v.size();
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    // The largest entry at or below the diagonal becomes the pivot, which keeps the factors f at
    // magnitude 1 or less and limits rounding errors.
    for (size_t r = col + 1; r < n; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    std::swap(m[col], m[pivot]);
    std::swap(v[col], v[pivot]);
    for (size_t r = col + 1; r < n; ++r) {
      const double f = m[r][col] / m[col][col];
      for (size_t k = col; k < n; ++k) m[r][k] -= f * m[col][k];
      v[r] -= f * v[col];
    }
  }
  std::vector<double> x(n);
  // Back substitution from the last row up. The index is unsigned, so it is tested before it is
  // decremented: the loop runs n - 1 to 0 and stops without wrapping around.
  for (size_t i = n; i-- > 0;) {
    double s = v[i];
    for (size_t k = i + 1; k < n; ++k) s -= m[i][k] * x[k];
    x[i] = s / m[i][i];
  }
  return x;
}

CDoublePoint SegmentPoint(const double* record, double t) {
  // A chain stores six doubles per segment: start point, first control, second control. Indices 6
  // and 7 are the start of the next segment, so for the last segment they are the closing point
  // stored after it.
  return {EvalBezierCoordinate(t, record[0], record[2], record[4], record[6]),
          EvalBezierCoordinate(t, record[1], record[3], record[5], record[7])};
}

}  // namespace

TEST(CurveNumerics, CyclicTridiagonalSolvesMatchADenseSolve) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> off(-1, 1);
  for (int n : {3, 4, 7, 20}) {
    SCOPED_TRACE(n);
    std::vector<double> a(n), b(n), c(n), w1(n), w2(n), v1(n), v2(n);
    std::vector<std::vector<double>> dense(n, std::vector<double>(n, 0));
    for (int i = 0; i < n; ++i) {
      // The diagonal lies between 3 and 5 and the two neighbours add up to at most 2 in magnitude,
      // so each row is diagonally dominant and the system always has a solution.
      a[i] = off(random), c[i] = off(random), b[i] = 4 + off(random);
      v1[i] = off(random) * 10, v2[i] = off(random) * 10;
      dense[i][i] = b[i];
      // Adding n before the remainder keeps the index from going negative: for i = 0 the left
      // neighbour is column n - 1.
      dense[i][(i + n - 1) % n] += a[i];  // a[0] is the top-right corner
      dense[i][(i + 1) % n] += c[i];      // c[n-1] is the bottom-left corner
    }
    // Solved first, because the calls below replace v1 and v2 by their solutions.
    const auto x1 = DenseSolve(dense, v1), x2 = DenseSolve(dense, v2);
    ASSERT_EQ(SolveCyclicTridiagonal(n, w1.data(), w2.data(), a.data(), b.data(), c.data(), v1.data(), TRUE), 0);
    // With FALSE the solver relies on what the call before left in the coefficient and work
    // arrays, so nothing may touch them in between.
    ASSERT_EQ(SolveCyclicTridiagonal(n, w1.data(), w2.data(), a.data(), b.data(), c.data(), v2.data(), FALSE), 0)
        << "the factorisation serves a second right-hand side";
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(v1[i], x1[i], 1e-10);
      EXPECT_NEAR(v2[i], x2[i], 1e-10);
    }
  }
  std::vector<double> z(3, 0), one(3, 1);
  // Two equations are too few for a cyclic system and are answered with 1, a different result from
  // the 5 for a vanishing pivot.
  EXPECT_EQ(SolveCyclicTridiagonal(2, z.data(), z.data(), z.data(), z.data(), z.data(), one.data(), TRUE), 1);
  // The matrix has zeros on the diagonal and ones elsewhere. Its determinant is 2, so a solution
  // exists, but the solver still answers 5 because of the zero diagonal.
  std::vector<double> a(3, 1), b(3, 0), c(3, 1), w1(3), w2(3);
  EXPECT_EQ(SolveCyclicTridiagonal(3, w1.data(), w2.data(), a.data(), b.data(), c.data(), one.data(), TRUE), 5);
}

TEST(CurveNumerics, TridiagonalSolveEdgeCases) {
  // The equations are 2x + y = 3 and x + 2y = 3, solved by x = y = 1. a[0] and c[1] fall outside
  // the matrix.
  std::vector<double> a{0, 1}, b{2, 2}, c{1, 0}, v{3, 3};
  double* rows[3] = {a.data(), b.data(), c.data()};
  std::vector<double> single{5};
  EXPECT_EQ(SolveTridiagonal(1, rows, single.data(), TRUE), 1);
  EXPECT_EQ(single[0], 5) << "left unchanged";
  ASSERT_EQ(SolveTridiagonal(2, rows, v.data(), TRUE), 0);
  EXPECT_NEAR(v[0], 1, 1e-12);
  EXPECT_NEAR(v[1], 1, 1e-12);
  // The first pivot is 0. The matrix is invertible all the same, so the 5 reports a pivot the
  // solver cannot use, not a system without a solution.
  std::vector<double> za{0, 1}, zb{0, 2}, zc{1, 0}, zv{1, 1};
  double* zero[3] = {za.data(), zb.data(), zc.data()};
  EXPECT_EQ(SolveTridiagonal(2, zero, zv.data(), TRUE), 5);
}

TEST(CurveNumerics, AVanishingLastPivotRefusesTheSystemAndLeavesTheRightHandSide) {
  // When factorise is FALSE the diagonal is taken as already factorised, so the 0 in {1, 0} is the
  // last pivot itself. In the other case it arises on the way: the multiplier is 1 / 1 and the
  // second pivot 1 - 1 * 1.
  const struct {
    const char* name;
    std::vector<double> diagonal;
    BOOL factorise;
  } cases[] = {
      {"factorised here: 1 - 1 x 1 leaves 0", {1, 1}, TRUE},
      {"an earlier factorisation reused", {1, 0}, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> a{0, 1}, b = c.diagonal, u{1, 0}, v{3, 5};
    double* rows[3] = {a.data(), b.data(), u.data()};
    EXPECT_EQ(SolveTridiagonal(2, rows, v.data(), c.factorise), 5);
    // A refusal must come without a half-finished substitution: the right-hand side still reads 3,
    // 5.
    EXPECT_EQ(v, (std::vector<double>{3, 5}));
  }
}

TEST(CurveNumerics, OpenSplinesPassThroughTheirPointsSmoothly) {
  // The smallest chain: one segment whose controls coincide with its ends, which draws a straight
  // line.
  const CDoublePoint two[] = {{0, 0}, {10, 0}};
  double* line = CalcCubicSpline(2, two);
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line[2], 0);
  EXPECT_DOUBLE_EQ(line[4], 10) << "the controls at the segment's ends";
  EXPECT_DOUBLE_EQ(line[5], 0);
  std::free(line);

  // These points lie on y = 2x, and the start and both controls of the three segments must lie
  // there too.
  const CDoublePoint straight[] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}};
  double* s = CalcCubicSpline(4, straight);
  ASSERT_NE(s, nullptr);
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[j * 6 + 2 * k + 1], 2 * s[j * 6 + 2 * k], 1e-12) << "on the line";
  std::free(s);

  const CDoublePoint wave[] = {{0, 0}, {1, 3}, {2, -1}, {4, 2}, {5, 0}};
  for (bool weighted : {false, true}) {
    SCOPED_TRACE(weighted ? "weighted" : "uniform");
    // One interval per segment, hence four for five points.
    const double intervals[] = {1, 2, 0.5, 1.5};
    double* chain = weighted ? CalcWeightedCubicSpline(5, wave, intervals) : CalcCubicSpline(5, wave);
    ASSERT_NE(chain, nullptr);
    for (int j = 0; j < 4; ++j) {
      // For the last segment this reads up to index 25, so a chain of four segments holds 4 * 6 +
      // 2 = 26 doubles.
      const CDoublePoint start = SegmentPoint(chain + j * 6, 0), end = SegmentPoint(chain + j * 6, 1);
      EXPECT_NEAR(start.x, wave[j].x, 1e-12);
      EXPECT_NEAR(end.y, wave[j + 1].y, 1e-9);
      if (j == 0) continue;
      // At knot j the tangents of both segments point the same way.
      const double* prev = chain + (j - 1) * 6;
      const double* next = chain + j * 6;
      // The incoming tangent runs from the previous segment's second control to the knot, the
      // outgoing one from the knot to the next first control. Their cross product is 0 when they
      // are parallel, and the positive dot product below rules out a reversal. Lengths are not
      // compared, since unequal intervals may change them.
      const double inX = next[0] - prev[4], inY = next[1] - prev[5], outX = next[2] - next[0], outY = next[3] - next[1];
      EXPECT_NEAR(inX * outY - inY * outX, 0, 1e-9) << "C1 at knot " << j;
      EXPECT_GT(inX * outX + inY * outY, 0);
    }
    std::free(chain);
  }
  EXPECT_EQ(CalcCubicSpline(1, wave), nullptr);
}

TEST(CurveNumerics, ClosedSplinesCloseAndAreSmoothAtEveryKnot) {
  EXPECT_EQ(CalcClosedCubicSpline(2, std::vector<CDoublePoint>{{0, 0}, {1, 1}}.data()), nullptr);
  std::vector<CDoublePoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  double* chain = CalcClosedCubicSpline(4, square.data());
  ASSERT_NE(chain, nullptr);
  // Index 24 follows the four records of six doubles.
  EXPECT_EQ(chain[24], 0);
  EXPECT_EQ(chain[25], 0) << "the end point repeats the first";
  for (int j = 0; j < 4; ++j) {
    // Wraps around, so for knot 0 the previous segment is the fourth one and the seam is tested
    // like the other knots.
    const double* prev = chain + ((j + 3) % 4) * 6;
    const double* next = chain + j * 6;
    EXPECT_EQ(next[0], square[j].x);
    const double inX = next[0] - prev[4], inY = next[1] - prev[5], outX = next[2] - next[0], outY = next[3] - next[1];
    // Here the tangents must match in length as well as direction.
    EXPECT_NEAR(inX, outX, 1e-9) << "equal tangents at knot " << j;
    EXPECT_NEAR(inY, outY, 1e-9);
  }
  std::free(chain);
}

TEST(CurveNumerics, BezierDistanceAgreesWithDenseSampling) {
  // Evenly spaced controls 0, 1, 2, 3 make the coordinate 3t, hence 1.5 at the middle.
  EXPECT_DOUBLE_EQ(EvalBezierCoordinate(0.5, 0, 1, 2, 3), 1.5);
  EXPECT_DOUBLE_EQ(EvalBezierCoordinate(0, 4, 1, 2, 3), 4);
  EXPECT_DOUBLE_EQ(EvalBezierCoordinate(1, 4, 1, 2, 9), 9);
  const CDoublePoint segment[4] = {{0, 0}, {30, 60}, {70, -40}, {100, 10}};
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(-50, 150);
  for (int trial = 0; trial < 200; ++trial) {
    const double x = coordinate(random), y = coordinate(random);
    // Starts above any distance that can occur here.
    double sampled = 1e20;
    for (int i = 0; i <= 20000; ++i) {
      const double t = i / 20000.0;
      sampled = std::min(sampled, std::hypot(EvalBezierCoordinate(t, 0, 30, 70, 100) - x,
                                             EvalBezierCoordinate(t, 0, 60, -40, 10) - y));
    }
    const double exact = DistanceToBezier(x, y, segment);
    // Samples lie on the curve, so their minimum can never be below the true distance; a larger
    // answer means that the routine missed the nearest point.
    EXPECT_LE(exact, sampled + 1e-9);
    // The controls are at most about 108 apart, so the curve moves no faster than 323 per unit of
    // t. Half a step of 1/20000 is then about 0.008, which bounds the sampling error well inside
    // 0.02.
    EXPECT_NEAR(exact, sampled, 0.02) << "at " << x << ", " << y;
  }
  const CDoublePoint on{EvalBezierCoordinate(0.3, 0, 30, 70, 100), EvalBezierCoordinate(0.3, 0, 60, -40, 10)};
  EXPECT_NEAR(DistanceToBezier(on.x, on.y, segment), 0, 1e-7);
  EXPECT_NEAR(DistanceToBezier(130, 10, segment), 30, 1e-9) << "beyond the end point";
  const CDoublePoint dot[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  // The offset (3, 4) gives 5; with all controls equal the curve has no direction to project on.
  EXPECT_NEAR(DistanceToBezier(8, 9, dot), 5, 1e-12) << "a segment of one point";
}

TEST(CurveNumerics, BezierDistanceHoldsForLoopsCuspsLinesAndPointsNearTheCurve) {
  // Shapes on which a search for the nearest point can settle on a wrong one. For the cusp the
  // control differences are (100, 100), (-100, 0) and (100, -100), so the velocity at t = 0.5 is
  // zero; the doubled back curve runs to and fro on one line.
  struct Shape {
    const char* name;
    CDoublePoint control[4];
  } shapes[] = {
      {"loop", {{0, 0}, {120, 80}, {-20, 80}, {100, 0}}},
      {"cusp", {{0, 0}, {100, 100}, {0, 100}, {100, 0}}},
      {"straight", {{0, 0}, {10, 10}, {20, 20}, {30, 30}}},
      {"doubled back", {{0, 0}, {50, 0}, {-50, 0}, {0, 0}}},
      {"tiny", {{5, 5}, {5.001, 5}, {5.002, 5.001}, {5.003, 5}}},
  };
  std::mt19937 random(11);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const CDoublePoint* c = shape.control;
    auto at = [&](double t) {
      return CDoublePoint{EvalBezierCoordinate(t, c[0].x, c[1].x, c[2].x, c[3].x),
                          EvalBezierCoordinate(t, c[0].y, c[1].y, c[2].y, c[3].y)};
    };
    std::uniform_real_distribution<double> parameter(0, 1), offset(-3, 3);
    for (int trial = 0; trial < 100; ++trial) {
      // Points close to the curve (where several local minima compete) and far ones.
      const CDoublePoint base = at(parameter(random));
      // Odd trials stay within 3 units of the curve point on each axis, even ones go out to 120.
      const double spread = trial % 2 ? 1 : 40;
      const double x = base.x + spread * offset(random), y = base.y + spread * offset(random);
      double sampled = 1e20;
      for (int i = 0; i <= 20000; ++i) {
        const CDoublePoint p = at(i / 20000.0);
        sampled = std::min(sampled, std::hypot(p.x - x, p.y - y));
      }
      const double exact = DistanceToBezier(x, y, c);
      EXPECT_LE(exact, sampled + 1e-9) << x << ", " << y;
      EXPECT_NEAR(exact, sampled, 0.03) << x << ", " << y;
    }
  }
}

TEST(CurveNumerics, PolynomialRootsOfKnownPolynomials) {
  using C = std::complex<double>;
  // Complex roots must be listed in conjugate pairs, because only the real parts of the multiplied
  // coefficients are used. The repeated root has a wide tolerance: a rounding error e in the
  // coefficients shifts a double root by about the square root of e.
  struct Case {
    const char* name;
    std::vector<C> roots;
    double tolerance;
    double lead = 1;
  };
  const std::vector<Case> cases = {
      {"linear", {C(-2.5)}, 1e-12},
      {"2 - 3t + t^2", {C(1), C(2)}, 1e-12},
      {"complex pair", {C(1, 2), C(1, -2)}, 1e-10},
      {"cubic", {C(-1), C(0.5), C(3)}, 1e-10},
      {"a root 0", {C(0), C(4), C(-1)}, 1e-10},
      {"repeated", {C(2), C(2), C(-1)}, 1e-6},
      {"quintic mixed", {C(1), C(-2), C(0.5, 1), C(0.5, -1), C(3)}, 1e-9},
      {"degree 6", {C(-3), C(-2), C(-1), C(1), C(2), C(3)}, 1e-8},
      {"degree 7 wide", {C(100), C(-0.01), C(1, 1), C(1, -1), C(5), C(-5, 2), C(-5, -2)}, 1e-6},
      {"degree 8", {C(0.1), C(0.2), C(0.3), C(0.4), C(-0.5, 0.5), C(-0.5, -0.5), C(7), C(-7)}, 1e-8},
      {"a large leading coefficient", {C(0.25), C(-4)}, 1e-12, 1e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Multiply out lead * prod (z - r).
    std::vector<C> poly{C(c.lead)};
    for (const C& r : c.roots) {
      // Coefficients ascend from the constant term. Multiplying by (z - r) shifts them up one
      // place and subtracts r times the old ones: roots 1 and 2 turn {1} into {-1, 1} and then {2,
      // -3, 1}.
      std::vector<C> next(poly.size() + 1);
      for (size_t k = 0; k < poly.size(); ++k) {
        next[k + 1] += poly[k];
        next[k] -= r * poly[k];
      }
      poly = next;
    }
    std::vector<double> coefficients;
    for (const C& p : poly) coefficients.push_back(p.real());
    const int n = static_cast<int>(c.roots.size());
    int count = 0;
    double* found = nullptr;
    ASSERT_EQ(FindPolynomialRoots(n, coefficients.data(), &count, &found), 0);
    ASSERT_EQ(count, n);
    std::vector<bool> used(n, false);
    // The order of the found roots is not assumed: each expected root takes the nearest one still
    // unused. Without the marks a single found 2 could satisfy both halves of the repeated root.
    for (const C& expected : c.roots) {
      double best = 1e300;
      int at = -1;
      for (int i = 0; i < n; ++i) {
        // The array holds n real parts followed by n imaginary parts.
        const double d = std::abs(C(found[i], found[n + i]) - expected);
        if (!used[i] && d < best) best = d, at = i;
      }
      ASSERT_GE(at, 0);
      used[at] = true;
      // Relative for roots larger than 1, absolute below: the root 100 at 1e-6 may be off by 1e-4.
      EXPECT_LT(best, c.tolerance * std::max(1.0, std::abs(expected))) << expected;
    }
    std::free(found);
  }
}

TEST(CurveNumerics, PolynomialRootsDropTinyLeadingCoefficientsAndRefuseBadArguments) {
  const double tiny[] = {2, -3, 1, 1e-17, -1e-18};  // 2 - 3t + t^2 with noise above
  int count = 0;
  double* roots = nullptr;
  ASSERT_EQ(FindPolynomialRoots(4, tiny, &count, &roots), 0);
  ASSERT_EQ(count, 2);
  std::vector<double> real{roots[0], roots[1]};
  std::sort(real.begin(), real.end());
  EXPECT_NEAR(real[0], 1, 1e-12);
  EXPECT_NEAR(real[1], 2, 1e-12);
  // Only two roots remain, yet the imaginary parts still begin at index 4, the degree asked for
  // and not the count found.
  EXPECT_EQ(roots[4], 0);
  EXPECT_EQ(roots[5], 0) << "imaginary parts 0";
  std::free(roots);
  // Dropping the zero leading coefficient leaves the constant 3, which has no roots; that is a
  // success with count 0, not a bad argument.
  const double constant[] = {3, 0};
  ASSERT_EQ(FindPolynomialRoots(1, constant, &count, &roots), 0);
  EXPECT_EQ(count, 0);
  std::free(roots);
  EXPECT_EQ(FindPolynomialRoots(0, constant, &count, &roots), 1);
  EXPECT_EQ(FindPolynomialRoots(2, nullptr, &count, &roots), 1);
  EXPECT_EQ(FindPolynomialRoots(1, constant, nullptr, &roots), 1);
}

TEST(CurveNumerics, SplineLookupTables) {
  const CLutKnot identity[] = {{0, 0}, {128, 128}, {255, 255}};
  std::vector<BYTE> bytes(256, 7);
  // The first flag selects 4096 entries instead of 256, the second 16-bit values instead of bytes;
  // the last two arguments are gain and offset.
  ASSERT_EQ(BuildSplineLut(FALSE, FALSE, bytes.data(), 3, identity, 1, 0), 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes[i], i);

  std::vector<WORD> wide(256);
  ASSERT_EQ(BuildSplineLut(FALSE, TRUE, wide.data(), 3, identity, 1, 0), 1);
  EXPECT_EQ(wide[100], 1600) << "16-bit values are 16 times larger";
  EXPECT_EQ(wide[255], 4080);

  std::vector<BYTE> big(4096);
  ASSERT_EQ(BuildSplineLut(TRUE, FALSE, big.data(), 3, identity, 1, 0), 1);
  // A table of 4096 has 16 entries per knot unit, so entry 1600 is x = 100. The last knot falls on
  // entry 4080, and the entries after it repeat 255.
  EXPECT_EQ(big[1600], 100);
  EXPECT_EQ(big[4095], 255) << "after the last knot the last value";

  // Four knots, gain and offset, clamped to the range.
  const CLutKnot knots[] = {{0, 0}, {64, 200}, {128, 100}, {255, 300}};
  std::vector<WORD> table(4096);
  ASSERT_EQ(BuildSplineLut(TRUE, TRUE, table.data(), 4, knots, 2, 10), 1);
  EXPECT_EQ(table[0], 160) << "(10 + 2 * 0) * 16";
  // 10 + 2 * 200 = 410, times 16 is 6560, beyond the 12-bit limit of 4095.
  EXPECT_EQ(table[64 * 16], 4095) << "(10 + 400) * 16 clamped";
  std::vector<BYTE> small(256);
  ASSERT_EQ(BuildSplineLut(FALSE, FALSE, small.data(), 4, knots, 1, 0), 1);
  EXPECT_EQ(small[64], 200);
  EXPECT_EQ(small[128], 100);
  EXPECT_EQ(small[255], 255) << "300 clamped";

  // Refused: repeated x, too few knots; the table stays as it was.
  const CLutKnot repeated[] = {{0, 0}, {100, 50}, {100, 60}, {255, 255}};
  std::vector<BYTE> kept(256, 9);
  EXPECT_EQ(BuildSplineLut(FALSE, FALSE, kept.data(), 4, repeated, 1, 0), 0);
  EXPECT_EQ(BuildSplineLut(FALSE, FALSE, kept.data(), 2, identity, 1, 0), 0);
  EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](BYTE b) { return b == 9; }));
}

// A refused chain is null; a made one is freed.
bool Refused(double* chain) {
  std::free(chain);
  return chain == nullptr;
}

TEST(CurveNumerics, RunningOutOfWorkingMemoryIsAnsweredNotThrown) {
  const CDoublePoint points[] = {{0, 0}, {10, 5}, {20, 0}, {30, 5}};
  const double intervals[] = {1, 2, 1};
  const CLutKnot knots[] = {{0, 0}, {128, 128}, {255, 255}};
  const double quadratic[] = {2, -3, 1};
  struct Case {
    const char* name;
    std::function<bool()> refused;
  } cases[] = {
      {"open spline", [&] { return Refused(CalcCubicSpline(4, points)); }},
      {"weighted spline", [&] { return Refused(CalcWeightedCubicSpline(4, points, intervals)); }},
      {"closed spline", [&] { return Refused(CalcClosedCubicSpline(4, points)); }},
      {"polynomial roots",
       [&] {
         // Values no successful call would leave: a refusal for lack of memory answers 2 and must
         // not touch either output.
         int count = -1;
         double* roots = nullptr;
         const int result = FindPolynomialRoots(2, quadratic, &count, &roots);
         std::free(roots);
         return result == 2 && count == -1 && roots == nullptr;
       }},
      {"lookup table",
       [&] {
         std::vector<BYTE> table(256, 9);
         return BuildSplineLut(FALSE, FALSE, table.data(), 3, knots, 1, 0) == 0 &&
                std::all_of(table.begin(), table.end(), [](BYTE b) { return b == 9; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Failure is switched on for this one call and off again before the checks, since the repeated
    // run below needs its memory.
    yrel::platform::FailAllocations(kCurveNumericsAllocation, 1);
    bool refused = false;
    EXPECT_NO_THROW(refused = c.refused());
    yrel::platform::FailAllocations(kCurveNumericsAllocation, 0);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(c.refused()) << "with memory again the routine succeeds";
  }
}
