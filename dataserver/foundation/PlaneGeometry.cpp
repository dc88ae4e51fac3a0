#include "dataserver/foundation/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

double DistancePointToSegment(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1, length = dx * dx + dy * dy;
  const double t = length > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

double NormalizeAngle360(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}
