/*
 * Holds the process-wide list of supplies and the fallback operations, which report the call and
 * return 0, false or null when a kind has no override.
 */
#include "hardware/detection/HvSupplyOle.h"

namespace yrel::hardware {

NamedDevices<CHVSupplyOle>& CHVSupplyOle::Devices() {
  // Never deleted, so no destructor runs at exit; the supplies go when the list is cleared.
  static NamedDevices<CHVSupplyOle>* devices = new NamedDevices<CHVSupplyOle>();
  return *devices;
}

double CHVSupplyOle::ReadVoltage() {
  ReportBaseClassCall("CHVSuppliesColl", "ReadVoltage");
  return 0;
}
bool CHVSupplyOle::WriteVoltage(double) {
  ReportBaseClassCall("CHVSuppliesColl", "WriteVoltage");
  return false;
}
double CHVSupplyOle::ReadMaxVoltage() {
  ReportBaseClassCall("CHVSuppliesColl", "ReadMaxVoltage");
  return 0;
}
double CHVSupplyOle::ReadMinVoltage() {
  ReportBaseClassCall("CHVSuppliesColl", "ReadMinVoltage");
  return 0;
}
// Callers have to expect null here.
CDACOle* CHVSupplyOle::GetDac() {
  ReportBaseClassCall("CHVSuppliesColl", "GetDac");
  return nullptr;
}
double CHVSupplyOle::InputToOutputVoltage(double) {
  ReportBaseClassCall("CHVSuppliesColl", "InputToOutputVoltage");
  return 0;
}

}  // namespace yrel::hardware
