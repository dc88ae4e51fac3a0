#pragma once
// The spectral detector's grid arithmetic of the track rules, on numbers
// only: a detector of n output channels of h nm each around a centre
// wavelength c covers c - n*h/2 to c + n*h/2. Wavelengths in nm.
//
// Threads: any; no state.
#include <vector>

#include "platform/base/WinTypes.h"

namespace kqv::spectral {

struct Range {
  double start = 0.0, end = 0.0;
};

// The lambda channel's range and step count fitted to the grid within the
// centre limits [lowest, highest]: whole detector channels per step, the
// start on the grid near the lower limit, steps dropped while the end lies
// beyond the window. A step count below 1 counts as 1; a bandwidth of 0 or
// less leaves everything as it is.
void FitLambda(Range& range, LONG& steps, double lowest, double highest, LONG channels, double bandwidth);
// A range that keeps its place on the detector, in whole output channels,
// while the window moves from previousCentre to centre.
Range Shift(const Range& range, double previousCentre, double centre, LONG channels, double bandwidth);
// Range k against the acquired ranges of the other spectral channels: an
// overlap is cut back, a range inside another goes to the empty range at
// the window's top (upper). TRUE when it changed.
BOOL ResolveOverlap(Range& range, const std::vector<Range>& others, double upper);

}  // namespace kqv::spectral
