/*
 * Checks a 4 x 4 matrix that acts on column vectors, with the translation in the last column and
 * the projective part in the last row. The matrix keeps track of whether it is affine, and that
 * decides if a transformed point is divided by w. Most tests build a matrix by hand or through its
 * operations and compare it element by element with a worked result. Rotation and Euler angle
 * tests run over tables of cases.
 */
#include "dataserver/render3d/core/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEps = 1e-12;

// Values come row by row: value 6 goes to row 1, column 2. The matrix starts as the identity, so
// elements not listed keep their identity values.
CMatrix4 FromRows(std::initializer_list<double> values) {
  CMatrix4 m;
  int i = 0;
  for (double v : values) {
    m.SetElement(i / 4, i % 4, v);
    ++i;
  }
  return m;
}

// The tolerance absorbs rounding; callers pass 0 where the matrix must be exactly unchanged.
void ExpectMatrix(const CMatrix4& actual, const CMatrix4& expected, double eps = kEps) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.GetElement(r, c), expected.GetElement(r, c), eps) << "element " << r << "," << c;
}

void ExpectPoint(const CVector3d& p, double x, double y, double z, double eps = kEps) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
  EXPECT_NEAR(p.z, z, eps);
}

TEST(Matrix4, ElementsOutsideTheMatrixReadAsZeroAndAreNeverWritten) {
  CMatrix4 m;
  // Column 4 would be the first element of the next row in a flat array, so a missing bounds check
  // would change the matrix.
  m.SetElement(0, 4, 7.0);
  m.SetElement(-1, 0, 7.0);
  ExpectMatrix(m, CMatrix4());
  EXPECT_EQ(m.GetElement(4, 0), 0.0);
  EXPECT_EQ(m.GetElement(0, -1), 0.0);
  EXPECT_EQ(m.GetElement(3, 3), 1.0);
  EXPECT_TRUE(m.IsAffine());
}

TEST(Matrix4, TheProjectiveRowDecidesTheDivisionByW) {
  CMatrix4 m;
  m.SetElement(3, 3, 2.0);
  EXPECT_FALSE(m.IsAffine());
  // The origin maps to x = 4 and w = 2, hence 4 / 2 = 2. Once element (3, 3) is 1 again the
  // division no longer applies and x is 4.
  m.SetElement(0, 3, 4.0);
  EXPECT_DOUBLE_EQ(m.TransformX(0, 0, 0), 2.0) << "4 / w = 2";
  m.SetElement(3, 3, 1.0);
  EXPECT_TRUE(m.IsAffine());
  EXPECT_DOUBLE_EQ(m.TransformX(0, 0, 0), 4.0);

  CMatrix4 flat;
  flat.SetElement(3, 3, 0.0);
  CVector3d p{1, 2, 3};
  // The point is both input and output. With w = 0 every coordinate becomes 1e50 instead of a
  // division by zero.
  flat.TransformPoint(p, p);
  ExpectPoint(p, 1e50, 1e50, 1e50, 0);
  EXPECT_EQ(flat.TransformY(5, 5, 5), 1e50);
  CMatrix4 tiny;
  tiny.SetElement(3, 3, 1e-51);
  EXPECT_EQ(tiny.TransformZ(1, 1, 1), 1e50) << "w within 1e-50 counts as 0";
  // Just above the limit the division is done: 1 / 1e-49 = 1e49. The wide tolerance is needed
  // because neighbouring doubles near 1e49 are about 1e33 apart.
  tiny.SetElement(3, 3, 1e-49);
  EXPECT_NEAR(tiny.TransformZ(0, 0, 1), 1e49, 1e35);
}

