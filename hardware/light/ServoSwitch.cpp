#include "hardware/light/ServoSwitch.h"

#include "hardware/light/ServoOle.h"

namespace yrel::hardware {

CServoSwitch::CServoSwitch() { SetHardwareKind(kServoKind); }

BOOL CServoSwitch::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Position");
  long value = 0;
  openValue_ = record.ReadInt("Open", value) ? value : 0;
  closeValue_ = record.ReadInt("Close", value) ? value : 0;
  std::string text;
  initial_ = InitialPosition(record.ReadText("Initial Position", text) ? text : std::string());
  next_ = record.ReadText("Next Optical Device", text) ? text : std::string();
  return TRUE;
}

short CServoSwitch::PositionOfValue(int value) const {
  if (value == openValue_) return kOn;
  if (value == closeValue_) return kOff;
  return kUnknown;
}

BOOL CServoSwitch::Init() {
  SetState(200);
  servo_ = CServoOle::Devices().Find(InterfaceText());
  if (!servo_ || servo_->StateCode() != 1) {
    servo_ = nullptr;
    ReportErrorCode(211);
    return FALSE;
  }
  SetState(201);
  if (IsSimulated()) {
    position_ = kOff;
    return TRUE;
  }
  if (initial_ >= 0) {
    servo_->WriteValue(int(initial_ == kOn ? openValue_ : closeValue_));
    position_ = initial_;
    return TRUE;
  }
  int value = 0;
  servo_->ReadValue(value);
  position_ = PositionOfValue(value);
  return TRUE;
}

bool CServoSwitch::SelectPosition(short position) {
  const long target = position == kOn ? openValue_ : closeValue_;
  position_ = position;
  if (!servo_ || !servo_->WriteValue(int(target))) {
    ReportErrorCode(243);
    return false;
  }
  return true;
}

bool CServoSwitch::ReadPosition(short& position) {
  bool ok = true;
  if (servo_ && !IsSimulated()) {
    int value = 0;
    ok = servo_->ReadValue(value);
    position_ = PositionOfValue(value);
  }
  position = position_;
  return ok;
}

bool CServoSwitch::IsBusy() { return servo_ && servo_->IsBusy(); }

}  // namespace yrel::hardware
