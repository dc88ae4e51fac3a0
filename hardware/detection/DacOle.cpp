/*
 * Supplies what the DAC kinds share: the automation object bound for the life of the device, the
 * process-wide list of devices by name, and fallback operations. A fallback reports the class and
 * method name and returns 0 or false, so a kind that leaves out an override shows up as a reported
 * call.
 */
#include "hardware/detection/DacOle.h"

#include "hardware/detection/DacDispatch.h"

namespace yrel::hardware {

CDACOle::CDACOle(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra DACs");
  // The derived part is not built yet at this point, so a virtual call through this pointer would
  // still reach the base versions.
  dispatch_ = MakeBoundDispatch<DacDispatch>(this);
}

CDACOle::~CDACOle() { DropBoundDispatch(dispatch_); }

// A caller that passes the pointer on to a COM client has to add the reference for that client
// itself.
IDispatch* CDACOle::GetDispatch() const { return dispatch_; }

NamedDevices<CDACOle>& CDACOle::Devices() {
  // Made on the first call and never deleted, so the map stays usable while other static objects
  // are destroyed at exit.
  static NamedDevices<CDACOle>* devices = new NamedDevices<CDACOle>();
  return *devices;
}

// The collection's operations: the kinds override them.
double CDACOle::ReadVoltage() {
  ReportBaseClassCall("CDacsColl", "ReadVoltage");
  return 0;
}
bool CDACOle::WriteVoltage(double) {
  ReportBaseClassCall("CDacsColl", "WriteVoltage");
  return false;
}
double CDACOle::ReadMaxVoltage() {
  ReportBaseClassCall("CDacsColl", "ReadMaxVoltage");
  return 0;
}
double CDACOle::ReadMinVoltage() {
  ReportBaseClassCall("CDacsColl", "ReadMinVoltage");
  return 0;
}
int CDACOle::ReadMaxValue() {
  ReportBaseClassCall("CDacsColl", "ReadMaxValue");
  return 0;
}
int CDACOle::ReadMinValue() {
  ReportBaseClassCall("CDacsColl", "ReadMinValue");
  return 0;
}
bool CDACOle::ValueOut(int) {
  ReportBaseClassCall("CDacsColl", "ValueOut");
  return false;
}
int CDACOle::ReadValue() {
  ReportBaseClassCall("CDacsColl", "ReadValue");
  return 0;
}
bool CDACOle::RebootDevice() {
  // The name reported is "Reboot", not the method's own name; look for that when tracing a message
  // back.
  ReportBaseClassCall("CDacsColl", "Reboot");
  return false;
}
int CDACOle::CalcValueFromVoltage(double) {
  ReportBaseClassCall("CDacsColl", "CalcValueFromVoltage");
  return 0;
}
double CDACOle::CalcVoltageFromValue(int) {
  ReportBaseClassCall("CDacsColl", "CalcVoltageFromValue");
  return 0;
}
bool CDACOle::SetTable(int, bool) {
  ReportBaseClassCall("CDacsColl", "SetTable");
  return false;
}
bool CDACOle::SetTableInterpolate(int, int) {
  ReportBaseClassCall("CDacsColl", "SetTableInterpolate");
  return false;
}

}  // namespace yrel::hardware
