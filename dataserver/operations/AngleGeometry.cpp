/*
 * Computes point-to-segment distances and folds angles.
 */
#include "dataserver/operations/AngleGeometry.h"

#include <cmath>

double DistancePointToSegment(double x0, double y0, double x1, double y1, double px, double py) {
  const double dx = x1 - x0, dy = y1 - y0;
  if (std::fabs(dx) < 0.001 && std::fabs(dy) < 0.001) return std::hypot(px - x0, py - y0);
  // Position of the foot along the segment, 0 at the start and 1 at the end; the return above
  // keeps the divisor from zero.
  const double t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
  if (t <= 0) return std::hypot(px - x0, py - y0);
  if (t >= 1) return std::hypot(px - x1, py - y1);
  return std::fabs((px - x0) * dy - (py - y0) * dx) / std::hypot(dx, dy);
}

double NormalizeAngle360(double degrees) {
  double folded = std::fmod(degrees, 360.0);
  if (folded < 0) folded += 360.0;
  // A tiny negative such as -1e-20 plus 360 rounds to 360 itself, which lies outside the range.
  return folded >= 360.0 ? 0.0 : folded;
}
