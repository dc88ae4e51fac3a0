#pragma once
// The arithmetic of the session root's scan-field and position requests,
// free of the recording it is applied to. Lengths in metres unless a name
// says micrometres.
#include "platform/base/WinTypes.h"

namespace scanfield {

// A new zoom after scaling the field; one that comes out strictly between
// 0.99 and 1.01 becomes exactly 1.00001.
double ScaledZoom(double zoom, double scale);
// Samples per line for a line of `length` at `sampleSpacing`: the nearest
// multiple of 4 (halves up), at least 4, and 2048 past 2051.
long FrameWidthForLength(double length, double sampleSpacing);
// Lines for a field of `length` at `lineSpacing`: truncated, 1 to 2048.
long LinesForLength(double length, double lineSpacing);
// Camera frame width: truncated to a multiple of 4, 4 to `maximum`.
long CameraWidthForLength(double length, double sampleSpacing, long maximum);
// Camera frame height: truncated to a multiple of 2, 4 to `maximum`.
long CameraHeightForLength(double length, double lineSpacing, long maximum);

// The range selection kept in scanner coordinates: a is the axial offset,
// flip the Z-scanner flip.
struct RangeSelection {
  double upper = 0, lower = 0, current = 0;  // stored, metres
  double axialOffset = 0;
  BOOL flip = FALSE;

  // Interface values, micrometres.
  double UpperMicrometres() const;
  double LowerMicrometres() const;
  double CurrentMicrometres() const;
  // Setting a bound (micrometres): with the flip the stored value goes to
  // the opposite bound. Answers which stored bound changed (0 upper,
  // 1 lower, 2 current).
  int SetUpperMicrometres(double position);
  int SetLowerMicrometres(double position);
  int SetCurrentMicrometres(double position);
  // The preset of a vertical-plane scan (micrometres).
  void Preset(double upperUm, double lowerUm, double actualUm, double axialOffset, BOOL flip);
};

}  // namespace scanfield
