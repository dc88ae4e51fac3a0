/*
 * Solves one tridiagonal system per coordinate for the de Boor points, then blends neighbouring
 * solutions into Bezier control points. The matrix depends on n alone, so x and y share it. Output
 * is written after both solves succeed, which leaves it untouched on failure.
 */
#include "scan/setup/SplineControlPoints.h"

#include <cstring>

#include "dataserver/foundation/Matrix.h"

namespace {
constexpr double kThird = 0.3333333333333333;

// Owns a row table so that early returns release it. Copying is deleted because two owners would
// free the same rows twice.
class RowTable {
 public:
  RowTable(int rows, int columns) : m_rows(AllocRowTable(rows, columns)) {}
  ~RowTable() {
    if (m_rows) FreeRowTable(m_rows);
  }
  RowTable(const RowTable&) = delete;
  RowTable& operator=(const RowTable&) = delete;
  double** Rows() const { return m_rows; }

 private:
  double** m_rows;
};

void WriteSegments(double* out, int n, const double* points, const double* b) {
  for (int k = 0; k < n; ++k) {
    out[3 * k] = points[k];
    if (k + 1 == n) break;
    out[3 * k + 1] = (2.0 * b[k] + b[k + 1]) * kThird;
    out[3 * k + 2] = (b[k] + 2.0 * b[k + 1]) * kThird;
  }
}
}  // namespace

BOOL ComputeSplineControlPoints(double* outX, double* outY, int n, const double* x, const double* y) {
  if (!outX || !outY || !x || !y || n < 2) return FALSE;
  RowTable rhs(2, n), coefficients(3, n);
  if (!rhs.Rows() || !coefficients.Rows()) return FALSE;
  double* sub = coefficients.Rows()[0];
  double* diagonal = coefficients.Rows()[1];
  double* super = coefficients.Rows()[2];
  for (int k = 0; k < n; ++k) {
    const bool end = k == 0 || k == n - 1;
    // Inner rows state b[k-1] + 4 b[k] + b[k+1] = 6 x[k], times 3. The end rows, 2 b[0] + b[1] = 3
    // x[0] and its mirror, put the outermost control point on the end point: x = 0, 6 gives b =
    // -6, 12 and control points 0 and 6.
    sub[k] = k == 0 ? 0.0 : (k == n - 1 ? 1.0 : 3.0);
    diagonal[k] = end ? 2.0 : 12.0;
    super[k] = k == n - 1 ? 0.0 : (k == 0 ? 1.0 : 3.0);
    rhs.Rows()[0][k] = x[k] * (end ? 3.0 : 18.0);
    rhs.Rows()[1][k] = y[k] * (end ? 3.0 : 18.0);
  }
  // One factorisation serves both coordinates.
  if (SolveTridiagonal(n, coefficients.Rows(), rhs.Rows()[0], TRUE) != 0 ||
      SolveTridiagonal(n, coefficients.Rows(), rhs.Rows()[1], FALSE) != 0)
    return FALSE;
  WriteSegments(outX, n, x, rhs.Rows()[0]);
  WriteSegments(outY, n, y, rhs.Rows()[1]);
  return TRUE;
}
