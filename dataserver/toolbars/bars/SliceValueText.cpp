/*
 * Turns positions and physical quantities in metres or seconds into display text, with digits and
 * units chosen by magnitude; the functions share no state.
 */
#include "dataserver/toolbars/bars/SliceValueText.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Print(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

SliceValueText FormatPlaneDistance(double voxelZ, int plane) {
  const double distance = voxelZ * plane;
  // The limits are in metres: no decimals above 1000 µm, one above 100 µm, otherwise two. Plane 3
  // at 0.5 µm spacing reads "1.50".
  const char* format = distance > 0.001 ? "%.0lf" : distance > 0.0001 ? "%.1lf" : "%.2lf";
  return {Print(format, distance * 1e6), "µm"};
}

SliceValueText FormatTimeStamp(double seconds, double span) {
  // The unit and digits follow the larger of the time and the series' span.
  const double scale = std::max(seconds, span);
  // With a span of 12, 0.5 seconds reads "0.5" s; without a span it reads "500" ms.
  if (scale >= 10) return {Print("%.1lf", seconds), "s"};
  if (scale >= 1) return {Print("%.2lf", seconds), "s"};
  if (scale >= 0.1) return {Print("%.0lf", seconds * 1e3), "ms"};
  if (scale >= 0.01) return {Print("%.1lf", seconds * 1e3), "ms"};
  if (scale >= 0.001) return {Print("%.3lf", seconds * 1e3), "ms"};
  return {Print("%.0lf", seconds * 1e6), "µs"};
}

SliceValueText FormatWavelength(double start, double end) { return {Print("%.0lf", (start + end) / 2 * 1e9), "nm"}; }

std::string FormatSlicePosition(int position, int maximum) {
  char text[64];
  // Position 4 of maximum 39 gives "5/40".
  std::snprintf(text, sizeof text, maximum + 1 >= 1000 ? "%.0d\r\n%.0d" : "%.0d/%.0d", position + 1, maximum + 1);
  return text;
}
