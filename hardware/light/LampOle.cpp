#include "hardware/light/LampOle.h"

#include <cstdlib>

#include "hardware/light/LampDispatch.h"

namespace yrel::hardware {

CLampOle::CLampOle(std::string className) : CLampColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<LampDispatch>(this);
}

CLampOle::~CLampOle() { DropBoundDispatch(dispatch_); }

IDispatch* CLampOle::GetDispatch() const { return dispatch_; }

NamedDevices<CLampOle>& CLampOle::Devices() {
  static NamedDevices<CLampOle>* devices = new NamedDevices<CLampOle>();
  return *devices;
}

BOOL CLampOle::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  auto real = [&record](const char* column) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : 0.0;
  };
  minimumIn_ = real("MinValue_Input");
  maximumIn_ = real("MaxValue_Input");
  minimumOut_ = real("MinValue_Output");
  maximumOut_ = real("MaxValue_Output");
  if (minimumIn_ < 0) minimumIn_ = 0;
  if (minimumOut_ < 0) minimumOut_ = 0;
  bool flag = false;
  SetManualControl(record.ReadBool("Control Manual", flag) && flag);
  std::string text;
  SetFirmwareAutomationKind(record.ReadText("Kind of FW Automation", text) ? text : std::string());
  reflected_ = record.ReadBool("Is Reflected Light", flag) && flag;
  long delay = 0;
  busyMs_ = record.ReadInt("Delay ms", delay) ? delay : 1000;
  return TRUE;
}

void CLampOle::SetReflectedLight(bool on) {
  reflected_ = on;
  SetTableName("Available Lamps");
  if (SelectByAvailableId(Name()) == 1)
    WriteBoolField("Is Reflected Light", on);
  else
    ReportError(Name() + " in DB not found!");
  CloseTable();
  SetTableName("Ketra Lamps");
}

}  // namespace yrel::hardware
