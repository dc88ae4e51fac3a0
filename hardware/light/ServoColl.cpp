#include "hardware/light/ServoColl.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CServoColl";
}

CServoColl::CServoColl(std::string className) : CKqvObject(std::move(className)) { SetTableName("Ketra Servos"); }

bool CServoColl::WriteValue(int) { return ReportBaseClassCall(kClass, "WriteValue"), false; }
bool CServoColl::ReadValue(int&) { return ReportBaseClassCall(kClass, "ReadValue"), false; }
int CServoColl::ReadMaxValue() { return ReportBaseClassCall(kClass, "ReadMaxValue"), 0; }
int CServoColl::ReadMinValue() { return ReportBaseClassCall(kClass, "ReadMinValue"), 0; }
double CServoColl::ReadMaxPosition() { return ReportBaseClassCall(kClass, "ReadMaxPosition"), 0.0; }
double CServoColl::ReadMinPosition() { return ReportBaseClassCall(kClass, "ReadMinPosition"), 0.0; }
int CServoColl::ReadStatus() { return ReportBaseClassCall(kClass, "ReadStatus"), 0; }
bool CServoColl::ReadPosition(double&) { return ReportBaseClassCall(kClass, "ReadPosition"), false; }
bool CServoColl::WritePosition(double) { return ReportBaseClassCall(kClass, "WritePosition"), false; }
bool CServoColl::ReadTargetValue(int& value) {
  value = 0;
  return false;
}
bool CServoColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
double CServoColl::ReadUpperLimit() { return ReportBaseClassCall(kClass, "ReadUpperLimit"), 0.0; }
double CServoColl::ReadLowerLimit() { return ReportBaseClassCall(kClass, "ReadLowerLimit"), 0.0; }
void CServoColl::WriteUpperLimit(double) { ReportBaseClassCall(kClass, "WriteUpperLimit"); }
void CServoColl::WriteLowerLimit(double) { ReportBaseClassCall(kClass, "WriteLowerLimit"); }
double CServoColl::ReadMotorIncrement() { return ReportBaseClassCall(kClass, "ReadMotorIncrement"), 0.0; }
bool CServoColl::RebootDevice() { return ReportBaseClassCall(kClass, "Reboot"), false; }
double CServoColl::dValueToPosition(int) { return ReportBaseClassCall(kClass, "dValueToPosition"), 0.0; }
int CServoColl::lPositionToValue(double) { return ReportBaseClassCall(kClass, "lPositionToValue"), 0; }
bool CServoColl::WriteFirmwareOffset(int) { return ReportBaseClassCall(kClass, "_WriteFirmwareOffset"), false; }
bool CServoColl::ReadFirmwareOffset(int&) { return ReportBaseClassCall(kClass, "_ReadFirmwareOffset"), false; }
bool CServoColl::SaveCurrentPositionToDB(bool) {
  return ReportBaseClassCall(kClass, "_SaveCurrentPositionToDB"), false;
}
double CServoColl::TargetPosition() { return ReportBaseClassCall(kClass, "_dTargetPosition"), 0.0; }
void CServoColl::SetCalibrationConstants(double, double) {}
void CServoColl::GetCalibrationConstants(double& a0, double& a1) { a0 = a1 = 0; }

}  // namespace yrel::hardware
