#include "dataserver/foundation/Splines.h"

#include "dataserver/foundation/Matrix.h"

namespace {
// Three diagonal rows and two right-hand sides of n entries, freed on exit.
struct Tridiagonal {
  explicit Tridiagonal(int n) : rows(AllocRowTable(5, n)) {}
  ~Tridiagonal() { FreeRowTable(rows); }
  double** rows;
};
}  // namespace

BOOL CalcBezierControlPoints(CDoublePoint* out, const CDoublePoint* points, int count) {
  if (!out || !points || count < 2) return FALSE;
  Tridiagonal system(count);
  if (!system.rows) return FALSE;
  double *sub = system.rows[0], *diag = system.rows[1], *super = system.rows[2];
  double *dx = system.rows[3], *dy = system.rows[4];
  for (int i = 0; i < count; ++i) {
    bool first = i == 0, last = i == count - 1;
    sub[i] = first ? 0 : last ? 1 : 3;
    diag[i] = first || last ? 2 : 12;
    super[i] = last ? 0 : first ? 1 : 3;
    double scale = first || last ? 3 : 18;
    dx[i] = scale * points[i].x;
    dy[i] = scale * points[i].y;
  }
  if (SolveTridiagonal(count, system.rows, dx, TRUE) != 0) return FALSE;
  if (SolveTridiagonal(count, system.rows, dy, FALSE) != 0) return FALSE;
  int k = 0;
  for (int j = 0; j + 1 < count; ++j) {
    out[k++] = points[j];
    out[k++] = {(2 * dx[j] + dx[j + 1]) / 3, (2 * dy[j] + dy[j + 1]) / 3};
    out[k++] = {(dx[j] + 2 * dx[j + 1]) / 3, (dy[j] + 2 * dy[j + 1]) / 3};
  }
  out[k] = points[count - 1];
  return TRUE;
}

BOOL CalcSplineCoefficients(double** rows, const CDoublePoint* p, int n) {
  if (!rows || !p || n < 3) return FALSE;
  for (int i = 0; i + 1 < n; ++i)
    if (!(p[i + 1].x > p[i].x)) return FALSE;  // equal x would divide by zero
  double *b = rows[0], *c = rows[1], *d = rows[2];
  auto h = [&](int i) { return p[i + 1].x - p[i].x; };
  auto s = [&](int i) { return (p[i + 1].y - p[i].y) / h(i); };
  if (n == 3) {
    c[0] = c[1] = c[2] = (s(1) - s(0)) / (p[2].x - p[0].x);
  } else {
    const int m = n - 2;  // unknowns c1 .. c(n-2)
    Tridiagonal system(m);
    if (!system.rows) return FALSE;
    double *sub = system.rows[0], *diag = system.rows[1], *super = system.rows[2], *rhs = system.rows[3];
    for (int k = 1; k <= m; ++k) {
      int i = k - 1;
      sub[i] = h(k - 1);
      diag[i] = 2 * (h(k - 1) + h(k));
      super[i] = h(k);
      rhs[i] = 3 * (s(k) - s(k - 1));
    }
    // Not-a-knot: c0 and c(n-1) eliminated from the first and last equations.
    diag[0] = 2 * (h(0) + h(1)) - h(0);
    super[0] = h(1) - h(0);
    rhs[0] = 3 * (s(1) - s(0)) * h(1) / (h(0) + h(1));
    sub[0] = 0;
    sub[m - 1] = h(n - 3) - h(n - 2);
    diag[m - 1] = 2 * (h(n - 3) + h(n - 2)) - h(n - 2);
    rhs[m - 1] = 3 * (s(n - 2) - s(n - 3)) * h(n - 3) / (h(n - 3) + h(n - 2));
    super[m - 1] = 0;
    if (SolveTridiagonal(m, system.rows, rhs, TRUE) != 0) return FALSE;
    for (int k = 1; k <= m; ++k) c[k] = rhs[k - 1];
    c[0] = c[1] + (c[1] - c[2]) * h(0) / h(1);
    c[n - 1] = c[n - 2] + (c[n - 2] - c[n - 3]) * h(n - 2) / h(n - 3);
  }
  for (int i = 0; i + 1 < n; ++i) {
    b[i] = s(i) - h(i) * (2 * c[i] + c[i + 1]) / 3;
    d[i] = (c[i + 1] - c[i]) / (3 * h(i));
  }
  return TRUE;
}
