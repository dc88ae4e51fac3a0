/*
 * Estimates a cylinder from parabolas through the cross-sections of a map, refines it on block
 * means and subtracts it from the full map. FindStartValues turns the parabolas' vertices and
 * curvatures into the five parameters and sets m_centreAbove. FitCylinderToPoints improves these
 * parameters in place, with EvaluatePoint giving residual and gradient per reduced point. Fit runs
 * both in that order and writes the output last, so a FALSE from it leaves the output rows
 * untouched.
 */
#include "dataserver/topography/compute/CylinderFormFit.h"

#include <cmath>
#include <vector>

#include "dataserver/topography/compute/LinearSolvers.h"

static constexpr int kCylinderSteps = 20;

namespace {
// The parabolas of one direction and sign: index, vertex position and height.
struct CrossSections {
  double curvatureSum = 0;  // sum of n (n a)
  double weightSum = 0;     // sum of n^2
  std::vector<double> index, vertex, height;
};

// Fits each line (or column) on its own and sorts it by the sign of its curvature, since valleys
// and ridges would cancel in one sum. Sections that cannot be solved or are nearly straight are
// skipped, as the vertex divides by c[0].
void AddParabolas(CrossSections& positive, CrossSections& negative, WORD* const* source, int count, int length,
                  bool columns) {
  std::vector<WORD> values(static_cast<size_t>(length));
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < length; ++k) values[k] = columns ? source[k][i] : source[i][k];
    double c[3];
    int n = 0;
    if (!FitParabola(values.data(), length, 1, c, &n) || std::fabs(c[0]) < 1e-10) continue;
    const double v = -c[1] / (2 * c[0]);
    CrossSections& group = c[0] >= 0 ? positive : negative;
    group.curvatureSum += double(n) * (n * c[0]);
    group.weightSum += double(n) * n;
    group.index.push_back(i), group.vertex.push_back(v), group.height.push_back(c[0] * v * v + c[1] * v + c[2]);
  }
}
}  // namespace

BOOL CCylinderFormFit::FindStartValues(double* a, WORD* const* source, int lines, int samples, double zs) {
  CrossSections linePositive, lineNegative, columnPositive, columnNegative;
  AddParabolas(linePositive, lineNegative, source, lines, samples, false);
  AddParabolas(columnPositive, columnNegative, source, samples, lines, true);
  // Across the axis the sections bend alike and their sum grows; along it they are straight or
  // bend at random and largely cancel. The direction with the larger sum is therefore the one that
  // crosses the axis.
  const bool columns = std::fabs(columnPositive.curvatureSum + columnNegative.curvatureSum) >=
                       std::fabs(linePositive.curvatureSum + lineNegative.curvatureSum);
  CrossSections& positive = columns ? columnPositive : linePositive;
  CrossSections& negative = columns ? columnNegative : lineNegative;
  const bool usePositive = std::fabs(positive.curvatureSum) >= std::fabs(negative.curvatureSum);
  CrossSections& group = usePositive ? positive : negative;
  m_centreAbove = usePositive;
  if (group.index.empty() || group.curvatureSum == 0) return FALSE;

  // vertex = m index + p0 and height = mh index + h0 share one matrix.
  double s2 = 0, s1 = 0, s0 = 0, sv = 0, svi = 0, sh = 0, shi = 0;
  for (size_t k = 0; k < group.index.size(); ++k) {
    const double i = group.index[k];
    s2 += i * i, s1 += i, s0 += 1, svi += group.vertex[k] * i, sv += group.vertex[k];
    shi += group.height[k] * i, sh += group.height[k];
  }
  double m0[2] = {s2, s1}, m1[2] = {s1, s0};
  double* rows[2] = {m0, m1};
  double first[2] = {svi, sv};
  if (SolveGaussJordan(rows, first, 2) != kSolverOk) return FALSE;
  const double m = first[0], p0 = first[1];
  // The solver has left the inverse matrix in rows, so the second right-hand side needs only a
  // multiplication.
  const double mh = rows[0][0] * shi + rows[0][1] * sh, h0 = rows[1][0] * shi + rows[1][1] * sh;

  double rotation, tilt, d0, z0;
  if (!columns) {
    rotation = std::atan(m);
    // The tilt is chosen so that sin(tilt) along + cos(tilt) height stays constant while the index
    // moves along the line of vertices; z0 is that constant.
    tilt = std::atan(-zs * mh / (m * std::sin(rotation) + std::cos(rotation)));
    d0 = std::cos(rotation) * p0;
    z0 = std::sin(tilt) * std::sin(rotation) * p0 + std::cos(tilt) * zs * h0;
  } else {
    // Here the index is x and the axis direction is (1, m), so tan(rotation) = 1 / m; atan2 also
    // takes m = 0, giving a quarter turn.
    rotation = std::atan2(1.0, m);
    tilt = std::atan(-zs * mh / (m * std::cos(rotation) + std::sin(rotation)));
    d0 = -std::sin(rotation) * p0;
    z0 = std::sin(tilt) * std::cos(rotation) * p0 + std::cos(tilt) * zs * h0;
  }
  // One over twice the n^2-weighted mean curvature: two sections of 100 values with 0.002 and
  // 0.004 give 20000 / (2 x 60) = 166.7, and with zs = 0.5 a radius of 333 pixels.
  a[0] = std::fabs(group.weightSum / (2 * group.curvatureSum) / zs);
  a[1] = d0, a[2] = z0, a[3] = tilt, a[4] = rotation;
  return TRUE;
}

