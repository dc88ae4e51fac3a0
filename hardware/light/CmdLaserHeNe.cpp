#include "hardware/light/CmdLaserHeNe.h"

#include "hardware/light/SwitchColl.h"

namespace yrel::hardware {

bool CCmdLaserHeNe::IsHwAccessible() {
  SetConnected(ReadsConnected(MainsSwitch()));
  return Connected();
}

bool CCmdLaserHeNe::PowerOn() {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLaserState(kOn);
    return true;
  }
  if (!MainsSwitch() || !MainsSwitch()->SelectPosition(1)) return false;
  SetLaserState(kOn);
  return true;
}

bool CCmdLaserHeNe::PowerOff() {
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    SetLaserState(kOff);
    return true;
  }
  if (!MainsSwitch() || !MainsSwitch()->SelectPosition(0)) return false;
  SetLaserState(kOff);
  return true;
}

bool CCmdLaserHeNe::LaserGetState(int& state) {
  state = kOff;
  if (!Connected()) return false;
  if (NotCarriedOut()) {
    state = GetState();
    return true;
  }
  if (!MainsSwitch()) return false;
  short position = 0;
  const bool ok = MainsSwitch()->ReadPosition(position);
  state = position == 1 ? kOn : kOff;
  SetLaserState(state);
  return ok;
}

}  // namespace yrel::hardware
