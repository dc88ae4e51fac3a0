#include "diagram/model/SplineCurve.h"

#include <cmath>
#include <vector>

#include "dataserver/core/DynArray.h"
#include "dataserver/core/ErrorRegistry.h"

namespace {
constexpr double kSmallestPivot = 2.220446e-16;
}

BOOL SolveTridiagonal(int count, double* matrix[3], double* r, BOOL factorise) {
  if (count < 2) return FALSE;
  double *a = matrix[0], *b = matrix[1], *c = matrix[2];
  if (factorise) {
    for (int i = 1; i < count; ++i) {
      if (std::fabs(b[i - 1]) < kSmallestPivot) return FALSE;
      a[i] = a[i] / b[i - 1];
      b[i] = b[i] - c[i - 1] * a[i];
    }
    if (std::fabs(b[count - 1]) < kSmallestPivot) return FALSE;
  }
  for (int i = 1; i < count; ++i) r[i] = r[i] - r[i - 1] * a[i];
  r[count - 1] = r[count - 1] / b[count - 1];
  for (int k = count - 2; k >= 0; --k) r[k] = (r[k] - r[k + 1] * c[k]) / b[k];
  return TRUE;
}

HRESULT BuildBezierChain(double* outX, double* outY, double* outZ, const double* inX, const double* inY,
                         const double* inZ, const double* intervals, int count) {
  double* outs[3] = {outX, outY, outZ};
  const double* ins[3] = {inX, inY, inZ};
  if (count < 1) return S_OK;
  if (count == 1) {
    for (int ch = 0; ch < 3; ++ch)
      if (outs[ch] && ins[ch]) outs[ch][0] = ins[ch][0];
    return S_OK;
  }
  const int n = count - 1;
  // H(j) for j = -1..n at index j + 1; then the system rows and the right side.
  CDynArray<double> work;
  if (!work.SetSize((n + 2) + 4 * count)) return RecordOutOfMemory();
  double* H = work.GetData() + 1;
  double* a = work.GetData() + (n + 2);
  double* b = a + count;
  double* c = b + count;
  double* r = c + count;
  double sum = 0;
  for (int j = 0; j < n; ++j) {
    double h = intervals ? intervals[j] : 1.0;
    if (h > 0) sum += h;
  }
  if (sum < 1e-20) sum = 1e-20;
  const double m = 0.001 * sum / n;
  for (int j = 0; j < n; ++j) {
    double h = intervals ? intervals[j] : 1.0;
    H[j] = h >= m ? h * n / sum : 0.001;
  }
  H[-1] = H[0];
  H[n] = H[n - 1];
  auto Hs = [&](int j) { return H[j]; };
  a[0] = 0;
  b[0] = Hs(0) + Hs(1);
  c[0] = Hs(-1);
  for (int j = 1; j < n; ++j) {
    double s1 = Hs(j - 2) + Hs(j - 1) + Hs(j), s2 = Hs(j - 1) + Hs(j) + Hs(j + 1);
    a[j] = Hs(j) * Hs(j) * s2;
    b[j] = Hs(j - 1) * s1 * (Hs(j) + Hs(j + 1)) + (Hs(j - 2) + Hs(j - 1)) * Hs(j) * s2;
    c[j] = Hs(j - 1) * Hs(j - 1) * s1;
  }
  a[n] = Hs(n);
  b[n] = Hs(n - 2) + Hs(n - 1);
  c[n] = 0;
  double* matrix[3] = {a, b, c};
  bool factorised = false;
  for (int ch = 0; ch < 3; ++ch) {
    if (!outs[ch] || !ins[ch]) continue;
    const double* x = ins[ch];
    r[0] = (Hs(-1) + Hs(0) + Hs(1)) * x[0];
    for (int j = 1; j < n; ++j) {
      double s1 = Hs(j - 2) + Hs(j - 1) + Hs(j), s2 = Hs(j - 1) + Hs(j) + Hs(j + 1);
      r[j] = s1 * s2 * (Hs(j - 1) + Hs(j)) * x[j];
    }
    r[n] = (Hs(n - 2) + Hs(n - 1) + Hs(n)) * x[n];
    if (!SolveTridiagonal(count, matrix, r, factorised ? FALSE : TRUE)) return RecordError(E_INVALIDARG);
    factorised = true;
    double* out = outs[ch];
    for (int k = n; k >= 0; --k) out[3 * k] = x[k];
    for (int k = 0; k < n; ++k) {
      double A = Hs(k - 1) + Hs(k) + Hs(k + 1);
      if (A < m) {
        out[3 * k + 1] = out[3 * k + 2] = (r[k] + r[k + 1]) / 2;
      } else {
        out[3 * k + 1] = ((Hs(k) + Hs(k + 1)) * r[k] + Hs(k - 1) * r[k + 1]) / A;
        out[3 * k + 2] = (Hs(k + 1) * r[k] + (Hs(k - 1) + Hs(k)) * r[k + 1]) / A;
      }
    }
  }
  return S_OK;
}

double EvaluateBezier(double t, const double* p) {
  double u = 1 - t;
  return u * u * u * p[0] + 3 * t * u * u * p[1] + 3 * t * t * u * p[2] + t * t * t * p[3];
}

HRESULT GetBezierRange(double* minimum, double* maximum, const double* p) {
  if (!minimum || !maximum || !p) return RecordError(E_INVALIDARG);
  double lo = p[0], hi = p[0];
  auto include = [&](double v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  };
  double qa = 3 * (p[3] - 3 * p[2] + 3 * p[1] - p[0]);
  double qb = 6 * (p[0] - 2 * p[1] + p[2]);
  double qc = 3 * (p[1] - p[0]);
  if (std::fabs(qb) * 1e-50 > std::fabs(qa) || std::fabs(qc) * 1e-50 > std::fabs(qa) || qa == 0) {
    if (std::fabs(qb) > std::fabs(qc)) {
      double t = -qc / qb;
      if (t > 0 && t < 1) include(EvaluateBezier(t, p));
    }
  } else {
    double rr = qb / qa, d = rr * rr / 4 - qc / qa;
    if (d >= 0) {
      for (double t : {-rr / 2 + std::sqrt(d), -rr / 2 - std::sqrt(d)})
        if (t > 0 && t < 1) include(EvaluateBezier(t, p));
    }
  }
  include(p[3]);
  *minimum = lo;
  *maximum = hi;
  return S_OK;
}
