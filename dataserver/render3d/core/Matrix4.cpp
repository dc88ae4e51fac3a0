#include "dataserver/render3d/core/Matrix4.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kTiny = 1e-50;
constexpr double kHuge = 1e50;

double DegreesToRadians(double degrees) { return degrees * std::acos(0.0) * (1.0 / 90.0); }
double RadiansToDegrees(double radians) { return radians * 90.0 / std::acos(0.0); }

}  // namespace

void CMatrix4::SetIdentity() {
  for (int i = 0; i < 16; ++i) m_elements[i] = i % 5 == 0 ? 1.0 : 0.0;
  m_affine = true;
}

void CMatrix4::Assign(const CMatrix4& other) {
  for (int i = 0; i < 16; ++i) m_elements[i] = other.m_elements[i];
  UpdateAffineFlag();
}

void CMatrix4::UpdateAffineFlag() {
  m_affine = m_elements[12] == 0.0 && m_elements[13] == 0.0 && m_elements[14] == 0.0 && m_elements[15] == 1.0;
}

void CMatrix4::SetElement(int row, int column, double value) {
  if (row < 0 || row > 3 || column < 0 || column > 3) return;
  m_elements[row * 4 + column] = value;
  UpdateAffineFlag();
}

double CMatrix4::GetElement(int row, int column) const {
  if (row < 0 || row > 3 || column < 0 || column > 3) return 0.0;
  return m_elements[row * 4 + column];
}

void CMatrix4::SetScaling(double sx, double sy, double sz) {
  SetIdentity();
  m_elements[0] = sx;
  m_elements[5] = sy;
  m_elements[10] = sz;
  m_affine = true;
}

void CMatrix4::SetRotation(double angle, double x, double y, double z) {
  SetIdentity();
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length < kTiny) return;
  x /= length;
  y /= length;
  z /= length;
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  double* m = m_elements;
  m[0] = c + x * x * t, m[1] = x * y * t - z * s, m[2] = x * z * t + y * s;
  m[4] = x * y * t + z * s, m[5] = c + y * y * t, m[6] = y * z * t - x * s;
  m[8] = x * z * t - y * s, m[9] = y * z * t + x * s, m[10] = c + z * z * t;
  m_affine = true;
}

void CMatrix4::SetRotationDegrees(double degrees, double x, double y, double z) {
  SetRotation(DegreesToRadians(degrees), x, y, z);
}

void CMatrix4::Translate(double dx, double dy, double dz) {
  for (int r = 0; r < 4; ++r) {
    double* row = m_elements + r * 4;
    row[3] += row[0] * dx + row[1] * dy + row[2] * dz;
  }
  UpdateAffineFlag();
}

void CMatrix4::AddTranslation(double dx, double dy, double dz) {
  m_elements[3] += dx;
  m_elements[7] += dy;
  m_elements[11] += dz;
  UpdateAffineFlag();
}

void CMatrix4::ScaleRows(double sx, double sy, double sz) {
  const double factors[3] = {sx, sy, sz};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m_elements[r * 4 + c] *= factors[r];
  UpdateAffineFlag();
}

void CMatrix4::ScaleColumns(double sx, double sy, double sz) {
  const double factors[3] = {sx, sy, sz};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) m_elements[r * 4 + c] *= factors[c];
  UpdateAffineFlag();
}

void CMatrix4::Rotate(double angle, double x, double y, double z) {
  CMatrix4 rotation;
  rotation.SetRotation(angle, x, y, z);
  MultiplyBy(rotation);
}

void CMatrix4::RotateDegrees(double degrees, double x, double y, double z) {
  Rotate(DegreesToRadians(degrees), x, y, z);
}

void CMatrix4::Multiply(CMatrix4& target, const CMatrix4& left, const CMatrix4& right) {
  // Operands that are the target are read from copies.
  const CMatrix4 leftCopy = left, rightCopy = right;
  const double* a = leftCopy.m_elements;
  const double* b = rightCopy.m_elements;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
      target.m_elements[r * 4 + c] = sum;
    }
  target.UpdateAffineFlag();
}

void CMatrix4::MultiplyBy(const CMatrix4& other) { Multiply(*this, *this, other); }

