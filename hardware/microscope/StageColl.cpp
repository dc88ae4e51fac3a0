/*
 * Supplies the fallback bodies of the stage operations, which run when an object's class has no
 * override. Each reports the call and then answers false or 0, or just returns where there is no
 * result. Output pointers are not written, so a caller that goes on to use those values must set
 * them beforehand.
 */
#include "hardware/microscope/StageColl.h"

namespace yrel::hardware {
namespace {
// Given to the report instead of the constructor's className, so a fallback reached through a
// derived object is still reported under CStageColl.
constexpr const char* kClass = "CStageColl";
}

CStageColl::CStageColl(std::string className) : CKqvObject(std::move(className)) { SetTableName(kTable); }

// The comma operator makes the report first and then yields false as the return value.
bool CStageColl::GetStagePosition(double*, double*) { return ReportBaseClassCall(kClass, "GetStagePosition"), false; }
bool CStageColl::GetStagePositionfromMemory(double*, double*) {
  return ReportBaseClassCall(kClass, "GetStagePositionfromMemory"), false;
}
bool CStageColl::MoveToPosXY(int, int) { return ReportBaseClassCall(kClass, "MoveToPosXY"), false; }
bool CStageColl::WaitForStop() { return ReportBaseClassCall(kClass, "WaitForStop"), false; }
bool CStageColl::ZeroPosition() { return ReportBaseClassCall(kClass, "ZeroPosition"), false; }
bool CStageColl::GetStageMode(short*, int) { return ReportBaseClassCall(kClass, "GetStageMode"), false; }
bool CStageColl::SetStageMode(int, int) { return ReportBaseClassCall(kClass, "SetStageMode"), false; }
bool CStageColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
bool CStageColl::MoveToPositionThread(double, double) {
  return ReportBaseClassCall(kClass, "MoveToPositionThread"), false;
}
bool CStageColl::SetMotorSpeedIndex(int) { return ReportBaseClassCall(kClass, "SetMotorSpeedIndex"), false; }
// 0 is also a usable index into CStage's three-entry speed tables, so the answer alone does not
// show that the fallback ran.
int CStageColl::GetMotorSpeedIndex() { return ReportBaseClassCall(kClass, "GetMotorSpeedIndex"), 0; }
double CStageColl::GetMotorSpeed(int) { return ReportBaseClassCall(kClass, "GetMotorSpeed"), 0.0; }
bool CStageColl::GetUpperLimit(int, double*) { return ReportBaseClassCall(kClass, "GetUpperLimit"), false; }
bool CStageColl::GetLowerLimit(int, double*) { return ReportBaseClassCall(kClass, "GetLowerLimit"), false; }
bool CStageColl::SetUpperLimit(int, double) { return ReportBaseClassCall(kClass, "SetUpperLimit"), false; }
bool CStageColl::SetLowerLimit(int, double) { return ReportBaseClassCall(kClass, "SetLowerLimit"), false; }
void CStageColl::SetZfinNull() { ReportBaseClassCall(kClass, "SetZfinNull"); }
bool CStageColl::FindLowerLimit(int*, int*) { return ReportBaseClassCall(kClass, "FindLowerLimit"), false; }
void CStageColl::AbortFindLimit() { ReportBaseClassCall(kClass, "AbortFindLimit"); }
bool CStageColl::bFindLowerLimitRawCoords(double*, double*) {
  return ReportBaseClassCall(kClass, "bFindLowerLimitRawCoords"), false;
}
// CStage declares no override of this one, unlike the other reporting operations here.
void CStageColl::SendMarkEvent() { ReportBaseClassCall(kClass, "SendMarkEvent"); }
bool CStageColl::IsHandwheel() { return ReportBaseClassCall(kClass, "IsHandwheel"), false; }

// Sets the table name again first, so Reboot starts from kTable whatever name was set since
// construction.
bool CStageColl::RebootDevice() {
  SetTableName(kTable);
  return Reboot();
}

}  // namespace yrel::hardware
