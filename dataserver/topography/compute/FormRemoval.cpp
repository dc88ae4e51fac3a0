/*
 * Subtracts a form from a height map, or bends a finished map by a sphere. FitAndRemoveForm hands
 * curved forms to the fit classes, which write the output themselves. Planes, tilt and curved fits
 * that failed share the path at the end, where one Plane in levels per pixel is subtracted; after
 * a failed fit that plane is zero. That path runs over the map twice, because its level shift
 * depends on the extremes of the whole residual. ApplySphereShift works in place and is
 * independent of the rest.
 */
#include "dataserver/topography/compute/FormRemoval.h"

#include <algorithm>
#include <cmath>

#include "dataserver/topography/compute/CircleFormFit.h"
#include "dataserver/topography/compute/CylinderFormFit.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/LinearSolvers.h"
#include "dataserver/topography/compute/SphereFormFit.h"

namespace {
// z = sx column + sy row + c
struct Plane {
  double sx = 0, sy = 0, c = 0;
};

bool FitLine(WORD* const* rows, int samples, Plane& plane) {
  double m[4] = {}, b[2] = {};
  for (int x = 0; x < samples; ++x)
    if (const double z = rows[0][x]) m[0] += double(x) * x, m[1] += x, m[3] += 1, b[0] += x * z, b[1] += z;
  m[2] = m[1];
  if (!SolveCholesky(2, m, b)) return false;
  plane.sx = b[0], plane.c = b[1];
  return true;
}

bool FitPlane(WORD* const* rows, int lines, int samples, Plane& plane) {
  double m[9] = {}, b[3] = {};
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < samples; ++x) {
      const double z = rows[y][x];
      if (!z) continue;
      const double f[3] = {double(x), double(y), 1.0};
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) m[j * 3 + k] += f[j] * f[k];
        b[j] += f[j] * z;
      }
    }
  if (!SolveCholesky(3, m, b)) return false;
  plane.sx = b[0], plane.sy = b[1], plane.c = b[2];
  return true;
}
}  // namespace

