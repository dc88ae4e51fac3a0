#include "hardware/light/Shutter.h"

#include "hardware/interfaces/InterfaceRegistry.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {

CShutter::~CShutter() {
  UnregisterFromPolling();
  command_.reset();
}

BOOL CShutter::Init() {
  SetState(200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportError(InterfaceText() + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  command_.reset();
  if (link->Kind() == 503) return TRUE;
  if (link->Kind() != 501) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_ = std::make_unique<CCmdShutterCan>(IsSimulated(), HardwareKind());
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, NodeInterval());
  command_->SetQuiet(Quiet());
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    motion_ = 2;
    position_ = 1;
    return FALSE;
  }
  SetState(201);
  if (IsSimulated()) {
    motion_ = 2;
    position_ = 1;
  } else {
    command_->ReadKind(motion_);
    command_->ReadMotor(position_);
  }
  if (ManualControl()) RegisterForPolling();
  FirePositionEvent();
  return TRUE;
}

bool CShutter::SelectPosition(long requested) {
  if (motion_ != 2 && !IsSimulated()) return true;
  const short before = position_;
  if (requested == 0)
    position_ = 0;
  else if (HardwareOf(requested) >= 0)
    position_ = short(HardwareOf(requested));
  if (command_ && !IsSimulated() && !command_->SetMotor(position_)) {
    ReportErrorCode(243);
    return false;
  }
  if (position_ != before) FirePositionEvent();
  return true;
}

bool CShutter::IsBusy() {
  if (IsSimulated() || motion_ != 2 || !command_) return false;
  short now = position_;
  return command_->ReadMotor(now) && now != position_;
}

bool CShutter::RebootDevice() {
  if (ManualControl()) UnregisterFromPolling();
  command_.reset();
  // Reboot reads the record again; the kind code set at creation stays.
  return Reboot();
}

void CShutter::Update() {
  if (IsSimulated() || !command_) return;
  short now = position_;
  if (!command_->ReadMotor(now)) {
    ReportErrorCode(232);
    return;
  }
  if (now != position_) {
    position_ = now;
    FirePositionEvent();
  }
}

}  // namespace yrel::hardware
