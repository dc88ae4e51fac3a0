/*
 * Checks quaternion arithmetic against values worked out by hand and against the rotation matrices
 * of CMatrix4. Conversions and products are judged by the matrix they lead to, the other
 * operations by their four components, w first.
 */
#include "dataserver/render3d/stages/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEps = 1e-12;

// Sensitive to sign: q and -q are the same rotation but do not both pass here.
void ExpectQuaternion(const CQuaternion& q, double w, double x, double y, double z, double eps = kEps) {
  EXPECT_NEAR(q.w, w, eps);
  EXPECT_NEAR(q.x, x, eps);
  EXPECT_NEAR(q.y, y, eps);
  EXPECT_NEAR(q.z, z, eps);
}

// Comparing matrices accepts either sign of a quaternion, and also covers the fourth row and
// column.
void ExpectSameRotation(const CMatrix4& a, const CMatrix4& b, double eps = 1e-9) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.GetElement(r, c), b.GetElement(r, c), eps) << r << "," << c;
}

TEST(Quaternion, IdentityAndHalfTurnAboutZ) {
  // Starts from values that are all wrong, so the check shows that FromMatrix writes all four
  // components.
  CQuaternion q(0.3, 0.3, 0.3, 0.3);
  q.FromMatrix(CMatrix4());
  ExpectQuaternion(q, 1, 0, 0, 0);
  CMatrix4 halfTurn;
  halfTurn.SetRotationDegrees(180, 0, 0, 1);
  q.FromMatrix(halfTurn);
  ExpectQuaternion(q, 0, 0, 0, 1, 1e-9);
  CMatrix4 m;
  // A leftover translation must be overwritten by ToMatrix; the tolerance of 0 then asks for the
  // exact identity.
  m.SetElement(0, 3, 5);
  CQuaternion().ToMatrix(m);
  ExpectSameRotation(m, CMatrix4(), 0);
}

// Every branch of FromMatrix (trace positive, z, y, x largest) round-trips
// through ToMatrix, up to the sign of the quaternion.
TEST(Quaternion, MatrixRoundTripsThroughEveryBranch) {
  struct Case {
    double degrees, x, y, z;
  } cases[] = {{30, 1, 2, 3}, {179, 0.1, 0.2, 1}, {179, 0.1, 1, 0.2}, {179, 1, 0.1, 0.2}, {180, 1, 0, 0}, {0, 1, 0, 0}};
  for (const Case& c : cases) {
    CMatrix4 rotation, back;
    rotation.SetRotationDegrees(c.degrees, c.x, c.y, c.z);
    CQuaternion q;
    q.FromMatrix(rotation);
    EXPECT_NEAR(q.Dot(q), 1.0, 1e-9) << c.degrees;
    q.ToMatrix(back);
    ExpectSameRotation(back, rotation);
  }
}

TEST(Quaternion, HamiltonProductComposesRotationsAndMayTargetItsOperand) {
  CMatrix4 a, b, ab;
  a.SetRotationDegrees(40, 0, 0, 1);
  b.SetRotationDegrees(25, 1, 0, 0);
  CMatrix4::Multiply(ab, a, b);
  CQuaternion qa, qb, product, back;
  qa.FromMatrix(a);
  qb.FromMatrix(b);
  product = qb;
  product.PreMultiply(qa);  // qa x qb
  CMatrix4 m;
  product.ToMatrix(m);
  ExpectSameRotation(m, ab);
  CQuaternion self = qa;
  // Operand and target are one object, so no component may be overwritten before its last use. The
  // result is 80 degrees about z.
  self.PreMultiply(self);
  CMatrix4 twice, a2;
  self.ToMatrix(twice);
  CMatrix4::Multiply(a2, a, a);
  ExpectSameRotation(twice, a2);
}

TEST(Quaternion, SmallOperations) {
  CQuaternion a(1, 2, 3, 4), b(0.5, -1, 0, 2), c;
  c.Add(a, b);
  ExpectQuaternion(c, 1.5, 1, 3, 6);
  c.Scale(2);
  ExpectQuaternion(c, 3, 2, 6, 12);
  EXPECT_DOUBLE_EQ(a.Dot(b), 0.5 - 2 + 0 + 8);
  c.SetConjugate(a);
  ExpectQuaternion(c, 1, -2, -3, -4);
}

TEST(Quaternion, ExpAndLogAreInverseAndSafeAtZero) {
  CQuaternion q;
  // The identity has a vector part of length 0, which cannot be normalised; the logarithm must
  // still be zero, not NaN.
  q.SetLog(CQuaternion(1, 0, 0, 0));
  ExpectQuaternion(q, 0, 0, 0, 0);
  q.SetExp(CQuaternion(0, 0, 0, 0));
  ExpectQuaternion(q, 1, 0, 0, 0);
  const double half = 0.6;  // half angle
  // The logarithm of (cos h, sin h x axis) is (0, h x axis), here 0.6 along y.
  CQuaternion unit(std::cos(half), 0, std::sin(half), 0), log, back;
  log.SetLog(unit);
  ExpectQuaternion(log, 0, 0, half, 0);
  back.SetExp(log);
  ExpectQuaternion(back, unit.w, unit.x, unit.y, unit.z);
  // Tiny angles keep the vector part as it is.
  q.SetExp(CQuaternion(0, 1e-5, 0, 0));
  ExpectQuaternion(q, std::cos(1e-5), 1e-5, 0, 0);
}

TEST(Quaternion, SlerpAndSquadMeetTheirEnds) {
  CQuaternion a(1, 0, 0, 0), b(std::cos(0.5), 0, 0, std::sin(0.5)), q;
  q.SetSlerp(0, a, b);
  ExpectQuaternion(q, 1, 0, 0, 0);
  q.SetSlerp(1, a, b);
  ExpectQuaternion(q, b.w, b.x, b.y, b.z);
  q.SetSlerp(0.5, a, b);
  ExpectQuaternion(q, std::cos(0.25), 0, 0, std::sin(0.25));
  // Equal ends have an angle of 0 between them, whose sine cannot serve as a divisor.
  q.SetSlerp(0.7, b, b);
  ExpectQuaternion(q, b.w, b.x, b.y, b.z);
  EXPECT_FALSE(std::isnan(q.w));
  // The inner control quaternions bend the curve only between its ends; at 0 and 1 they must have
  // no effect.
  CQuaternion s0(std::cos(0.1), std::sin(0.1), 0, 0), s1(std::cos(0.2), 0, std::sin(0.2), 0);
  q.SetSquad(0, a, s0, s1, b);
  ExpectQuaternion(q, 1, 0, 0, 0);
  q.SetSquad(1, a, s0, s1, b);
  ExpectQuaternion(q, b.w, b.x, b.y, b.z);
}

}  // namespace
