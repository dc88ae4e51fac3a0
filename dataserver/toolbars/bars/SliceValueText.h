#pragma once
// The values the slice bar prints under its column labels: the plane's
// distance from the first plane, the time point's time stamp and the
// spectral channel's centre wavelength, each as number and unit.
#include <string>

struct SliceValueText {
  std::string value, unit;
};

// voxelZ in metres, the plane index 0-based: micrometres ("µm").
SliceValueText FormatPlaneDistance(double voxelZ, int plane);
// Seconds relative to the first time point: "s", "ms" or "µs", chosen by
// the larger of the time and `span` (the series' last time), so that every
// time point of a series reads in one unit.
SliceValueText FormatTimeStamp(double seconds, double span = 0);
// Detection start and end in metres: their mean in nanometres ("nm").
SliceValueText FormatWavelength(double start, double end);
// The edit field's "position/maximum" text, 1-based; on two lines for a
// maximum of 1000 or more.
std::string FormatSlicePosition(int position, int maximum);
