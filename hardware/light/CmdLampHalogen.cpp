/*
 * Talks to a halogen lamp through status and value commands and converts between its voltage and
 * visible intensity. IsHwAccessible has to run first on real hardware, since status and value
 * calls fail while reachable_ is false; simulated calls skip that test. OutputCorrection derives
 * two offsets from curveB_, which VoltageToIntensity then uses, so it belongs after the curves are
 * loaded and before conversions that need the correction. Derived lamps adjust the bus behaviour
 * through the two protected virtuals.
 */
#include "hardware/light/CmdLampHalogen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace yrel::hardware {

CCmdLampHalogen::CCmdLampHalogen(bool simulated, std::string className) : CCmdLamp(std::move(className), simulated) {
  LoadCurve(curveA_, {{0, 0}, {10, 0.02}, {20, 1.0}, {30, 3.5}, {40, 8.0}, {50, 14.5}, {60, 25.0}, {70, 38.0},
                      {80, 54.0}, {90, 75.0}, {95, 87.0}, {100, 100.0}});
  LoadCurve(curveB_, {{0, 25}, {10, 33}, {20, 40}, {30, 47}, {50, 62}, {75, 79}, {100, 97}, {125, 115}, {150, 133},
                      {175, 151}, {200, 169}, {225, 187}, {255, 208}});
}

bool CCmdLampHalogen::IsHwAccessible() {
  if (simulated_) return true;
  long word = 0;
  // ReadLampStatus refuses to query while this flag is false, so without setting it first a lamp
  // once found unreachable could never be found again.
  reachable_ = true;  // the status query below decides
  reachable_ = ReadLampStatus(word, kStatusWord);
  return reachable_;
}

bool CCmdLampHalogen::ReadSimulatedStatus(long& value, long status) const {
  switch (status) {
    case kRemoteStatus: value = simulatedRemote_; return true;
    case k3200KStatus: value = simulated3200K_; return true;
    case kOffStatus: value = simulatedOff_; return true;
    case kStatusWord: value = simulatedWord_; return true;
    default: return false;
  }
}

void CCmdLampHalogen::WriteSimulatedStatus(long value, long status) {
  switch (status) {
    case kRemoteStatus: simulatedRemote_ = value; break;
    case k3200KStatus: simulated3200K_ = value; break;
    case kOffStatus: simulatedOff_ = value; break;
    case kStatusWord:
      // The word also updates two single statuses: bit 2 is 3200 K and bit 1 is remote. Writing 4
      // sets 3200 K to 1 and remote to 0; writing 6 sets both. The off status is not touched.
      simulatedWord_ = value;
      simulated3200K_ = (value >> 2) & 1;
      simulatedRemote_ = (value >> 1) & 1;
      break;
    default: break;
  }
}

bool CCmdLampHalogen::ReadLampStatus(long& value, long status) {
  if (simulated_) return ReadSimulatedStatus(value, status);
  if (!reachable_) return false;
  // Succeeds without writing value, so a caller must initialise it beforehand.
  if (status == kRemoteStatus && !RemoteStatusOnBus()) return true;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  char command[32];
  std::snprintf(command, sizeof command, "Ct%ld\r", status);
  return QueryNumber(command, value);
}

bool CCmdLampHalogen::WriteLampStatus(long value, long status) {
  if (simulated_) {
    WriteSimulatedStatus(value, status);
    return true;
  }
  if (!reachable_) return false;
  if (status == kRemoteStatus && !RemoteStatusOnBus()) return true;
  char command[40];
  std::snprintf(command, sizeof command, "CT%ld,%ld\r", status, value);
  return StatusWritesDirect() ? SendDirect(command) : SendCommand(command);
}

bool CCmdLampHalogen::GetLampValue(long& value) {
  if (simulated_) return true;
  if (!reachable_) return false;
  long read = 0;
  if (!QueryNumber("Cv1\r", read)) return false;
  // The lamp answers 1 for its dark end: 0 unless 1 was set.
  value = read == 1 && lastValue_ != 1 ? 0 : read;
  return true;
}

bool CCmdLampHalogen::SetLampValue(long value) {
  if (simulated_) return true;
  if (!reachable_) return false;
  // Kept so that GetLampValue can tell a 1 that was really set from the 1 the lamp answers at its
  // dark end.
  lastValue_ = value;
  char command[32];
  std::snprintf(command, sizeof command, "CV1,%ld\r", value);
  return SendDirect(command);
}

double CCmdLampHalogen::RangePercent(double voltage) const {
  const double span = maximumOut_ - minimumOut_;
  return span != 0 ? (voltage - minimumOut_) * 100.0 / span : 0.0;
}

double CCmdLampHalogen::VoltageToIntensity(double voltage) {
  const double span = maximumOut_ - minimumOut_;
  double step = span != 0 ? (voltage - minimumOut_) * 255.0 / span : 0.0;
  if (!simulated_ && !IsUlviktonStand() && !IsDravinelStand()) {
    // The offset slides from offsetA_ at the minimum step to offsetB_ at the maximum. With steps 0
    // to 255 and offsets 25 and -47, step 0 becomes 25 and step 255 becomes 208, the ends of
    // curveB_, whose inverse leads back to 0 and 255. Equal minimum and maximum steps leave
    // offsetA_ alone, avoiding a division by zero.
    const double corrected =
        step + offsetA_ +
        (maximumStep_ != minimumStep_ ? (step - minimumStep_) / double(maximumStep_ - minimumStep_) : 0.0) *
            (offsetB_ - offsetA_);
    double back = step;
    if (curveB_.GetX(corrected, back)) step = back;
  }
  const double percent = std::clamp(step * 100.0 / 255.0, 0.0, 100.0);
  double intensity = percent;
  curveA_.GetY(percent, intensity);
  return std::floor(intensity + 0.5);
}

double CCmdLampHalogen::IntensityToVoltage(double percent) {
  percent = std::clamp(percent, 0.0, 100.0);
  // Starts as the plain percentage, which gives a linear conversion if the curve lookup leaves it
  // unchanged.
  double range = percent;
  curveA_.GetX(percent, range);
  return minimumOut_ + (maximumOut_ - minimumOut_) * range / 100.0;
}

long CCmdLampHalogen::OutputCorrection(long minimumStep, long maximumStep) {
  minimumStep_ = minimumStep;
  maximumStep_ = maximumStep;
  double atZero = 0, atTop = 0;
  curveB_.GetY(0, atZero);
  curveB_.GetY(255, atTop);
  // Each offset is the curve's value at that end less the control step there. For curve ends 25
  // and 208 and steps 0 and 255 they are 25 and -47; the integer division then makes the answer 25
  // - 23 = 2.
  offsetA_ = long(std::lround(atZero)) - minimumStep;
  offsetB_ = long(std::lround(atTop)) - maximumStep;
  return offsetA_ + offsetB_ / 2;
}

}  // namespace yrel::hardware
