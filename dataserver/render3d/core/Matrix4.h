#pragma once
// CMatrix4: the one transformation type of the 3D library: 16 doubles in
// row order (element (r, c) is the r*4+c-th); points are column vectors
// (x, y, z, 1) transformed as M x p, the translation is the last column and
// the bottom row the projective row. An affine flag (bottom row exactly
// 0, 0, 0, 1) lets transformations skip the division by w; every change of
// elements recomputes it.
//
// A plain value: it owns nothing, any thread may use its own copy; callers
// that share one copy it under their own lock. Angles are radians unless a
// member says degrees.

struct CVector3d {
  double x = 0, y = 0, z = 0;
};

class CMatrix4 {
 public:
  CMatrix4() { SetIdentity(); }

  void SetIdentity();
  void Assign(const CMatrix4& other);
  // Rows and columns outside 0..3 are ignored by the setter and read as 0.0.
  void SetElement(int row, int column, double value);
  double GetElement(int row, int column) const;
  const double* GetElements() const { return m_elements; }
  bool IsAffine() const { return m_affine; }

  void SetScaling(double sx, double sy, double sz);
  // About the axis (x, y, z); counter-clockwise looking down the axis towards
  // the origin. An axis shorter than 1e-50 gives the identity.
  void SetRotation(double angle, double x, double y, double z);
  void SetRotationDegrees(double degrees, double x, double y, double z);

  // M := M x T.
  void Translate(double dx, double dy, double dz);
  // Adds to the translation column only.
  void AddTranslation(double dx, double dy, double dz);
  // M := S x M (rows 0 to 2 scaled).
  void ScaleRows(double sx, double sy, double sz);
  // M := M x S (columns 0 to 2 scaled).
  void ScaleColumns(double sx, double sy, double sz);
  // M := M x R.
  void Rotate(double angle, double x, double y, double z);
  void RotateDegrees(double degrees, double x, double y, double z);

  // target := left x right; the target may be either operand.
  static void Multiply(CMatrix4& target, const CMatrix4& left, const CMatrix4& right);
  void MultiplyBy(const CMatrix4& other);
  void PreMultiplyBy(const CMatrix4& other);

  // False, leaving this matrix as it was, for a singular matrix (a pivot
  // below 1e-50).
  bool MakeInverse();
  bool SetInverseOf(const CMatrix4& other);

  // out := M x (in, 1), divided by w unless affine; a w within +-1e-50
  // gives 1e50 for every coordinate. In and out may be one object.
  void TransformPoint(CVector3d& out, const CVector3d& in) const;
  double TransformX(double x, double y, double z) const;
  double TransformY(double x, double y, double z) const;
  double TransformZ(double x, double y, double z) const;
  double TransformX(const CVector3d& p) const { return TransformX(p.x, p.y, p.z); }
  double TransformY(const CVector3d& p) const { return TransformY(p.x, p.y, p.z); }
  double TransformZ(const CVector3d& p) const { return TransformZ(p.x, p.y, p.z); }

  // M := Rz(az) x Ry(ay) x Rx(ax), degrees.
  void SetEulerAngles(double ax, double ay, double az);
  // The angles for which SetEulerAngles gives M's rotation part (degrees).
  void GetEulerAngles(double& ax, double& ay, double& az) const;

 private:
  double Transformed(int row, double x, double y, double z) const;
  void UpdateAffineFlag();

  double m_elements[16];
  bool m_affine = true;
};
