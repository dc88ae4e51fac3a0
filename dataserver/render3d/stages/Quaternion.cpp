/*
 * Converts rotations between matrices and quaternions and interpolates between them. The spherical
 * interpolation is a weighted sum of its two inputs, and the four-point curve is made of three
 * such interpolations. Nothing here restores unit length, so callers must pass unit quaternions
 * where a rotation is meant. Results are built from copies or temporaries, so that the target can
 * also be an input.
 */
#include "dataserver/render3d/stages/Quaternion.h"

#include <cmath>

namespace {
// Below this sine the quotient of sine and angle is not formed; for an angle of 0.001 it differs
// from 1 by less than 0.0000002.
constexpr double kSmallAngle = 0.001;
}

void CQuaternion::FromMatrix(const CMatrix4& m) {
  auto e = [&m](int r, int c) { return m.GetElement(r, c); };
  // For a pure rotation the trace is 4 * w * w - 1, so a positive one means that w is above 0.5
  // and a good divisor.
  const double t = e(0, 0) + e(1, 1) + e(2, 2);
  if (t > 0) {
    w = std::sqrt(t + 1) / 2;
    x = (e(2, 1) - e(1, 2)) / (4 * w);
    y = (e(0, 2) - e(2, 0)) / (4 * w);
    z = (e(1, 0) - e(0, 1)) / (4 * w);
  } else if (e(2, 2) > e(1, 1) && e(2, 2) > e(0, 0)) {
    // Here z is the largest vector component and s is twice its size, at least 1. A half turn
    // about z has the diagonal -1, -1, 1, so s = 2, z = 1 and w = 0.
    const double s = std::sqrt(1 + e(2, 2) - e(0, 0) - e(1, 1));
    w = (e(1, 0) - e(0, 1)) / (2 * s);
    x = (e(2, 0) + e(0, 2)) / (2 * s);
    y = (e(2, 1) + e(1, 2)) / (2 * s);
    z = s / 2;
  } else if (e(1, 1) > e(2, 2) && e(1, 1) > e(0, 0)) {
    const double s = std::sqrt(1 + e(1, 1) - e(2, 2) - e(0, 0));
    w = (e(0, 2) - e(2, 0)) / (2 * s);
    x = (e(1, 0) + e(0, 1)) / (2 * s);
    y = s / 2;
    z = (e(2, 1) + e(1, 2)) / (2 * s);
  } else {
    const double s = std::sqrt(1 + e(0, 0) - e(1, 1) - e(2, 2));
    w = (e(2, 1) - e(1, 2)) / (2 * s);
    x = s / 2;
    y = (e(1, 0) + e(0, 1)) / (2 * s);
    z = (e(2, 0) + e(0, 2)) / (2 * s);
  }
}

void CQuaternion::ToMatrix(CMatrix4& m) const {
  // Sets the fourth row and column, which the nine elements below do not touch.
  m.SetIdentity();
  m.SetElement(0, 0, 1 - 2 * (y * y + z * z));
  m.SetElement(0, 1, 2 * (x * y - w * z));
  m.SetElement(0, 2, 2 * (w * y + x * z));
  m.SetElement(1, 0, 2 * (w * z + x * y));
  m.SetElement(1, 1, 1 - 2 * (x * x + z * z));
  m.SetElement(1, 2, 2 * (y * z - w * x));
  m.SetElement(2, 0, 2 * (x * z - w * y));
  m.SetElement(2, 1, 2 * (w * x + y * z));
  m.SetElement(2, 2, 1 - 2 * (x * x + y * y));
}

void CQuaternion::Add(const CQuaternion& a, const CQuaternion& b) {
  *this = CQuaternion(a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z);
}

void CQuaternion::PreMultiply(const CQuaternion& q) {
  // Both operands are copied because the components are overwritten one by one, and q may be this
  // object.
  const CQuaternion p = q, r = *this;
  w = p.w * r.w - p.x * r.x - p.y * r.y - p.z * r.z;
  x = p.w * r.x + p.x * r.w + p.y * r.z - p.z * r.y;
  y = p.w * r.y - p.x * r.z + p.y * r.w + p.z * r.x;
  z = p.w * r.z + p.x * r.y - p.y * r.x + p.z * r.w;
}

void CQuaternion::Scale(double s) { w *= s, x *= s, y *= s, z *= s; }

double CQuaternion::Dot(const CQuaternion& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }

void CQuaternion::SetConjugate(const CQuaternion& q) { *this = CQuaternion(q.w, -q.x, -q.y, -q.z); }

void CQuaternion::SetExp(const CQuaternion& q) {
  const double vx = q.x, vy = q.y, vz = q.z;
  const double theta = std::sqrt(vx * vx + vy * vy + vz * vz);
  const double sine = std::sin(theta);
  // A zero vector would give 0 / 0; it takes the factor 1 and yields the identity.
  const double factor = std::fabs(sine) >= kSmallAngle ? sine / theta : 1.0;
  *this = CQuaternion(std::cos(theta), vx * factor, vy * factor, vz * factor);
}

void CQuaternion::SetLog(const CQuaternion& q) {
  double factor = 1.0;
  // A w rounded past 1 would make acos return NaN, so it skips the angle altogether.
  if (std::fabs(q.w) < 1) {
    const double theta = std::acos(q.w);
    const double sine = std::sin(theta);
    if (std::fabs(sine) >= kSmallAngle) factor = theta / sine;
  }
  *this = CQuaternion(0, q.x * factor, q.y * factor, q.z * factor);
}

void CQuaternion::SetSlerp(double t, const CQuaternion& a, const CQuaternion& b) {
  // A dot product rounded past 1 gives NaN, which takes a as well.
  const double theta = std::acos(a.Dot(b));
  // Nearly equal inputs would divide by a sine close to zero. The negated comparison is what lets
  // NaN in here.
  if (!(std::fabs(theta) >= kSmallAngle)) {
    *this = a;
    return;
  }
  const double sine = std::sin(theta);
  CQuaternion from = a, to = b;
  // For a dot product of 0 and t = 0.5 both weights are sin(45 degrees) / 1 = 0.7071.
  from.Scale(std::sin((1 - t) * theta) / sine);
  to.Scale(std::sin(t * theta) / sine);
  Add(from, to);
}

void CQuaternion::SetSquad(double t, const CQuaternion& q0, const CQuaternion& a0, const CQuaternion& a1,
                           const CQuaternion& q1) {
  CQuaternion outer, inner;
  outer.SetSlerp(t, q0, q1);
  inner.SetSlerp(t, a0, a1);
  // The inner curve's weight is 0 at both ends and 0.5 in the middle, so the path starts at q0 and
  // bends towards a0 and a1 between the ends.
  SetSlerp(2 * t * (1 - t), outer, inner);
}
