/*
 * Fits a sphere to a height map and writes the map minus that sphere. Fit derives start values
 * from a paraboloid and hands them to FitSphereToPoints, which reduces the data and runs a fixed
 * number of steps; EvaluatePoint supplies the residual and its gradient. The side on which the
 * centre lies is chosen once from the paraboloid, stays fixed through the steps and is used again
 * when the surface is written.
 */
#include "dataserver/topography/compute/SphereFormFit.h"

#include <cmath>

#include "dataserver/topography/compute/HeightMapLines.h"

static constexpr int kSphereSteps = 20;


double CSphereFormFit::EvaluatePoint(int index, const double* a, double* g) {
  const ReducedPoint& p = m_points[index];
  const double sign = m_centreAbove ? 1.0 : -1.0;
  // a[3] is the height of the apex, so the centre lies one radius above or below it.
  const double zc = a[3] + sign * a[0];
  const double dx = p.x - a[1], dy = p.y - a[2], dz = p.z - zc;
  double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Keeps the divisions below defined when a point falls on the centre.
  if (d < 1e-300) d = 1e-300;
  // g = -d(residual)/d(parameter)
  g[0] = dz / d * sign + 1.0;
  g[1] = dx / d;
  g[2] = dy / d;
  g[3] = dz / d;
  return d - a[0];
}

BOOL CSphereFormFit::FitSphereToPoints(double* a, WORD* const* source, int lines, int samples, double zs,
                                       bool centreAbove) {
  SetSource(source, lines, samples);
  m_zs = zs, m_centreAbove = centreAbove;
  if (!ReduceData()) return FALSE;
  double chi2 = 0;
  for (int i = 0; i < kSphereSteps; ++i)
    if (Step(static_cast<int>(m_points.size()), a, kParameterCount, &chi2, i ? kStepIterate : kStepInitialise))
      return FALSE;
  return TRUE;
}

BOOL CSphereFormFit::Fit(WORD** output, WORD* const* source, int lines, int samples, const FormFitVoxels& voxels,
                         BOOL invert) {
  m_curvature = 0;
  if (!(voxels.y >= 1e-20)) return FALSE;
  const double zs = voxels.level / voxels.y;
  double c[4];
  if (!FitParaboloid(source, lines, samples, c)) return FALSE;
  const double A = c[0], B = c[1], C = c[2], D = c[3];
  // A rise of less than one level across the map counts as flat: with 1000 x 1000 samples |A| must
  // reach 5e-7.
  if (!(std::fabs(A) * (double(lines) * lines + double(samples) * samples) >= 1)) {
    WriteFormResidual(output, source, lines, samples, invert, [&](int x, int y, double* level) {
      *level = A * (double(x) * x + double(y) * y) + B * x + C * y + D;
      return true;
    });
    return FALSE;
  }
  if (!(std::fabs(zs) >= 1e-20)) return FALSE;
  double* a = m_parameters;
  a[1] = -B / (2 * A), a[2] = -C / (2 * A);
  a[0] = std::fabs(1.0 / (2 * A * zs));
  a[3] = zs * (A * (a[1] * a[1] + a[2] * a[2]) + B * a[1] + C * a[2] + D);
  if (!FitSphereToPoints(a, source, lines, samples, zs, A > 0)) return FALSE;
  const double R = a[0];
  WriteFormResidual(output, source, lines, samples, invert, [&](int x, int y, double* level) {
    const double rho2 = (x - a[1]) * (x - a[1]) + (y - a[2]) * (y - a[2]);
    // The sphere does not reach this pixel, and the root below would be of a negative number.
    if (rho2 > R * R) return false;
    const double root = std::sqrt(R * R - rho2);
    const double surface = m_centreAbove ? a[3] + R - root : a[3] - R + root;
    *level = surface / zs;
    return true;
  });
  if (std::fabs(R) > 1e-10) m_curvature = 1.0 / (R * voxels.y);
  return TRUE;
}
