#pragma once
// The arithmetic of the recording's depth-dependent correction: the settings
// of two reference focus positions give a straight line that is read at the
// focus position and limited to the device's range.
namespace kqv {

// r1 + (z - z1) * (r2 - r1) / (z2 - z1): the line through (z1, r1) and
// (z2, r2), also outside the two points. z1 must differ from z2.
double InterpolateLinear(double z1, double z2, double r1, double r2, double z);
// lower when value is not at least lower (a NaN too), upper when value is
// above upper, else value.
double ClampValue(double value, double lower, double upper);

// The limits the correction keeps: amplifier gain, amplifier offset, laser power (%).
constexpr double kMinAmplifierGain = 1.0, kMaxAmplifierGain = 3.0;
constexpr double kMinAmplifierOffset = -2.0, kMaxAmplifierOffset = 0.1;
constexpr double kMinLaserPower = 0.05, kMaxLaserPower = 100.0;

}  // namespace kqv