void CMatrix4::PreMultiplyBy(const CMatrix4& other) { Multiply(*this, other, *this); }

bool CMatrix4::SetInverseOf(const CMatrix4& other) {
  // Gauss-Jordan on [M | I] with row exchange by the largest pivot.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? other.m_elements[r * 4 + c] : (c - 4 == r ? 1.0 : 0.0);
  for (int column = 0; column < 4; ++column) {
    int pivot = column;
    for (int r = column + 1; r < 4; ++r)
      if (std::fabs(a[r][column]) > std::fabs(a[pivot][column])) pivot = r;
    if (std::fabs(a[pivot][column]) < kTiny) return false;
    if (pivot != column)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[column][c]);
    for (int r = column + 1; r < 4; ++r) {
      const double factor = a[r][column] / a[column][column];
      for (int c = column; c < 8; ++c) a[r][c] -= factor * a[column][c];
    }
  }
  for (int column = 3; column > 0; --column)
    for (int r = column - 1; r >= 0; --r) {
      const double factor = a[r][column] / a[column][column];
      for (int c = column; c < 8; ++c) a[r][c] -= factor * a[column][c];
    }
  for (int r = 0; r < 4; ++r) {
    const double reciprocal = 1.0 / a[r][r];
    for (int c = 0; c < 4; ++c) m_elements[r * 4 + c] = a[r][c + 4] * reciprocal;
  }
  UpdateAffineFlag();
  return true;
}

bool CMatrix4::MakeInverse() {
  const CMatrix4 copy = *this;
  return SetInverseOf(copy);
}

double CMatrix4::Transformed(int row, double x, double y, double z) const {
  const double* m = m_elements + row * 4;
  return m[0] * x + m[1] * y + m[2] * z + m[3];
}

void CMatrix4::TransformPoint(CVector3d& out, const CVector3d& in) const {
  const double x = Transformed(0, in.x, in.y, in.z);
  const double y = Transformed(1, in.x, in.y, in.z);
  const double z = Transformed(2, in.x, in.y, in.z);
  if (m_affine) {
    out = CVector3d{x, y, z};
    return;
  }
  const double w = Transformed(3, in.x, in.y, in.z);
  if (w >= -kTiny && w <= kTiny) {
    out = CVector3d{kHuge, kHuge, kHuge};
    return;
  }
  out = CVector3d{x / w, y / w, z / w};
}

double CMatrix4::TransformX(double x, double y, double z) const {
  CVector3d p{x, y, z};
  TransformPoint(p, p);
  return p.x;
}

double CMatrix4::TransformY(double x, double y, double z) const {
  CVector3d p{x, y, z};
  TransformPoint(p, p);
  return p.y;
}

double CMatrix4::TransformZ(double x, double y, double z) const {
  CVector3d p{x, y, z};
  TransformPoint(p, p);
  return p.z;
}

void CMatrix4::SetEulerAngles(double ax, double ay, double az) {
  SetIdentity();
  RotateDegrees(az, 0, 0, 1);
  RotateDegrees(ay, 0, 1, 0);
  RotateDegrees(ax, 1, 0, 0);
}

void CMatrix4::GetEulerAngles(double& ax, double& ay, double& az) const {
  CMatrix4 p = *this;
  // The image of an axis less the image of the origin: the translation cancels.
  const auto direction = [&p](double x, double y, double z) {
    CVector3d origin{0, 0, 0}, end{x, y, z};
    p.TransformPoint(origin, origin);
    p.TransformPoint(end, end);
    return CVector3d{end.x - origin.x, end.y - origin.y, end.z - origin.z};
  };
  CVector3d d = direction(1, 0, 0);
  az = RadiansToDegrees(std::atan2(d.y, d.x));
  CMatrix4 turn;
  turn.SetRotationDegrees(-az, 0, 0, 1);
  p.PreMultiplyBy(turn);
  d = direction(1, 0, 0);
  ay = -RadiansToDegrees(std::atan2(d.z, d.x));
  turn.SetRotationDegrees(-ay, 0, 1, 0);
  p.PreMultiplyBy(turn);
  d = direction(0, 0, 1);
  ax = -RadiansToDegrees(std::atan2(d.y, d.z));
}
