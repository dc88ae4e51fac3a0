#pragma once
// CQuaternion: rotation arithmetic for the smooth turn between the key
// frames of a render series: w (scalar part), x, y, z. A rotation is a unit
// quaternion; no operation normalises. Every operation reads all of its
// inputs before it stores, so the target may be an operand.
// A plain value; any thread on its own copy.
#include "dataserver/render3d/core/Matrix4.h"

class CQuaternion {
 public:
  CQuaternion() = default;
  CQuaternion(double w, double x, double y, double z) : w(w), x(x), y(y), z(z) {}

  // The rotation of M's upper 3x3 part (M must be a pure rotation).
  void FromMatrix(const CMatrix4& m);
  // m := identity with this rotation in its upper 3x3 part.
  void ToMatrix(CMatrix4& m) const;
  void Add(const CQuaternion& a, const CQuaternion& b);
  // this := q x this (Hamilton product).
  void PreMultiply(const CQuaternion& q);
  void Scale(double s);
  double Dot(const CQuaternion& q) const;
  void SetConjugate(const CQuaternion& q);
  // exp of the pure quaternion (0, q's vector part).
  void SetExp(const CQuaternion& q);
  // log of the unit quaternion q: a pure quaternion.
  void SetLog(const CQuaternion& q);
  // From a (t = 0) to b (t = 1); the caller picks the hemisphere.
  void SetSlerp(double t, const CQuaternion& a, const CQuaternion& b);
  void SetSquad(double t, const CQuaternion& q0, const CQuaternion& a0, const CQuaternion& a1, const CQuaternion& q1);

  double w = 1, x = 0, y = 0, z = 0;
};
