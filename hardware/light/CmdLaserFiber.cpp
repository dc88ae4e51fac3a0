#include "hardware/light/CmdLaserFiber.h"

#include "hardware/interfaces/DioOle.h"

namespace yrel::hardware {

CCmdLaserFiber::CCmdLaserFiber(bool simulated) : CCmdLaser(simulated, "CCmdLaserFiber") {
  SetRegister(CDIOOle::Devices().Find("REG360"));
}

bool CCmdLaserFiber::IsHwAccessible() {
  if (Simulated()) {
    SetConnected(true);
    return true;
  }
  if (!Register()) return false;
  SetConnected(ReadsConnected(Register()));
  Register()->ReadValue(value_);
  return Connected();
}

bool CCmdLaserFiber::Write(long keep, long set, int state) {
  if (Simulated()) {
    value_ = (value_ & keep) | set;
    SetLaserState(state);
    return true;
  }
  if (!Connected() || !Register()) return false;
  Register()->ReadValue(value_);
  value_ = (value_ & keep) | set;
  SetLaserState(state);
  return Register()->WriteValue(value_);
}

bool CCmdLaserFiber::LaserOn() { return Write(~0L, 3, kOn); }
bool CCmdLaserFiber::LaserOff() { return Write(~3L, 0, kOff); }
bool CCmdLaserFiber::LaserStandby() { return Write(~3L, 1, kStandby); }

bool CCmdLaserFiber::LaserGetState(int& state) {
  if (Simulated()) {
    state = GetState();
    return true;
  }
  state = kOff;
  if (!Connected()) return false;
  const long bits = value_ & 3;
  state = bits == 0 ? kOff : bits == 1 ? kStandby : kOn;
  SetLaserState(state);
  return true;
}

}  // namespace yrel::hardware
