#pragma once
// The drive position of the intensity maximum of a pinhole scan: the
// values are placed on the integer drive positions they fall on, smoothed
// with a discrete smoothing spline (second-difference penalty weighted by
// the smoothing factor) and the largest value of the curve is taken; a
// maximum near the border of the scanned range is refused.
//
// Window-free; any thread. Errors are reported through the message
// reporter before the error code returns.
#include "dataserver/foundation/DynArray.h"

// Result codes of the detection (0, 1, 3) and of the adjustment using it.
enum : int {
  kPinholeMaximumFound = 0,
  kPinholeMaximumError = 1,
  kPinholeLowContrast = 2,
  kPinholeMaximumAtBorder = 3,
  kPinholeSecondaryMaximum = 4,
};

// values: in scan order, the first at drive position start, each next one
// step further. smoothing: 1e-6 .. 1e6. curve: replaced by the smoothed
// value of each grid position trunc(start) + i. position: the drive
// position of the maximum (0 on error).
int DetectPinholeMaximum(const CDynArray<double>& values, double start, double step, double smoothing,
                         CDynArray<double>& curve, int& position);

// The message code of an adjustment result (0 for the found maximum).
unsigned long PinholeResultMessage(int result);
