/*
 * Turns lengths and spacings into frame sizes within their limits, and converts range positions
 * between interface micrometres and stored metres. The size functions share Truncate, which keeps
 * extreme quotients within a long; RangeSelection's setters and Preset are the inverse of its
 * getters.
 */
#include "dataserver/session/ScanFieldGeometry.h"

#include <algorithm>
#include <cmath>

namespace scanfield {

namespace {
constexpr double kMicro = 1e-6;
constexpr double kMega = 1e6;

// Truncation toward zero into a range that cannot overflow a long.
long Truncate(double value) {
  // Must precede the cast, which is undefined for NaN. A spacing of 0 gives infinity, so the width
  // ends at 2048; 0/0 ends at the minimum.
  if (!(value > -1e15)) return -1000000000L;  // also NaN
  if (value > 1e15) return 1000000000L;
  return static_cast<long>(std::trunc(std::clamp(value, -1e9, 1e9)));
}
}  // namespace

double ScaledZoom(double zoom, double scale) {
  const double result = zoom / scale;
  return result > 0.99 && result < 1.01 ? 1.00001 : result;
}

// A quotient of 510.9 gives (510 + 2) / 4 * 4 = 512, and 509 gives 508. The first multiple past
// 2048 is 2052, so no result exceeds 2048.
long FrameWidthForLength(double length, double sampleSpacing) {
  long n = (Truncate(length / sampleSpacing) + 2) / 4 * 4;
  if (n < 4) n = 4;
  if (n > 2051) n = 2048;
  return n;
}

long LinesForLength(double length, double lineSpacing) {
  return std::clamp(Truncate(length / lineSpacing), 1L, 2048L);
}

// Rounds down only: 511.9 gives 508. The maximum is applied last and returned as it is, even when
// it is no multiple of 4.
long CameraWidthForLength(double length, double sampleSpacing, long maximum) {
  long n = Truncate(length / sampleSpacing) / 4 * 4;
  return std::min(std::max(n, 4L), maximum);
}

long CameraHeightForLength(double length, double lineSpacing, long maximum) {
  long n = Truncate(length / lineSpacing) / 2 * 2;
  return std::min(std::max(n, 4L), maximum);
}

// The flip mirrors positions about the offset (3a - x), which reverses their order, so the upper
// value comes from the stored lower bound. With a = 100 µm and lower = 250 µm it is 50.
double RangeSelection::UpperMicrometres() const {
  return (flip ? 3 * axialOffset - lower : upper - axialOffset) * kMega;
}
double RangeSelection::LowerMicrometres() const {
  return (flip ? 3 * axialOffset - upper : lower - axialOffset) * kMega;
}
double RangeSelection::CurrentMicrometres() const {
  return (flip ? 3 * axialOffset - current : current - axialOffset) * kMega;
}

// With the flip and a = 100 µm, 50 stores lower = 250 µm and answers 1; UpperMicrometres then
// gives 50 again.
int RangeSelection::SetUpperMicrometres(double position) {
  const double x = position * kMicro;
  if (flip) {
    lower = 3 * axialOffset - x;
    return 1;
  }
  upper = x + axialOffset;
  return 0;
}

int RangeSelection::SetLowerMicrometres(double position) {
  const double x = position * kMicro;
  if (flip) {
    upper = 3 * axialOffset - x;
    return 0;
  }
  lower = x + axialOffset;
  return 1;
}

int RangeSelection::SetCurrentMicrometres(double position) {
  const double x = position * kMicro;
  current = flip ? 3 * axialOffset - x : x + axialOffset;
  return 2;
}

void RangeSelection::Preset(double upperUm, double lowerUm, double actualUm, double a, BOOL flipped) {
  axialOffset = a;
  flip = flipped;
  const double u = upperUm * kMicro, l = lowerUm * kMicro, c = actualUm * kMicro;
  if (flip) {
    // 4a - (a + l) is the setters' 3a - l: with a = 100 µm and a lower position of -20, upper
    // becomes 320 µm and LowerMicrometres gives -20 back.
    upper = 4 * a - (a + l);
    lower = 4 * a - (a + u);
    current = 4 * a - (a + c);
  } else {
    upper = a + u;
    lower = a + l;
    current = a + c;
  }
}

}  // namespace scanfield
