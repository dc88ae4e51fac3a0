#include "hardware/light/ShutterSwitch.h"

#include "hardware/light/SwitchOle.h"

namespace yrel::hardware {

CSwitchColl* CShutterSwitch::Switch() {
  if (!switch_) switch_ = CSwitchOle::Devices().Find(InterfaceText());
  return switch_;
}

BOOL CShutterSwitch::Init() {
  SetState(200);
  motion_ = 2;
  CSwitchColl* device = Switch();
  if (!device) return FALSE;
  if (device->StateCode() != 1) {
    ReportErrorCode(227);
    position_ = 1;
    return FALSE;
  }
  SetState(201);
  if (IsSimulated()) {
    position_ = 1;
  } else {
    short on = 0;
    device->ReadPosition(on);
    position_ = on == 1 ? 1 : 2;
  }
  if (ManualControl()) RegisterForPolling();
  FirePositionEvent();
  return TRUE;
}

bool CShutterSwitch::SelectPosition(long requested) {
  if (motion_ != 2 && !IsSimulated()) return true;
  CSwitchColl* device = Switch();
  if (!device) {
    ReportErrorCode(243);
    return false;
  }
  if (StateCode() != 1 && device->StateCode() == 1) SetState(201);
  const short before = position_;
  if (HardwareOf(requested) >= 0) position_ = short(HardwareOf(requested));
  if (!device->SelectPosition(position_ == 2 ? 0 : 1)) {
    ReportErrorCode(243);
    return false;
  }
  if (position_ != before || requested == 0) FirePositionEvent();
  return true;
}

bool CShutterSwitch::IsBusy() {
  CSwitchColl* device = Switch();
  return device && device->IsBusy();
}

void CShutterSwitch::Update() {
  CSwitchColl* device = Switch();
  if (IsSimulated() || !device) return;
  short on = 0;
  device->ReadPosition(on);
  const short now = on == 0 ? 2 : 1;
  if (now != position_) {
    position_ = now;
    FirePositionEvent();
  }
}

}  // namespace yrel::hardware