BOOL FitAndRemoveForm(CImageDataStore* outputMap, CImageDataStore* sourceMap, BOOL invert, int fitType,
                      BOOL tiltCorrection, double pitch, double yaw, double* curvature) {
  // Cleared before the first check, so that each early return leaves a defined value.
  if (curvature) *curvature = 0;
  if (tiltCorrection && (!std::isfinite(pitch) || !std::isfinite(yaw))) return FALSE;
  int lines = 0, samples = 0;
  GetMapSize(sourceMap, lines, samples);
  // The output is allocated anew to the source's size while the source is still needed, so the two
  // must be different maps.
  if (!outputMap || outputMap == sourceMap || !AllocateMap(outputMap, lines, samples, kImageType12Bit)) return FALSE;
  CHeightMapLines source, output;
  if (!source.Open(sourceMap, FALSE) || !output.Open(outputMap, TRUE)) return FALSE;
  CopyMapCalibration(outputMap, sourceMap);
  double dx = sourceMap->GetVoxelSizeX(), dy = sourceMap->GetVoxelSizeY();
  const double lh = sourceMap->GetIntensityFactor(0) / kHeightTopLevel;
  // Turns slopes into levels per pixel: a slope of 0.01 with dx = 1e-6 and lh = 1e-8 gives 1 level
  // per column.
  if (lh > 1e-10) pitch = pitch * dx / lh, yaw = yaw * dy / lh;
  const FormFitVoxels voxels{dx, dy, lh};

  Plane plane;
  bool tilt = false;
  if (fitType == kFormCylinder || fitType == kFormSphere) {
    if (lines == 1) {
      CCircleFormFit circle;
      const BOOL fitted = circle.Fit(output.Rows(), source.Rows(), lines, samples, voxels, invert);
      // A flat profile counts as done although Fit returned FALSE: the output already holds the
      // profile minus its parabola, and the curvature stays 0.
      if (fitted || circle.IsFlat()) {
        if (curvature) *curvature = circle.GetCurvature();
        return TRUE;
      }
    } else if (fitType == kFormCylinder) {
      CCylinderFormFit cylinder;
      if (cylinder.Fit(output.Rows(), source.Rows(), lines, samples, voxels, invert)) {
        if (curvature) *curvature = cylinder.GetCurvature();
        return TRUE;
      }
    } else {
      CSphereFormFit sphere;
      if (sphere.Fit(output.Rows(), source.Rows(), lines, samples, voxels, invert)) {
        if (curvature) *curvature = sphere.GetCurvature();
        return TRUE;
      }
    }
  } else if (fitType == kFormPlane || fitType == kFormNone) {
    if (fitType == kFormPlane) {
      Plane fitted;
      if (lines == 1 ? FitLine(source.Rows(), samples, fitted) : FitPlane(source.Rows(), lines, samples, fitted)) {
        plane = fitted;
        // Lowering the plane by the centre level makes z minus plane come out around 2048 instead
        // of 0.
        plane.c -= kHeightCentreLevel;
      }
    }
    tilt = tiltCorrection != FALSE;
  }
  if (tilt) {
    plane.sx += pitch, plane.sy += yaw;
    plane.c -= pitch * (lines / 2 + samples / 2);
  }

  // Starting from the limits of the valid range means that only residuals outside it cause a
  // shift. With low = 1 and high = 4295 the plane rises by 2148 - 2048 = 100, which shares the
  // excess between both ends.
  double low = 1.0, high = kHeightTopLevel;
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < samples; ++x)
      if (const WORD z = source.Row(y)[x]) {
        const double r = z - (plane.sx * x + plane.sy * y + plane.c);
        low = std::min(low, r), high = std::max(high, r);
      }
  if (low < 1 || high > kHeightTopLevel) plane.c += (low + high) / 2 - kHeightCentreLevel;

  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < samples; ++x) {
      const WORD z = source.Row(y)[x];
      if (!z) {
        output.Row(y)[x] = 0;
        continue;
      }
      const double r = z - (plane.sx * x + plane.sy * y + plane.c);
      // Mirrors 1..4095 onto itself and keeps 2048 in place, so a valid level does not turn into
      // the hole value 0.
      const double v = invert ? 4096 - r : r;
      output.Row(y)[x] = v < 1 ? 0 : ClipLevel(v);
    }
  return TRUE;
}

BOOL ApplySphereShift(CImageDataStore* map, double k) {
  if (!std::isfinite(k)) return FALSE;
  // Without curvature the radius below would be infinite; the map stays as it is.
  if (std::fabs(k) < 1e-20) return TRUE;
  if (!map) return FALSE;
  const double lh = map->GetIntensityFactor(0) / kHeightTopLevel;
  if (!(std::fabs(lh) >= 1e-20)) return FALSE;
  CHeightMapLines rows;
  if (!rows.Open(map, TRUE)) return FALSE;
  const int lines = rows.Lines(), samples = rows.Samples();
  const double dx = map->GetVoxelSizeX(), dy = map->GetVoxelSizeY();
  // The radius is in units of the level height, as are x and y below, so h can be added directly.
  // For a positive level height, k > 0 makes R negative and lowers the levels away from the
  // centre: R = -1000 at a distance of 600 gives a root of 800 and h - 200.
  const double R = -1.0 / (k * lh);
  for (int i = 0; i < lines; ++i)
    for (int j = 0; j < samples; ++j) {
      WORD& h = rows.Row(i)[j];
      if (!h) continue;
      const double x = (j - (samples - 1) / 2.0) * dx / lh, y = (i - (lines - 1) / 2.0) * dy / lh;
      const double s = R * R - x * x - y * y;
      if (s < 0) {
        h = 0;
        continue;
      }
      const double v = R > 0 ? h + R - std::sqrt(s) : h + R + std::sqrt(s);
      h = v < 1 ? 0 : ClipLevel(v);
    }
  return TRUE;
}
