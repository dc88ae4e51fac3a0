/*
 * Turns a parabola through one profile into start values for a circle, then lets the inherited
 * Step refine them in m_parameters. Fit has to fill m_valid, m_zs and m_centreAbove before the
 * first Step, because EvaluatePoint reads them. The output is written only for a flat profile or
 * after the last successful step.
 */
#include "dataserver/topography/compute/CircleFormFit.h"

#include <cmath>

static constexpr int kCircleSteps = 100;

double CCircleFormFit::EvaluatePoint(int index, const double* a, double* g) {
  const int x = m_valid[index];
  const double sign = m_centreAbove ? 1.0 : -1.0;
  const double z = m_source[0][x] * m_zs;
  const double dx = x - a[1], dz = z - (a[2] + sign * a[0]);
  double d = std::sqrt(dx * dx + dz * dz);
  if (d < 1e-300) d = 1e-300;
  // Minus the derivatives of the residual d - R; the centre lies at z0 + sign R, so R enters
  // twice, which gives the added 1.
  g[0] = dz / d * sign + 1.0;
  g[1] = dx / d;
  g[2] = dz / d;
  return d - a[0];
}

BOOL CCircleFormFit::Fit(WORD** output, WORD* const* source, int lines, int samples, const FormFitVoxels& voxels,
                         BOOL invert) {
  m_curvature = 0, m_flat = false;
  if (!(voxels.x >= 1e-20) || lines < 1) return FALSE;
  SetSource(source, 1, samples);
  m_zs = voxels.level / voxels.x;
  double c[3];
  if (!FitParabola(source[0], samples, 1, c, nullptr)) return FALSE;
  const double A = c[0], B = c[1], C = c[2];
  // A bend of A x samples^2 below one level counts as flat: A = 5e-7 over 1000 samples gives 0.5.
  if (!(std::fabs(A) * double(samples) * samples >= 1)) {
    WriteFormResidual(output, source, 1, samples, invert, [&](int x, int, double* level) {
      *level = A * double(x) * x + B * x + C;
      return true;
    });
    m_flat = true;
    return FALSE;
  }
  if (!(std::fabs(m_zs) >= 1e-20)) return FALSE;
  double* a = m_parameters;
  a[1] = -B / (2 * A);
  // The apex curvature is 2 A zs, so A = 0.001 and zs = 0.5 give R = 1000 pixels.
  a[0] = std::fabs(1.0 / (2 * A * m_zs));
  a[2] = m_zs * (A * a[1] * a[1] + B * a[1] + C);
  m_centreAbove = A > 0;
  m_valid.clear();
  for (int x = 0; x < samples; ++x)
    if (source[0][x]) m_valid.push_back(x);
  double chi2 = 0;
  for (int i = 0; i < kCircleSteps; ++i)
    if (Step(static_cast<int>(m_valid.size()), a, kParameterCount, &chi2, i ? kStepIterate : kStepInitialise))
      return FALSE;
  const double R = a[0];
  WriteFormResidual(output, source, 1, samples, invert, [&](int x, int, double* level) {
    const double rho2 = (x - a[1]) * (x - a[1]);
    if (rho2 > R * R) return false;
    const double root = std::sqrt(R * R - rho2);
    *level = (m_centreAbove ? a[2] + R - root : a[2] - R + root) / m_zs;
    return true;
  });
  if (std::fabs(R) > 1e-10) m_curvature = 1.0 / (R * voxels.x);
  return TRUE;
}
