// The maximum of a pinhole scan: the smoothed curve against a dense solve
// of the same penalised least-squares problem, the grid the values fall
// on, the border rule and the refused inputs with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/ui/PinholeMaximum.h"

namespace {

// (W/λ + DᵀD) z = W y/λ by Gaussian elimination on the full matrix, D the
// (n-2) × n second-difference matrix.
std::vector<double> DenseSmooth(const std::vector<double>& weights, const std::vector<double>& targets, double lambda) {
  // Expects a grid with at least two weighted positions. The second differences of a straight line
  // are all zero, so only two distinct weighted positions pin the line down; with fewer the matrix
  // is singular and the elimination divides by zero.
  const size_t n = weights.size();
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  // Adds DᵀD one row of D at a time. Writing r + 2 < n rather than r < n - 2 keeps the unsigned
  // arithmetic from wrapping for n below 2.
  for (size_t r = 0; r + 2 < n; ++r) {
    const double d[3] = {1, -2, 1};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[r + i][r + j] += d[i] * d[j];
  }
  // Column n holds the right-hand side. A position with weight 0 adds nothing here, so the curve
  // there is determined by the difference terms alone, which is how the gaps between values get
  // filled.
  for (size_t i = 0; i < n; ++i) {
    a[i][i] += weights[i] / lambda;
    a[i][n] = weights[i] * targets[i] / lambda;
  }
  for (size_t col = 0; col < n; ++col) {
    // Partial pivoting: the row with the largest entry in this column moves up, which keeps the
    // division below well conditioned when lambda is very small or very large.
    size_t pivot = col;
    for (size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    for (size_t r = col + 1; r < n; ++r) {
      const double f = a[r][col] / a[col][col];
      // Runs to c <= n so that the right-hand side is eliminated along with the matrix. The factor
      // f is taken beforehand because the first step overwrites a[r][col].
      for (size_t c = col; c <= n; ++c) a[r][c] -= f * a[col][c];
    }
  }
  std::vector<double> z(n);
  // Back substitution from the last row. The test-then-decrement form stops after i = 0 without
  // wrapping.
  for (size_t i = n; i-- > 0;) {
    double s = a[i][n];
    for (size_t c = i + 1; c < n; ++c) s -= a[i][c] * z[c];
    z[i] = s / a[i][i];
  }
  return z;
}

struct Scan {
  std::vector<double> values;
  double start, step;
};

// The values as the detection takes them.
struct ToArray {
  CDynArray<double> array;
  explicit ToArray(const std::vector<double>& values) {
    for (double v : values) array.Add(v);
  }
  // Returns a reference to the member, so a temporary ToArray is good only until the end of the
  // call it is passed to.
  operator const CDynArray<double>&() const { return array; }
};

// The grid as the rules give it: n positions from trunc(start), each value
// on trunc(start + l·step) - trunc(start), the later of two winning.
void Grid(const Scan& scan, std::vector<double>& weights, std::vector<double>& targets) {
  // Truncation goes towards zero, also for negative positions: from -3.7 in steps of 1, the values
  // at -0.7 and 0.3 both fall on 0, so 30 values cover 29 positions.
  const long first = static_cast<long>(std::trunc(scan.start));
  // Needs at least one value and a step that is not negative; otherwise the size computed below is
  // meaningless.
  const long last = static_cast<long>(std::trunc(scan.start + (scan.values.size() - 1) * scan.step));
  weights.assign(static_cast<size_t>(last - first + 1), 0.0);
  targets.assign(weights.size(), 0.0);
  for (size_t l = 0; l < scan.values.size(); ++l) {
    const long k = static_cast<long>(std::trunc(scan.start + l * scan.step)) - first;
    // The weight is set and not summed, so a shared position counts once. With start 3.0 and step
    // 0.4 the first three values share index 0 and the third one stays.
    weights[static_cast<size_t>(k)] = 1;
    targets[static_cast<size_t>(k)] = scan.values[l];
  }
}

std::vector<double> Gaussian(int count, double centre, double width, double height, double floor) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(floor + height * std::exp(-0.5 * std::pow((i - centre) / width, 2)));
  return v;
}

// An application object shows the reports as boxes.
class PinholeMaximum : public ::testing::Test {
 protected:
  // Boxes are drained before and after each test, so a test that counts them sees only its own.
  void SetUp() override { yrel::fcs::testing::TakeBoxTexts(); }
  void TearDown() override { yrel::fcs::testing::TakeBoxTexts(); }
  CDarvoApp app;
};

TEST_F(PinholeMaximum, SmoothedCurveEqualsTheDenseSolveOfThePenalisedFit) {
  struct Case {
    const char* name;
    Scan scan;
    double lambda;
  };
  std::vector<double> noisy = Gaussian(40, 17.3, 5, 900, 40);
  // Repeatable pseudo-noise between -18 and +18 in steps of 3; for example i = 1 gives 2 * 3 - 18
  // = -12.
  for (size_t i = 0; i < noisy.size(); ++i) noisy[i] += ((i * 7919) % 13) * 3.0 - 18;
  const Case cases[] = {
      {"ten values on a sparse grid", {Gaussian(10, 4.5, 2, 100, 5), 100.0, 5.5}, 10},
      {"dense noisy peak", {noisy, 0.0, 1.0}, 1},
      {"four grid positions", {{1, 3, 2, 0.5}, 7.0, 1.0}, 0.5},
      {"smallest factor", {Gaussian(30, 14, 4, 50, 0), -3.7, 1.0}, 1e-6},
      {"largest factor", {Gaussian(30, 14, 4, 50, 0), 12.0, 2.0}, 1e6},
      {"values sharing grid positions", {Gaussian(25, 12, 3, 70, 1), 3.0, 0.4}, 3},
      {"negative start", {Gaussian(20, 6, 3, 70, 1), -250.9, 3.0}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> weights, targets;
    Grid(c.scan, weights, targets);
    const std::vector<double> expected = DenseSmooth(weights, targets, c.lambda);
    CDynArray<double> curve;
    curve.Add(123.0);  // replaced
    int position = -1;
    const int result = DetectPinholeMaximum(ToArray(c.scan.values), c.scan.start, c.scan.step, c.lambda, curve, position);
    // Found and at-border are both acceptable here, since on the four-position grid every index
    // lies close to an end.
    EXPECT_NE(result, kPinholeMaximumError);
    ASSERT_EQ(curve.GetSize(), static_cast<int>(expected.size()));
    // The tolerance grows with the largest expected value but never drops below 1e-7, so small
    // curves are not held to rounding noise.
    double scale = 1;
    for (double v : expected) scale = std::max(scale, std::fabs(v));
    size_t best = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(curve.GetAt(static_cast<int>(i)), expected[i], 1e-7 * scale) << "grid index " << i;
      // The strict comparison keeps the first of equal maxima.
      if (expected[i] > expected[best]) best = i;
    }
    // The position is a drive position, not an index: it counts from the truncated start, -250 for
    // a start of -250.9.
    EXPECT_EQ(position, static_cast<int>(std::trunc(c.scan.start)) + static_cast<int>(best));
  }
  EXPECT_TRUE(yrel::fcs::testing::TakeBoxTexts().empty());
}

TEST_F(PinholeMaximum, ValuesLandOnTheTruncatedDrivePositions) {
  // 100.0 + 5.5 l for l = 0..9: indices 0, 5, 11, ..., 49 of 50.
  std::vector<double> weights, targets;
  Grid({std::vector<double>(10, 1.0), 100.0, 5.5}, weights, targets);
  ASSERT_EQ(weights.size(), 50u);
  std::vector<size_t> placed;
  for (size_t i = 0; i < weights.size(); ++i)
    if (weights[i] != 0) placed.push_back(i);
  EXPECT_EQ(placed, (std::vector<size_t>{0, 5, 11, 16, 22, 27, 33, 38, 44, 49}));
  // A flat profile through those points stays flat between them.
  CDynArray<double> curve;
  int position = 0;
  // A constant curve has neither residual nor second differences, so it is the exact solution
  // whatever the smoothing factor.
  DetectPinholeMaximum(ToArray(std::vector<double>(10, 8.0)), 100.0, 5.5, 10, curve, position);
  ASSERT_EQ(curve.GetSize(), 50);
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(curve.GetAt(i), 8.0, 1e-9) << i;
}

TEST_F(PinholeMaximum, MaximumNearTheBorderIsRefused) {
  struct Case {
    const char* name;
    std::vector<double> values;
    int expectedResult, expectedPosition;
  };
  std::vector<double> rising;
  for (int i = 0; i < 50; ++i) rising.push_back(i);
  auto peakAt = [](int index) {
    std::vector<double> v(50, 0.0);
    v[static_cast<size_t>(index)] = 1000;
    return v;
  };
  // On 50 positions the indices 5 to 44 are accepted, so the five positions at each end count as
  // border. The cases sit on both sides of each limit.
  const Case cases[] = {
      {"strictly increasing", rising, kPinholeMaximumAtBorder, 200 + 49},
      {"peak in the middle", peakAt(25), kPinholeMaximumFound, 225},
      {"peak at index 4", peakAt(4), kPinholeMaximumAtBorder, 204},
      {"peak at index 5", peakAt(5), kPinholeMaximumFound, 205},
      {"peak at index 44", peakAt(44), kPinholeMaximumFound, 244},
      {"peak at index 45", peakAt(45), kPinholeMaximumAtBorder, 245},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDynArray<double> curve;
    int position = 0;
    // A light smoothing (small factor) keeps a one-point peak where it is.
    EXPECT_EQ(DetectPinholeMaximum(ToArray(c.values), 200.0, 1.0, 1e-3, curve, position), c.expectedResult);
    // The position is filled in even when the maximum is refused as too close to the border.
    EXPECT_EQ(position, c.expectedPosition);
    EXPECT_EQ(curve.GetSize(), 50);
  }
}

TEST_F(PinholeMaximum, TwoValuesGiveACurveButNoMaximum) {
  CDynArray<double> curve;
  int position = 0;
  // Two values are enough as long as the grid is wide enough: 10 to 16 gives seven positions. None
  // of them is five away from both ends, so the result can only be at-border.
  EXPECT_EQ(DetectPinholeMaximum(ToArray(std::vector<double>{5, 9}), 10.0, 6.0, 1, curve, position), kPinholeMaximumAtBorder);
  ASSERT_EQ(curve.GetSize(), 7);
  // Two points and no curvature: the straight line through them.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(curve.GetAt(i), 5 + 4.0 * i / 6, 1e-9) << i;
  EXPECT_EQ(position, 16);
  EXPECT_TRUE(yrel::fcs::testing::TakeBoxTexts().empty());
}

TEST_F(PinholeMaximum, RefusedInputsAreReportedAndLeaveNoCurve) {
  struct Case {
    const char* name;
    std::vector<double> values;
    double start, step, lambda;
    const char* message;
  };
  // The limits 1e-6 and 1e6 themselves are accepted in the dense-solve test. NaN has its own case
  // because it compares false with both limits, and 1e300 because such a position does not fit an
  // integer.
  const Case cases[] = {
      {"no smoothing", {1, 2, 3, 4, 5}, 0, 1, 0, "Smooth factor out of range."},
      {"smoothing above 1e6", {1, 2, 3, 4, 5}, 0, 1, 1.01e6, "Smooth factor out of range."},
      {"smoothing NaN", {1, 2, 3, 4, 5}, 0, 1, std::nan(""), "Smooth factor out of range."},
      {"one value", {1}, 0, 1, 1, "Not enough positions for maximum detection."},
      {"three grid positions", {1, 2, 3}, 0, 1, 1, "Not enough positions for maximum detection."},
      {"falling drive positions", {1, 2, 3, 4, 5}, 10, -1, 1, "Not enough positions for maximum detection."},
      {"positions beyond any drive", {1, 2, 3, 4, 5}, 0, 1e300, 1, "Not enough positions for maximum detection."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDynArray<double> curve;
    // The old curve value and the position 77 make it visible that a refusal clears both outputs
    // instead of leaving them untouched.
    curve.Add(1.0);
    int position = 77;
    EXPECT_EQ(DetectPinholeMaximum(ToArray(c.values), c.start, c.step, c.lambda, curve, position), kPinholeMaximumError);
    EXPECT_EQ(curve.GetSize(), 0);
    EXPECT_EQ(position, 0);
    // Taking the texts inside the loop also empties the list for the next case, so exactly one box
    // per refusal can be checked.
    const auto texts = yrel::fcs::testing::TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(c.message), std::string::npos) << texts[0];
  }
}

}  // namespace
