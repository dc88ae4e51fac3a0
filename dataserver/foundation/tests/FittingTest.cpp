/*
 * Checks the matrix, curve-fitting and spline routines against answers known in advance. The
 * matrix tests invert or solve small systems and then multiply back; the fit tests sample a curve
 * from true parameters, start elsewhere and iterate until those parameters return. The spline
 * tests use curves whose coefficients follow from calculus. Make and Vector build the inputs, and
 * CurveFit feeds samples to the fitter through its GetPoint override. The error record is shared
 * outside the matrices, so the test that fills it also clears it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/LevenbergMarquardtFit.h"
#include "dataserver/foundation/Matrix.h"
#include "dataserver/foundation/Splines.h"

namespace {

// The column count comes from the first row, so rows must not be empty and its rows must be
// equally long. MatrixSetAt's result is dropped here: an element outside the size would be lost
// without a failure.
void Make(CMatrix& m, std::vector<std::vector<double>> rows) {
  EXPECT_TRUE(m.SetSize(static_cast<int>(rows.size()), static_cast<int>(rows[0].size())));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) MatrixSetAt(m, static_cast<int>(r), static_cast<int>(c), rows[r][c]);
}

// A vector that lives to the end of the test (vectors do not copy).
CVector& Vector(std::vector<double> values) {
  // Growing this list moves the owning pointers, not the CVector objects, so references handed out
  // earlier stay valid.
  static std::vector<std::unique_ptr<CVector>> kept;
  kept.push_back(std::make_unique<CVector>());
  for (double x : values) kept.back()->Add(x);
  return *kept.back();
}

// Samples of a known curve; the fit's residual is model - sample.
class CurveFit : public CLevenbergMarquardtFit {
 public:
  using Model = double (*)(double x, const CVector& p, double* derivatives);
  // Points lie 0.25 apart from x = 0; 40 of them reach x = 9.75. The model writes derivatives on
  // every call, so it needs a buffer with one slot per parameter even where they are not used.
  CurveFit(Model model, const CVector& truth, int points) : m_model(model) {
    for (int i = 0; i < points; ++i) {
      double x = 0.25 * i;
      std::vector<double> unused(static_cast<size_t>(truth.GetSize()));
      m_x.push_back(x);
      m_y.push_back(model(x, truth, unused.data()));
    }
  }
  // An index past the last sample is reported through valid, not through the result, which stays
  // S_OK; residual and derivatives are then left unwritten.
  HRESULT GetPoint(BOOL* valid, double* residual, double* derivatives, int index, const CVector& p) override {
    *valid = index < static_cast<int>(m_x.size());
    // The residual is sample minus model, while the derivatives are those of the model itself.
    // Changing the sign of one without the other would turn the steps away from the minimum.
    if (*valid) *residual = m_y[static_cast<size_t>(index)] - m_model(m_x[static_cast<size_t>(index)], p, derivatives);
    return S_OK;
  }

 private:
  Model m_model;
  std::vector<double> m_x, m_y;
};

double Line(double x, const CVector& p, double* d) {
  d[0] = 1;
  d[1] = x;
  return p.GetAt(0) + p.GetAt(1) * x;
}

// Uses three parameters but fills only d[0] and d[1]; DecayWithOffset adds the third. p[1] is a
// divisor and must not be zero. Its derivative follows from the chain rule: -x / p1 changes by x /
// p1^2.
double Decay(double x, const CVector& p, double* d) {
  double e = std::exp(-x / p.GetAt(1));
  d[0] = e;
  d[1] = p.GetAt(0) * e * x / (p.GetAt(1) * p.GetAt(1));
  return p.GetAt(0) * e + p.GetAt(2);
}

double DecayWithOffset(double x, const CVector& p, double* d) {
  double value = Decay(x, p, d);
  // The offset is simply added, so its derivative is 1 at every x.
  d[2] = 1;
  return value;
}

}  // namespace

TEST(Matrix, InverseOfKnownMatrices) {
  CMatrix diagonal;
  Make(diagonal, {{2, 0}, {0, 4}});
  ASSERT_EQ(MatrixInverse(diagonal), S_OK);
  EXPECT_DOUBLE_EQ(MatrixGetAt(diagonal, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(MatrixGetAt(diagonal, 1, 1), 0.25);
  EXPECT_DOUBLE_EQ(MatrixGetAt(diagonal, 0, 1), 0);
  CMatrix general;
  Make(general, {{0, 2, 1}, {1, 1, 0}, {3, 0, 5}});  // needs row and column exchanges
  CMatrix original;
  // MatrixInverse overwrites its argument, so the product check needs a second copy of the input.
  Make(original, {{0, 2, 1}, {1, 1, 0}, {3, 0, 5}});
  ASSERT_EQ(MatrixInverse(general), S_OK);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += MatrixGetAt(original, r, k) * MatrixGetAt(general, k, c);
      EXPECT_NEAR(sum, r == c ? 1 : 0, 1e-12) << r << "," << c;
    }
}

TEST(Matrix, SingularAndMisshapenMatricesAreRecorded) {
  CMatrix singular;
  // The second row is twice the first: 1 * 4 - 2 * 2 = 0.
  Make(singular, {{1, 2}, {2, 4}});
  EXPECT_EQ(MatrixInverse(singular), kErrSingularMatrix);
  CMatrix tiny;
  // Not zero, yet refused: a pivot this small counts as singular too.
  Make(tiny, {{1e-301}});
  EXPECT_EQ(MatrixInverse(tiny), kErrSingularMatrix);
  EXPECT_EQ(GetRecordedError(), kErrSingularMatrix);
  CMatrix wide;
  Make(wide, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(MatrixInverse(wide), E_INVALIDARG);
  CVector result;
  // A 2 x 3 matrix needs a vector of three elements; this one has two.
  EXPECT_EQ(MultiplyMatrixVector(result, wide, Vector({1, 2})), E_INVALIDARG);
  EXPECT_EQ(AddVectors(result, Vector({1}), Vector({1, 2})), E_INVALIDARG);
  // The recorded error outlives the matrices, so it is cleared to keep it out of later tests.
  ClearRecordedError();
}

TEST(Matrix, AccessOutsideGivesTheFillAndChangesNothing) {
  CMatrix m(-7.5);
  ASSERT_TRUE(m.SetSize(2, 2));
  EXPECT_DOUBLE_EQ(MatrixGetAt(m, 1, 1), -7.5);  // new elements hold the fill value
  // Reading outside returns the fill value, so the result alone cannot tell a bad index from an
  // untouched element.
  EXPECT_DOUBLE_EQ(MatrixGetAt(m, -1, 0), -7.5);
  EXPECT_FALSE(MatrixSetAt(m, 5, 5, 1.0));
  EXPECT_FALSE(MatrixSetAt(m, 0, 2, 1.0));
  EXPECT_TRUE(MatrixSetAt(m, 1, 0, 3.0));
  EXPECT_DOUBLE_EQ(MatrixGetAt(m, 1, 0), 3.0);
}

TEST(Matrix, SolveLeavesTheMatrixAndMultipliesBack) {
  CMatrix m;
  Make(m, {{4, 1}, {2, 3}});
  CVector x;
  // 4 * 1.4 + 3.4 = 9 and 2 * 1.4 + 3 * 3.4 = 13.
  ASSERT_EQ(SolveLinearSystem(x, m, Vector({9, 13})), S_OK);
  EXPECT_NEAR(x.GetAt(0), 1.4, 1e-12);
  EXPECT_NEAR(x.GetAt(1), 3.4, 1e-12);
  EXPECT_DOUBLE_EQ(MatrixGetAt(m, 0, 0), 4);
  CVector back, sum;
  ASSERT_EQ(MultiplyMatrixVector(back, m, x), S_OK);
  EXPECT_NEAR(back.GetAt(1), 13, 1e-12);
  ASSERT_EQ(AddVectors(sum, back, Vector({1, 1})), S_OK);
  EXPECT_NEAR(sum.GetAt(0), 10, 1e-12);
  CMatrix empty;
  // back still holds two elements from above; an empty matrix succeeds and must empty it, whatever
  // the size of x.
  EXPECT_EQ(MultiplyMatrixVector(back, empty, x), S_OK);
  EXPECT_EQ(back.GetSize(), 0);
}

// truth and start must each hold as many values as the model reads: two for Line, three for
// DecayWithOffset.
struct FitCase {
  const char* name;
  CurveFit::Model model;
  std::vector<double> truth;
  std::vector<double> start;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, RecoversTheParametersOfAKnownCurve) {
  const FitCase& c = GetParam();
  CVector& truth = Vector(c.truth);
  CurveFit fit(c.model, truth, 40);
  CVector& p = Vector(c.start);
  BOOL improved = FALSE;
  ASSERT_EQ(fit.Iterate(p, &improved), S_OK);
  EXPECT_TRUE(improved) << "the first step always accepts";
  EXPECT_DOUBLE_EQ(fit.GetLambda(), 0.0001);
  // The samples carry no noise, so chi-square can fall almost to zero; the count of 200 only
  // bounds a fit that does not get there.
  for (int i = 0; i < 200 && fit.GetChiSquare() > 1e-20; ++i) ASSERT_EQ(fit.Iterate(p, &improved), S_OK);
  for (int i = 0; i < truth.GetSize(); ++i) EXPECT_NEAR(p.GetAt(i), truth.GetAt(i), 1e-6) << "parameter " << i;
}

// The decay starts at 0.8 for its second parameter because the model divides by it; Line is linear
// and can start from zeros.
INSTANTIATE_TEST_SUITE_P(Curves, FitTest,
                         ::testing::Values(FitCase{"Line", Line, {1, 2}, {0, 0}},
                                           FitCase{"Decay", DecayWithOffset, {5, 1.5, 0.3}, {3, 0.8, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevenbergMarquardt, BaseHasNoPoints) {
  CLevenbergMarquardtFit fit;
  CMatrix alpha;
  CVector beta;
  // Starts at -1 so that the 0 below shows Accumulate wrote it.
  double chi = -1;
  ASSERT_EQ(fit.Accumulate(&chi, alpha, beta, Vector({1, 2})), S_OK);
  EXPECT_DOUBLE_EQ(chi, 0);
  EXPECT_EQ(alpha.GetRows(), 2);
}

TEST(Splines, BezierPassesThroughThePointsSmoothly) {
  CDoublePoint in[3] = {{0, 0}, {1, 2}, {3, 1}};
  // n points give 3 * (n - 1) + 1 outputs, here 7: the points at 0, 3 and 6, with two control
  // points between neighbours.
  CDoublePoint out[7];
  ASSERT_TRUE(CalcBezierControlPoints(out, in, 3));
  for (int i : {0, 1, 2}) {
    EXPECT_DOUBLE_EQ(out[3 * i].x, in[i].x);
    EXPECT_DOUBLE_EQ(out[3 * i].y, in[i].y);
  }
  // At the inner point the two control points lie on one line, equally far.
  EXPECT_NEAR(out[3].x - out[2].x, out[4].x - out[3].x, 1e-12);
  EXPECT_NEAR(out[3].y - out[2].y, out[4].y - out[3].y, 1e-12);
}

TEST(Splines, NotAKnotSplineReproducesACubic) {
  // y = x^3 - 2x + 1 at uneven places: b = y', c = y''/2, d = 1.
  const double xs[] = {-1.0, -0.2, 0.5, 1.1, 2.0, 2.3};
  const int n = 6;
  CDoublePoint p[n];
  for (int i = 0; i < n; ++i) p[i] = {xs[i], xs[i] * xs[i] * xs[i] - 2 * xs[i] + 1};
  double** rows = AllocRowTable(3, n);
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(CalcSplineCoefficients(rows, p, n));
  // Six points bound five intervals, so b and d are checked for five; c is also defined at the
  // last point and is checked after the loop.
  for (int i = 0; i + 1 < n; ++i) {
    EXPECT_NEAR(rows[0][i], 3 * xs[i] * xs[i] - 2, 1e-9) << i;
    EXPECT_NEAR(rows[1][i], 3 * xs[i], 1e-9) << i;
    EXPECT_NEAR(rows[2][i], 1, 1e-9) << i;
  }
  EXPECT_NEAR(rows[1][n - 1], 3 * xs[n - 1], 1e-9);
  CDoublePoint parabola[3] = {{0, 0}, {1, 1}, {3, 9}};
  ASSERT_TRUE(CalcSplineCoefficients(rows, parabola, 3));
  EXPECT_NEAR(rows[1][0], 1, 1e-12);
  EXPECT_NEAR(rows[0][1], 2, 1e-12);  // slope 2x at x = 1
  // Two points share x = 0, which leaves an interval of zero width to divide by.
  CDoublePoint repeated[3] = {{0, 0}, {0, 1}, {1, 2}};
  EXPECT_FALSE(CalcSplineCoefficients(rows, repeated, 3));
  EXPECT_FALSE(CalcSplineCoefficients(rows, parabola, 2));
  FreeRowTable(rows);
}

TEST(Splines, TridiagonalSolverRefusesWhatItCannotSolve) {
  double** rows = AllocRowTable(3, 3);
  double rhs[3] = {1, 2, 3};
  EXPECT_EQ(SolveTridiagonal(1, rows, rhs, TRUE), 1);
  EXPECT_EQ(SolveTridiagonal(3, rows, rhs, TRUE), 5);  // all zero
  // Row 1 is the diagonal. With the other two rows zero, each unknown is its right side halved,
  // and the solution replaces rhs: 3 / 2 = 1.5. This also shows that the refused calls left rhs[2]
  // alone.
  rows[1][0] = rows[1][1] = rows[1][2] = 2;
  EXPECT_EQ(SolveTridiagonal(3, rows, rhs, TRUE), 0);
  EXPECT_DOUBLE_EQ(rhs[2], 1.5);
  FreeRowTable(rows);
}
