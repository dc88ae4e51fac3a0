/*
 * Supplies the curved fits with least-squares start surfaces and with the weighted sums for their
 * refinement. Both start fits build normal equations from the non-zero levels and copy the
 * coefficients out only when the solver succeeds. ReduceData condenses the map in m_source into
 * m_points, and AccumulateNormalEquations runs over those points through the derived class's
 * EvaluatePoint, so SetSource, m_zs and ReduceData have to come first.
 */
#include "dataserver/topography/compute/CurvedFormFit.h"

#include <cmath>

#include "dataserver/topography/compute/LinearSolvers.h"

BOOL FitParaboloid(WORD* const* source, int lines, int samples, double c[4]) {
  double m[4][4] = {}, b[4] = {};
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < samples; ++x) {
      const double z = source[y][x];
      if (z == 0) continue;
      const double f[4] = {double(x) * x + double(y) * y, double(x), double(y), 1.0};
      for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) m[j][k] += f[j] * f[k];
        b[j] += f[j] * z;
      }
    }
  double* rows[4] = {m[0], m[1], m[2], m[3]};
  if (SolveGaussJordan(rows, b, 4) != kSolverOk) return FALSE;
  for (int j = 0; j < 4; ++j) c[j] = b[j];
  return TRUE;
}

BOOL FitParabola(const WORD* values, int count, int stride, double c[3], int* used) {
  double m[3][3] = {}, b[3] = {};
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const double z = values[static_cast<size_t>(i) * stride];
    if (z == 0) continue;
    ++n;
    const double f[3] = {double(i) * i, double(i), 1.0};
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) m[j][k] += f[j] * f[k];
      b[j] += f[j] * z;
    }
  }
  // Set before solving, so the count is valid even when the result is FALSE.
  if (used) *used = n;
  double* rows[3] = {m[0], m[1], m[2]};
  if (SolveGaussJordan(rows, b, 3) != kSolverOk) return FALSE;
  for (int j = 0; j < 3; ++j) c[j] = b[j];
  return TRUE;
}

BOOL CCurvedFormFit::ReduceData() {
  const long long area = static_cast<long long>(m_lines) * m_samples;
  // Aims at roughly 3000 blocks: 1000 x 1000 pixels give sqrt(334) + 1, so s = 19 and 52 x 52
  // blocks.
  int s = static_cast<int>(std::sqrt(static_cast<double>((area + 3000) / 3000)) + 1);
  bool grown = false;  // once the blocks grew, they never shrink again
  for (;;) {
    m_points.clear();
    for (int by = 0; by + s < m_lines; by += s)
      for (int bx = 0; bx + s < m_samples; bx += s) {
        double sx = 0, sy = 0, sz = 0;
        int n = 0;
        for (int y = by; y < by + s; ++y)
          for (int x = bx; x < bx + s; ++x)
            if (const WORD level = m_source[y][x]) sx += x, sy += y, sz += level, ++n;
        if (n) m_points.push_back({sx / n, sy / n, m_zs * sz / n, double(n) / (double(s) * s)});
      }
    const int count = static_cast<int>(m_points.size());
    if (count > kMaxReducedPoints) {
      // Without grown, s could alternate for ever between too many points and too few.
      ++s, grown = true;
      continue;
    }
    if (count > 1000 || s <= 2 || grown) break;
    --s;
  }
  return m_points.empty() ? FALSE : TRUE;
}

void CCurvedFormFit::AccumulateNormalEquations(double* chi2, int, double* alpha, double* beta,
                                               const double* parameters, int n) {
  std::vector<double> g(static_cast<size_t>(n));
  for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
    const double w = m_points[i].w;
    const double r = EvaluatePoint(i, parameters, g.data());
    for (int j = 0; j < n; ++j) {
      // g is minus the residual's gradient, so beta points downhill; the sums are added to here,
      // not cleared.
      for (int k = 0; k < n; ++k) alpha[j * n + k] += w * g[j] * g[k];
      beta[j] += w * r * g[j];
    }
    *chi2 += w * r * r;
  }
}
