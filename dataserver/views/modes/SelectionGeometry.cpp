/*
 * Turns an image line or pixel into recording coordinates and back, by a rotation about the image
 * middle, which lies at the recording's origin. The two directions share one angle convention and
 * one middle, so a change to either must be matched in the other. Nothing is kept between calls.
 */
#include "dataserver/views/modes/SelectionGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double Radians(double degrees) { return degrees * kPi / 180; }
}  // namespace

void LinePosition(const LineAxis& axis, int line, double* x, double* y) {
  const double theta = Radians(axis.rotation);
  const double d = axis.step * line - axis.step * axis.lines * 0.5;
  if (x) *x = axis.originX + std::sin(theta) * d;
  if (y) *y = axis.originY + std::cos(theta) * d;
}

int LineThrough(const LineAxis& axis, double x, double y, int current) {
  if (axis.step == 0) return current;
  const double theta = Radians(axis.rotation);
  const double l = (axis.lines * axis.step * 0.5 + std::cos(theta) * y + std::sin(theta) * x -
                    std::sin(theta) * axis.originX - std::cos(theta) * axis.originY) /
                   axis.step;
  // Far points must not overflow the int before the limit.
  const double limited = std::clamp(std::trunc(l), 0.0, static_cast<double>(std::max(0, axis.lines - 1)));
  return static_cast<int>(limited);
}

bool RecordingToPixel(const PointGrid& g, double a, double b, int* x, int* y) {
  if (g.voxelX == 0 || g.voxelY == 0) return false;
  const double r = Radians(g.rotation);
  // The halves are integer divisions, as in PixelToRecording: of 5 samples, sample 2 is the
  // middle.
  const double px = std::trunc(g.samples / 2 + (std::cos(r) * (a - g.originX) - std::sin(r) * (b - g.originY)) / g.voxelX);
  const double py = std::trunc(g.lines / 2 + (std::sin(r) * (a - g.originX) + std::cos(r) * (b - g.originY)) / g.voxelY);
  if (x) *x = static_cast<int>(std::clamp(px, 0.0, static_cast<double>(std::max(0, g.samples - 1))));
  if (y) *y = static_cast<int>(std::clamp(py, 0.0, static_cast<double>(std::max(0, g.lines - 1))));
  return true;
}

bool PixelToRecording(const PointGrid& g, int x, int y, double* a, double* b) {
  if (g.voxelX == 0 || g.voxelY == 0) return false;
  const double r = Radians(g.rotation);
  const double u = g.voxelX * (x - g.samples / 2), v = g.voxelY * (y - g.lines / 2);
  if (a) *a = g.originX + u * std::cos(r) + v * std::sin(r);
  if (b) *b = g.originY + v * std::cos(r) - u * std::sin(r);
  return true;
}

double ClampRangePosition(double value, double origin, double step, int count) {
  const double top = origin + step * (count - 1);
  // The negated test also sends NaN to 0.
  if (!(value >= 0)) return 0;
  return value > top ? top : value;
}
