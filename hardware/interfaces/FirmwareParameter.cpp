#include "hardware/interfaces/FirmwareParameter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {
namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

class CFirmwareParameter::UpdatePause {
 public:
  UpdatePause() : system_(CHardwareSystem::Current()) {
    if (system_) wasPaused_ = system_->UpdateThread().SetPaused(true);
  }
  ~UpdatePause() {
    if (system_) system_->UpdateThread().SetPaused(wasPaused_);
  }
  UpdatePause(const UpdatePause&) = delete;
  UpdatePause& operator=(const UpdatePause&) = delete;

 private:
  CHardwareSystem* system_;
  bool wasPaused_ = true;
};

long CFirmwareParameter::KindOf(const std::string& kind) {
  if (SameNoCase(kind, "Firmware Parameter Stativ")) return kStand;
  if (SameNoCase(kind, "Firmware Parameter Kaltor")) return kKaltor;
  return 0;
}

BOOL CFirmwareParameter::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  auto integer = [&record](const char* column) {
    long value = 0;
    return record.ReadInt(column, value) ? value : 0L;
  };
  number_ = integer("Parameter Number");
  block_ = integer("Block");
  base_ = integer("Number Base");
  std::string text;
  kind_ = record.ReadText("Kind", text) ? text : std::string();
  SetHardwareKind(KindOf(kind_));
  maximum_ = integer("Maximum Value");
  minimum_ = integer("Minimum Value");
  default_ = current_ = integer("Default Value");
  double delay = 0;
  subBusDelay_ = record.ReadDouble("SubBus Delay", delay) ? delay : 0.0;
  SetSubAddress(record.ReadText("Control Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0);
  digits_ = integer("Digits");
  return TRUE;
}

BOOL CFirmwareParameter::Init() {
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
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  command_ = std::make_unique<CCmdParameterCan>(IsSimulated());
  command_->SetQuiet(Quiet());
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, subBusDelay_ * 1000.0);
  command_->SetLimits(block_, base_, maximum_, minimum_, number_, digits_);
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    return FALSE;
  }
  SetState(201);
  if (IsSimulated()) return TRUE;
  if (HardwareKind() == kStand) {
    current_ = command_->ProbeValue();
  } else if (HardwareKind() == kKaltor) {
    long value = 0;
    if (command_->ReadDoubleHexValue(value)) current_ = value;
  }
  return TRUE;
}

bool CFirmwareParameter::WriteValue(long value) {
  value = std::max(std::min(value, maximum_), minimum_);
  UpdatePause pause;
  if (!command_) return true;
  if (IsSimulated()) {
    current_ = value;
    return true;
  }
  const bool ok = HardwareKind() == kKaltor ? command_->WriteDoubleHexValue(value) : command_->WriteValue(value);
  if (ok) current_ = value;
  return ok;
}

bool CFirmwareParameter::ReadValue(long& value) {
  if (command_ && !IsSimulated() && HardwareKind() == kKaltor) {
    long read = 0;
    if (command_->ReadDoubleHexValue(read)) current_ = read;
  }
  value = current_;
  return true;
}

bool CFirmwareParameter::ResetDefaultValue() {
  UpdatePause pause;
  if (IsSimulated()) {
    current_ = default_;
    return true;
  }
  if (!command_) return false;
  long read = 0;
  const bool ok = command_->SetDefaultValue() && command_->ReadValue(read);
  if (ok) current_ = read;
  return ok;
}

bool CFirmwareParameter::Reinitialise() {
  command_.reset();
  return Reboot();
}

}  // namespace yrel::hardware
