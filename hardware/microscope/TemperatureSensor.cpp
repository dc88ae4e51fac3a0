/*
 * Turns a database record into a running sensor and reads temperatures through a command object.
 * ReadFieldsData must come before Init, because the kind, subaddress and polynomial it stores
 * decide which command is built and how it is set up. Readings then take one of two paths: Update
 * polls manually controlled sensors and fills the history, while GetTemperature asks the hardware
 * directly for the others. Both paths leave their latest good value in temperature_.
 */
#include "hardware/microscope/TemperatureSensor.h"

#include <cstdio>
#include <cstdlib>

#include "hardware/core/SystemInfo.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/microscope/CmdTemperatureSensorALMEMO.h"
#include "hardware/microscope/CmdTemperatureSensorCan.h"
#include "hardware/microscope/CmdTemperatureSensorIncubator.h"
#include "hardware/microscope/CmdTemperatureSensorUserport.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

// "hh:mm:ss" (or a plain number of seconds) as seconds.
long Seconds(const std::string& text) {
  int h = 0, m = 0, s = 0;
  // "01:02:03" gives 3600 + 120 + 3 = 3723; "90" matches one field only and falls through to
  // strtol, giving 90.
  if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) == 3) return h * 3600L + m * 60L + s;
  return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

CTemperatureSensor::~CTemperatureSensor() { Release(); }

// On an unknown text kind is left untouched, so a caller keeps the value it had before.
bool CTemperatureSensor::KindOf(const std::string& text, long& kind) {
  if (text == "APD Temperature Sensor") kind = kCan;
  else if (text == "Userport Sensor") kind = kUserport;
  else if (text == "ALMEMO Sensor") kind = kAlmemo;
  else if (text == "Incubator") kind = kIncubator;
  else return false;
  return true;
}

BOOL CTemperatureSensor::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  ParseDummyMode();
  std::string text;
  kindText_ = record.ReadText("Kind", text) ? text : std::string();
  KindOf(kindText_, kind_);
  SetSubAddress(record.ReadText("Control Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0);
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  long value = 0;
  limit_ = record.ReadInt("Temperature Limit", value) ? value : 0;
  const CSystemInfo* info = SystemInformation();
  // Without system information the fields are read as well. For a database not above 2.5, and for
  // each absent field, the member defaults stay.
  if (!info || info->DatabaseVersionAbove(2, 5)) {
    double number = 0;
    if (record.ReadText("Update Interval", text)) interval_ = Seconds(text);
    if (record.ReadDouble("a0", number)) a0_ = number;
    if (record.ReadDouble("a1", number)) a1_ = number;
    if (record.ReadDouble("a2", number)) a2_ = number;
  }
  SetTableName(kTable);
  return TRUE;
}

// May be called again: the old command is dropped first. Each failure returns before polling is
// registered.
BOOL CTemperatureSensor::Init() {
  SetState(200);
  command_.reset();
  CInterfaces* link = nullptr;
  auto find = [&] {
    link = InterfaceRegistry::Instance().Find(InterfaceText());
    if (!link) {
      ReportError(InterfaceText() + ": Interface not found");
      SetLastErrorCode(eErrorCodeNoInterface);
    }
    return link != nullptr;
  };
  switch (kind_) {
    case kUserport: command_ = std::make_unique<CCmdTemperatureSensorUserport>(IsSimulated()); break;
    case kIncubator:
      command_ = std::make_unique<CCmdTemperatureSensorIncubator>(IsSimulated());
      if (!find()) return FALSE;
      break;
    // Here the interface decides the command, not the sensor kind; an interface of another kind
    // leaves command_ empty and ends in error 211 below.
    default:
      if (!find()) return FALSE;
      if (link->Kind() == 501) command_ = std::make_unique<CCmdTemperatureSensorCan>(IsSimulated());
      if (link->Kind() == 502) command_ = std::make_unique<CCmdTemperatureSensorALMEMO>(IsSimulated());
      break;
  }
  if (!command_) {
    ReportErrorCode(211);
    return FALSE;
  }
  // link is still null for a userport sensor, which looks up no interface.
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, 0);
  command_->SetQuiet(Quiet());
  command_->SetControlName(InterfaceText());
  command_->SetPolynomial(a0_, a1_, a2_);
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    return FALSE;
  }
  SetState(201);
  double value = 0;
  if (!command_->GetTemperature(&value)) {
    ReportError("Can't read temperature");
    return FALSE;
  }
  // A first good reading replaces the default of 20 before anyone polls.
  temperature_ = value;
  if (ManualControl()) polled_ = RegisterForPolling();
  return TRUE;
}

void CTemperatureSensor::Release() {
  // Polling ends before the command it uses is destroyed. Clearing polled_ makes a second call,
  // such as the one from the destructor, skip the unregistering.
  if (ManualControl() && polled_) UnregisterFromPolling();
  polled_ = false;
  command_.reset();
}

bool CTemperatureSensor::GetTemperatureLimit(double* limit) {
  if (limit) *limit = double(limit_);
  return true;
}

bool CTemperatureSensor::GetTemperature(double* temperature) {
  bool ok = true;
  // A manually controlled sensor answers with the last stored value and reports success. After a
  // failed direct read the caller gets the older value together with false.
  if (!ManualControl() && command_) {
    double value = 0;
    ok = command_->GetTemperature(&value);
    if (ok) temperature_ = value;
  }
  if (temperature) *temperature = temperature_;
  return ok;
}

void CTemperatureSensor::Update() {
  if (!command_ || !polled_) return;
  const uint64_t now = platform::NowMs();
  // The first call reads at once. With an interval of 300, 299999 ms count as 299 seconds and are
  // skipped; 300000 ms are due.
  if (updated_ && long((now - lastUpdateMs_) / 1000) < interval_) return;
  updated_ = true;
  // Stamped before the read, so a failed read also waits a full interval before the next try.
  lastUpdateMs_ = now;
  double value = 0;
  // A failed read is reported and leaves the history as it is: it never
  // enters as 0 degrees.
  if (!command_->GetTemperature(&value)) {
    ReportErrorCode(232);
    return;
  }
  temperature_ = value;
  AddToHistory(value);
}

}  // namespace yrel::hardware
