#include "dataserver/foundation/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

double DistancePointToSegment(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (std::fabs(dx) < 0.001 && std::fabs(dy) < 0.001) return std::hypot(x - x1, y - y1);
  const double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

double NormalizeAngle360(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}
