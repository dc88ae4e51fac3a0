#include "hardware/microscope/CmdFocusQuorix.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/Timeout.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {

bool CCmdFocusQuorix::GoFoc(double speed) {
  if (!Accessible()) return false;
  speed = ClampSpeed(speed);
  const double e = speed / StepSize();
  if (std::abs(speed) > MinSpeed()) return SendIfAccessible("ZIV" + std::to_string(long(e * kSpeedFactor)) + "\r");
  const double a = std::abs(e);
  const double g = a >= 167 ? 25 - a / 167 + 0.5 : 167 / a + 23.5;
  return SendJog(std::to_string(long(std::floor(g))), speed);
}

double CCmdFocusQuorix::CalcNearestSpeed(double speed) {
  double a = std::abs(speed / StepSize());
  if (a <= 0.001) return 0.0;
  if (a > 125.25) {
    a = std::max(a, 167.0);
    const double t = std::max(25 - a / 167, 1.0);
    const double k = std::floor(t + 0.5);
    return (25 - k) * 167 * StepSize();
  }
  a = std::min(a, 83.5);
  const double t = std::min(167 / a + 23, 190.0);
  const double k = std::floor(t + 0.5);
  return 167 / (k - 23) * StepSize();
}

bool CCmdFocusQuorix::IsMoving(bool& moving) {
  unsigned char trapez = 0;
  long status = 0;
  if (!ReadTrapezFlag(trapez) || !GetStatus(status)) return false;
  moving = trapez != 0 || (status & 1) != 0;
  return true;
}

bool CCmdFocusQuorix::WaitStill(unsigned long timeoutMs) {
  CTimeout timeout(timeoutMs);
  for (;;) {
    bool moving = true;
    if (!IsMoving(moving)) return false;
    if (!moving) return true;
    if (timeout.IsExpired()) return false;
    Sleep(kPollMs);
  }
}

bool CCmdFocusQuorix::SetFocWorkPos(bool work) {
  if (work == atWork_) return true;
  if (!WaitStill(kStillWaitMs)) return false;
  double saved = 0;
  bool ok = GetFocSpeed(saved);
  ok = SetFocSpeed(10) && ok;
  double target = workPosition_;
  if (work) {
    ok = MoveFoc(workPosition_) && ok;
  } else {
    ok = GetFoc(workPosition_) && ok;
    target = workPosition_ - kLoadDistance / StepSize();
    ok = MoveFoc(target) && ok;
  }
  if (!WaitStill(kMoveWaitMs)) {
    SetFocSpeed(short(saved));
    return false;
  }
  if (!work) {
    ok = GetFoc(loadPosition_) && ok;
    if (std::abs(loadPosition_ - target) > 10) ReportError("Can't reach load position");
  }
  ok = SetFocSpeed(short(saved)) && ok;
  atWork_ = work;
  return ok;
}

bool CCmdFocusQuorix::GetFocWorkPos(short& value) {
  value = atWork_ ? 1 : 4;
  return true;
}

}  // namespace yrel::hardware
