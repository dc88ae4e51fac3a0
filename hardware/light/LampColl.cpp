#include "hardware/light/LampColl.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CLampColl";
}

CLampColl::CLampColl(std::string className) : CKqvObject(std::move(className)) { SetTableName("Ketra Lamps"); }

bool CLampColl::GetVoltage(double&) { return ReportBaseClassCall(kClass, "GetVoltage"), false; }
bool CLampColl::GetVoltagePerc(double&) { return ReportBaseClassCall(kClass, "GetVoltagePerc"), false; }
bool CLampColl::SetVoltage(double, bool) { return ReportBaseClassCall(kClass, "SetVoltage"), false; }
bool CLampColl::ReadLampRemote(bool&) { return ReportBaseClassCall(kClass, "ReadLampRemote"), false; }
bool CLampColl::WriteLampRemote(bool) { return ReportBaseClassCall(kClass, "WriteLampRemote"), false; }
bool CLampColl::ReadOnOff(bool&) { return ReportBaseClassCall(kClass, "ReadOnOff"), false; }
bool CLampColl::WriteOnOff(bool) { return ReportBaseClassCall(kClass, "WriteOnOff"), false; }
bool CLampColl::ReadLamp3200K(bool&) { return ReportBaseClassCall(kClass, "ReadLamp3200K"), false; }
bool CLampColl::WriteLamp3200K(bool) { return ReportBaseClassCall(kClass, "WriteLamp3200K"), false; }
double CLampColl::MaxVoltageOut() { return ReportBaseClassCall(kClass, "MaxVoltageOut"), 0; }
double CLampColl::MinVoltageOut() { return ReportBaseClassCall(kClass, "MinVoltageOut"), 0; }
double CLampColl::MaxVoltageIn() { return ReportBaseClassCall(kClass, "MaxVoltageIn"), 0; }
double CLampColl::MinVoltageIn() { return ReportBaseClassCall(kClass, "MinVoltageIn"), 0; }
bool CLampColl::GetIntensityPerc(double&) { return ReportBaseClassCall(kClass, "GetIntensityPerc"), false; }
bool CLampColl::SetIntensityPerc(double) { return ReportBaseClassCall(kClass, "SetIntensityPerc"), false; }
bool CLampColl::ReadActiveLevel(long&) { return ReportBaseClassCall(kClass, "ReadActiveLevel"), false; }
bool CLampColl::ReadLampHours(long&) { return ReportBaseClassCall(kClass, "ReadLampHours"), false; }
bool CLampColl::ActivateLevel(long) { return ReportBaseClassCall(kClass, "ActivateLevel"), false; }
long CLampColl::GetLampPossibilities() { return ReportBaseClassCall(kClass, "GetLampPossibilities"), 0; }
bool CLampColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
bool CLampColl::InitCalib(long) { return ReportBaseClassCall(kClass, "_InitCalib"), false; }
bool CLampColl::AddCalibValues(double, double, double) { return ReportBaseClassCall(kClass, "_AddCalibValues"), false; }
bool CLampColl::Calibrate(double) { return ReportBaseClassCall(kClass, "_bCalibrate"), false; }
bool CLampColl::RebootDevice() { return ReportBaseClassCall(kClass, "Reboot"), false; }

}  // namespace yrel::hardware
