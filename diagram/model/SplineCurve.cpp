#include "diagram/model/SplineCurve.h"

#include <cmath>
#include <memory>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {
constexpr double kSmallestPivot = 2.220446e-16;
}

namespace {

// Row j of the spline's system for the control points D(0..n) (H(j) for
// j = -1..n at H[j]); x is a channel's input.
struct Row {
  double a, b, c;
};

Row SystemRow(const double* H, int j, int n) {
  if (j == 0) return Row{0, H[0] + H[1], H[-1]};
  if (j == n) return Row{H[n], H[n - 2] + H[n - 1], 0};
  double s1 = H[j - 2] + H[j - 1] + H[j], s2 = H[j - 1] + H[j] + H[j + 1];
  return Row{H[j] * H[j] * s2, H[j - 1] * s1 * (H[j] + H[j + 1]) + (H[j - 2] + H[j - 1]) * H[j] * s2,
             H[j - 1] * H[j - 1] * s1};
}

double SystemRight(const double* H, int j, int n, double x) {
  if (j == 0) return (H[-1] + H[0] + H[1]) * x;
  if (j == n) return (H[n - 2] + H[n - 1] + H[n]) * x;
  return (H[j - 2] + H[j - 1] + H[j]) * (H[j - 1] + H[j] + H[j + 1]) * (H[j - 1] + H[j]) * x;
}

}  // namespace

// The system is set up, factorised and forward-substituted for every channel
// in one pass, and back-substituted while the chains are written in a second
// one, so a long curve is read from memory twice instead of once per step.
// The arithmetic is the foundation's SolveTridiagonal, in its order.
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
  int channels[3], used = 0;
  for (int ch = 0; ch < 3; ++ch)
    if (outs[ch] && ins[ch]) channels[used++] = ch;
  // Per row: the factorised diagonal and super-diagonal, one right side per channel.
  const size_t stride = 2 + static_cast<size_t>(used);
  std::unique_ptr<double[]> hs(new (std::nothrow) double[static_cast<size_t>(n) + 2]);
  std::unique_ptr<double[]> rows(new (std::nothrow) double[stride * static_cast<size_t>(count)]);
  if (!hs || !rows) return RecordOutOfMemory();
  double* H = hs.get() + 1;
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
  if (used == 0) return S_OK;
  // Forward: factorise (b, c kept) and substitute every channel's right side.
  for (int j = 0; j <= n; ++j) {
    Row row = SystemRow(H, j, n);
    double* here = rows.get() + stride * j;
    if (j > 0) {
      const double* before = here - stride;
      if (std::fabs(before[0]) < kSmallestPivot) return RecordError(E_INVALIDARG);
      row.a = row.a / before[0];
      row.b = row.b - before[1] * row.a;
    }
    here[0] = row.b;
    here[1] = row.c;
    for (int k = 0; k < used; ++k) {
      double r = SystemRight(H, j, n, ins[channels[k]][j]);
      if (j > 0) r = r - (here - stride)[2 + k] * row.a;
      here[2 + k] = r;
    }
  }
  if (std::fabs(rows[stride * n]) < kSmallestPivot) return RecordError(E_INVALIDARG);
  // Back: each D(k) as soon as it is known, and segment k's control points.
  for (int k = 0; k < used; ++k) {
    const double* x = ins[channels[k]];
    double* out = outs[channels[k]];
    double* last = rows.get() + stride * n;
    double next = last[2 + k] / last[0];  // D(n)
    out[3 * n] = x[n];
    for (int j = n - 1; j >= 0; --j) {
      double* row = rows.get() + stride * j;
      double d = (row[2 + k] - next * row[1]) / row[0];
      double point = x[j];
      double A = H[j - 1] + H[j] + H[j + 1];
      if (A < m) {
        out[3 * j + 1] = out[3 * j + 2] = (d + next) / 2;
      } else {
        out[3 * j + 1] = ((H[j] + H[j + 1]) * d + H[j - 1] * next) / A;
        out[3 * j + 2] = (H[j + 1] * d + (H[j - 1] + H[j]) * next) / A;
      }
      out[3 * j] = point;
      next = d;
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
