#include "hardware/light/Switch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {

CSwitch::CSwitch() : CSwitchOle("CSwitch"), onTickMs_(platform::NowMs()) { SetHardwareKind(kRelayKind); }

CSwitch::~CSwitch() {
  UnregisterFromPolling();
  command_.reset();
}

short CSwitch::InitialPosition(const std::string& text) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower == "on" ? kOn : lower == "off" ? kOff : -1;
}

short CSwitch::PositionOf(short relay) const {
  if (relay == 0) return short(open_ != 0);
  if (relay == 1) return short(open_ == 0);
  return kUnknown;
}

BOOL CSwitch::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Position");
  std::string text;
  SetSubAddress(record.ReadText("Control Position Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0);
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  long value = 0;
  open_ = short(record.ReadInt("Open", value) ? value : 0);
  initial_ = InitialPosition(record.ReadText("Initial Position", text) ? text : std::string());
  position_ = initial_ < 0 ? kUnknown : initial_;
  delayMs_ = record.ReadInt("Delay ms", value) ? value : 0;
  next_ = record.ReadText("Next Optical Device", text) ? text : std::string();
  return TRUE;
}

BOOL CSwitch::Init() {
  SetState(200);
  command_.reset();
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportError(InterfaceText() + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  if (link->Kind() != 501) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_ = std::make_unique<CCmdSwitchCan>(IsSimulated());
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, 0);
  command_->SetQuiet(Quiet());
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    return FALSE;
  }
  SetState(201);
  if (IsSimulated()) {
    position_ = kOff;
  } else if (initial_ < 0) {
    short relay = -1;
    command_->ReadRelais(relay);
    position_ = PositionOf(relay);
  } else {
    // The initial position goes through "Open" like any other selection.
    command_->SetRelais(RelayOf(initial_));
    position_ = initial_;
  }
  if (ManualControl()) RegisterForPolling();
  return TRUE;
}

bool CSwitch::SelectPosition(short position) {
  if (position != kOff && position != kOn) return false;
  if (!command_ || !command_->SetRelais(RelayOf(position))) {
    ReportErrorCode(243);
    return false;
  }
  position_ = position;
  if (position == kOn) onTickMs_ = platform::NowMs();
  return true;
}

bool CSwitch::ReadPosition(short& position) {
  bool ok = true;
  if (command_ && !IsSimulated()) {
    short relay = -1;
    ok = command_->ReadRelais(relay);
    if (relay >= 0) position_ = PositionOf(relay);
  }
  position = position_;
  return ok;
}

bool CSwitch::IsBusy() { return delayMs_ != 0 && platform::NowMs() - onTickMs_ < uint64_t(delayMs_); }

bool CSwitch::RebootDevice() {
  UnregisterFromPolling();
  command_.reset();
  return Reboot();
}

}  // namespace yrel::hardware
