/*
 * Gives the sensor kind its table name and fallback operations that report the call and fail,
 * leaving the output argument unwritten.
 */
#include "hardware/microscope/TemperatureSensorColl.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CTemperatureSensorColl";
}

CTemperatureSensorColl::CTemperatureSensorColl(std::string className) : CKqvObject(std::move(className)) {
  SetTableName(kTable);
}

bool CTemperatureSensorColl::GetTemperatureLimit(double*) {
  // The comma operator runs the report first and then yields false as the result.
  return ReportBaseClassCall(kClass, "GetTemperatureLimit"), false;
}
bool CTemperatureSensorColl::GetTemperature(double*) { return ReportBaseClassCall(kClass, "GetTemperature"), false; }

bool CTemperatureSensorColl::RebootDevice() {
  SetTableName(kTable);
  return Reboot();
}

}  // namespace yrel::hardware