double CCylinderFormFit::EvaluatePoint(int index, const double* a, double* g) {
  const ReducedPoint& p = m_points[index];
  const double sign = m_centreAbove ? 1.0 : -1.0;
  const double sr = std::sin(a[4]), cr = std::cos(a[4]), st = std::sin(a[3]), ct = std::cos(a[3]);
  const double along = sr * p.x + cr * p.y, across = cr * p.x - sr * p.y;
  // u and v are the point's offsets from the axis in the plane at right angles to it, so d is the
  // distance to the axis.
  const double u = st * along + ct * p.z - (a[2] + sign * a[0]), v = across - a[1];
  double d = std::sqrt(u * u + v * v);
  // A point exactly on the axis would otherwise make the gradient 0 / 0.
  if (d < 1e-300) d = 1e-300;
  // g = -d(residual)/d(parameter)
  g[0] = u / d * sign + 1.0;
  g[1] = v / d;
  g[2] = u / d;
  g[3] = -u / d * (ct * along - st * p.z);
  g[4] = -(u / d * st * across - v / d * along);
  return d - a[0];
}

BOOL CCylinderFormFit::FitCylinderToPoints(double* a, WORD* const* source, int lines, int samples, double zs,
                                           bool centreAbove) {
  SetSource(source, lines, samples);
  // ReduceData scales the point heights by m_zs, so it has to be set first.
  m_zs = zs, m_centreAbove = centreAbove;
  if (!ReduceData()) return FALSE;
  double chi2 = 0;
  for (int i = 0; i < kCylinderSteps; ++i)
    if (Step(static_cast<int>(m_points.size()), a, kParameterCount, &chi2, i ? kStepIterate : kStepInitialise))
      return FALSE;
  return TRUE;
}

BOOL CCylinderFormFit::Fit(WORD** output, WORD* const* source, int lines, int samples, const FormFitVoxels& voxels,
                           BOOL invert) {
  m_curvature = 0;
  if (!(voxels.y >= 1e-20)) return FALSE;
  const double zs = voxels.level / voxels.y;
  if (!(std::fabs(zs) >= 1e-20)) return FALSE;
  double* a = m_parameters;
  if (!FindStartValues(a, source, lines, samples, zs)) return FALSE;
  if (!FitCylinderToPoints(a, source, lines, samples, zs, m_centreAbove)) return FALSE;
  const double R = a[0], sr = std::sin(a[4]), cr = std::cos(a[4]), st = std::sin(a[3]), ct = std::cos(a[3]);
  if (std::fabs(ct * zs) < 1e-300) return FALSE;
  // Solves the tilted height equation of EvaluatePoint for the level, hence the division by ct zs
  // checked above. With R = 100 and rho = 60 the root is 80, so the surface lies 20 from the apex
  // height.
  WriteFormResidual(output, source, lines, samples, invert, [&](int x, int y, double* level) {
    const double along = sr * x + cr * y, rho = cr * x - sr * y - a[1];
    if (rho * rho > R * R) return false;
    const double root = std::sqrt(R * R - rho * rho);
    const double axis = m_centreAbove ? a[2] + R - root : a[2] - R + root;
    *level = (axis - st * along) / (ct * zs);
    return true;
  });
  if (std::fabs(R) > 1e-10) m_curvature = 1.0 / (R * voxels.y);
  return TRUE;
}