// One rotation and a point before and after it. The axis need not have unit length, and an axis of
// zero or nearly zero length leaves the point where it is.
struct RotationCase {
  const char* name;
  double degrees, ax, ay, az;
  CVector3d in, out;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

// A quarter turn about z takes the x axis to y; 120 degrees about the diagonal passes each axis on
// to the next, x to y.
TEST_P(RotationTest, TurnsCounterClockwiseLookingDownTheAxis) {
  const RotationCase& c = GetParam();
  CMatrix4 m;
  m.SetRotationDegrees(c.degrees, c.ax, c.ay, c.az);
  CVector3d p;
  m.TransformPoint(p, c.in);
  ExpectPoint(p, c.out.x, c.out.y, c.out.z);
  CMatrix4 radians;
  // The same turn in radians has to give the same matrix as in degrees.
  radians.SetRotation(c.degrees * M_PI / 180, c.ax, c.ay, c.az);
  ExpectMatrix(radians, m);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, RotationTest,
    ::testing::Values(RotationCase{"QuarterAboutZ", 90, 0, 0, 1, {1, 0, 0}, {0, 1, 0}},
                      RotationCase{"QuarterAboutLongZ", 90, 0, 0, 5, {1, 0, 0}, {0, 1, 0}},
                      RotationCase{"QuarterAboutX", 90, 1, 0, 0, {0, 1, 0}, {0, 0, 1}},
                      RotationCase{"QuarterAboutY", 90, 0, 1, 0, {0, 0, 1}, {1, 0, 0}},
                      RotationCase{"ThirdAboutDiagonal", 120, 1, 1, 1, {1, 0, 0}, {0, 1, 0}},
                      RotationCase{"NoAxis", 90, 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
                      RotationCase{"AxisBelowTheLimit", 90, 1e-51, 0, 0, {1, 2, 3}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Matrix4, ScalingTranslationAndTheirOrder) {
  CMatrix4 m;
  m.SetScaling(2, 3, 4);
  EXPECT_TRUE(m.IsAffine());
  m.Translate(1, 1, 1);  // M x T: the translation is scaled
  EXPECT_DOUBLE_EQ(m.GetElement(0, 3), 2);
  EXPECT_DOUBLE_EQ(m.GetElement(1, 3), 3);
  EXPECT_DOUBLE_EQ(m.GetElement(2, 3), 4);
  // Added after all scaling, so z goes from 4 to 5, and the scale on the diagonal stays 4.
  m.AddTranslation(1, 1, 1);  // the column alone
  EXPECT_DOUBLE_EQ(m.GetElement(2, 3), 5);
  EXPECT_DOUBLE_EQ(m.GetElement(2, 2), 4);

  CMatrix4 rows = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1});
  CMatrix4 columns = rows;
  // Scaling rows includes the translation (4 becomes 8), as if the scale were applied after the
  // matrix. Scaling columns leaves the last column alone, as if it came before.
  rows.ScaleRows(2, 3, 4);
  ExpectMatrix(rows, FromRows({2, 4, 6, 8, 15, 18, 21, 24, 36, 40, 44, 48, 0, 0, 0, 1}));
  columns.ScaleColumns(2, 3, 4);
  ExpectMatrix(columns, FromRows({2, 6, 12, 4, 10, 18, 28, 8, 18, 30, 44, 12, 0, 0, 0, 1}));
}

TEST(Matrix4, ProductsMayNameTheTargetAsAnOperand) {
  // The two products differ, so a swapped operand order is noticed: ab has 1 * 1 + 2 * 3 = 7 at
  // (0, 0), while ba has its 7 at (1, 1).
  const CMatrix4 a = FromRows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const CMatrix4 b = FromRows({1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const CMatrix4 ab = FromRows({7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const CMatrix4 ba = FromRows({1, 2, 0, 0, 3, 7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  CMatrix4 target;
  CMatrix4::Multiply(target, a, b);
  ExpectMatrix(target, ab);

  CMatrix4 square = a;
  // The target is also both operands. Writing results straight into it would feed new elements
  // into the remaining sums.
  CMatrix4::Multiply(square, square, square);
  ExpectMatrix(square, FromRows({1, 4, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  CMatrix4 right = b;
  CMatrix4::Multiply(right, a, right);
  ExpectMatrix(right, ab);
  CMatrix4 left = a;
  CMatrix4::Multiply(left, left, b);
  ExpectMatrix(left, ab);

  CMatrix4 post = a, pre = a;
  post.MultiplyBy(b);
  pre.PreMultiplyBy(b);
  ExpectMatrix(post, ab);
  ExpectMatrix(pre, ba);

  CMatrix4 projective = a;
  // The last row 0, 0, 1, 1 makes w depend on z, so the product of an affine matrix with this one
  // is no longer affine.
  CMatrix4 w = FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1});
  projective.MultiplyBy(w);
  EXPECT_FALSE(projective.IsAffine()) << "a product recomputes the flag";
}

TEST(Matrix4, InversesUndoAndSingularMatricesStayAsTheyWere) {
  CMatrix4 m;
  // Rotation, uneven scale and translation together, so that the inverse cannot be a mere
  // transpose.
  m.SetRotationDegrees(37, 1, 2, 3);
  m.ScaleColumns(2, 0.5, 3);
  m.AddTranslation(4, -5, 6);
  CMatrix4 inverse;
  ASSERT_TRUE(inverse.SetInverseOf(m));
  CMatrix4 product;
  CMatrix4::Multiply(product, m, inverse);
  ExpectMatrix(product, CMatrix4(), 1e-12);

  // A zero first pivot needs the row exchange.
  CMatrix4 swap = FromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // Exchanging two axes is its own inverse, so the untouched copy is the expected result.
  CMatrix4 copy = swap;
  ASSERT_TRUE(swap.MakeInverse());
  ExpectMatrix(swap, copy);

  const CMatrix4 zeroRow = FromRows({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1});
  CMatrix4 target;
  target.SetScaling(9, 9, 9);
  // A recognisable earlier content shows that a failed inversion writes nothing to the target.
  const CMatrix4 before = target;
  EXPECT_FALSE(target.SetInverseOf(zeroRow));
  ExpectMatrix(target, before);
  // A pivot of 1e-51 counts as zero, though the matrix could be inverted on paper.
  CMatrix4 tinyPivot = FromRows({1e-51, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const CMatrix4 kept = tinyPivot;
  EXPECT_FALSE(tinyPivot.MakeInverse());
  ExpectMatrix(tinyPivot, kept, 0);
  // The second row is twice the first; elimination leaves 4 - 2 * 2 = 0 as the pivot. No row is
  // zero at the start, so this shows only during the elimination.
  CMatrix4 dependent = FromRows({1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  EXPECT_FALSE(dependent.MakeInverse());
}

struct EulerCase {
  double ax, ay, az;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, AnglesComeBackAndIgnoreTheTranslation) {
  const EulerCase& c = GetParam();
  CMatrix4 m;
  m.SetEulerAngles(c.ax, c.ay, c.az);
  CMatrix4 composed;
  // Fixes the order behind the angles: z, then y, then x, each added to the matrix so far. Another
  // order would give a different matrix for the same three angles.
  composed.RotateDegrees(c.az, 0, 0, 1);
  composed.RotateDegrees(c.ay, 0, 1, 0);
  composed.RotateDegrees(c.ax, 1, 0, 0);
  ExpectMatrix(m, composed);
  // The angles are read from the rotation part, so an added translation must not shift them.
  m.AddTranslation(10, -20, 30);
  double ax = 0, ay = 0, az = 0;
  m.GetEulerAngles(ax, ay, az);
  EXPECT_NEAR(ax, c.ax, 1e-9);
  EXPECT_NEAR(ay, c.ay, 1e-9);
  EXPECT_NEAR(az, c.az, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{10, 20, 30}, EulerCase{0, 0, 0}, EulerCase{-45, 60, 170},
                                           EulerCase{90, -30, -120}, EulerCase{179, 1, -179}));

}  // namespace
