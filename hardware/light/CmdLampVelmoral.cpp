/*
 * Keeps lamp status in memory while still sending lamp values through the inherited halogen code.
 */
#include "hardware/light/CmdLampVelmoral.h"

namespace yrel::hardware {

CCmdLampVelmoral::CCmdLampVelmoral(bool simulated) : CCmdLampHalogen(simulated, "CCmdLampVelmoral") {
  // The base constructor has already filled both curves with its own points, so they start afresh
  // here.
  curveA_ = CCalibrationCurve();
  curveB_ = CCalibrationCurve();
  LoadCurve(curveA_, {{0, 0}, {10, 0.02}, {20, 0.32}, {30, 2.0}, {40, 6.6}, {50, 14.0}, {60, 26.0}, {70, 41.0},
                      {80, 62.0}, {90, 85.0}, {100, 100.0}});
  LoadCurve(curveB_, {{0, 0}, {20, 0}, {25, 1.0}, {50, 9.0}, {75, 18.0}, {100, 26.0}, {125, 33.0}, {150, 41.0},
                      {175, 49.0}, {200, 57.0}, {225, 65.0}, {255, 74.0}});
}

bool CCmdLampVelmoral::IsHwAccessible() {
  reachable_ = true;
  return true;
}

bool CCmdLampVelmoral::WriteLampStatus(long value, long status) {
  WriteSimulatedStatus(value, status);
  // Switching off is the one status write with an outside effect, and its result is that of
  // SetLampValue, which needs reachable_ when not simulated.
  if (status == kOffStatus && value != 0) return SetLampValue(0);
  return true;
}

}  // namespace yrel::hardware
