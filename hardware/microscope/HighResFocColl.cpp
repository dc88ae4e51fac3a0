/*
 * Gives the focus kind's operations a body that reports the class and method name through
 * ReportBaseClassCall and then answers a neutral value. A drive class that leaves out an override
 * therefore still links and runs, and the report names the operation that was reached. Nothing
 * here touches a device or keeps a position; the only state set is the table name, which the
 * constructor and RebootDevice both set to kTable.
 */
#include "hardware/microscope/HighResFocColl.h"

namespace yrel::hardware {
namespace {
// Reported as the class name whatever className the constructor was given, so a report points at
// this base and not at the derived drive.
constexpr const char* kClass = "CHighResFocColl";
}

CHighResFocColl::CHighResFocColl(std::string className) : CKqvObject(std::move(className)) { SetTableName(kTable); }

// The comma operator runs the report first, drops its result and yields the value after it; the
// bodies below use the same form.
bool CHighResFocColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
bool CHighResFocColl::ZSectStart(double, double, double) { return ReportBaseClassCall(kClass, "ZSectStart"), false; }
bool CHighResFocColl::ZSectStep() { return ReportBaseClassCall(kClass, "ZSectStep"), false; }
bool CHighResFocColl::ZSectFinish() { return ReportBaseClassCall(kClass, "ZSectFinish"), false; }
bool CHighResFocColl::MoveToPosition(double) { return ReportBaseClassCall(kClass, "MoveToPosition"), false; }
bool CHighResFocColl::PriorityPosition(long) { return ReportBaseClassCall(kClass, "PriorityPosition"), false; }
double CHighResFocColl::ReadPosition() { return ReportBaseClassCall(kClass, "ReadPosition"), 0.0; }
double CHighResFocColl::ReadStep(bool) { return ReportBaseClassCall(kClass, "ReadStep"), 0.0; }
double CHighResFocColl::GetStep() { return ReportBaseClassCall(kClass, "GetStep"), 0.0; }
bool CHighResFocColl::SetStep(double) { return ReportBaseClassCall(kClass, "SetStep"), false; }
double CHighResFocColl::MinPosition() { return ReportBaseClassCall(kClass, "MinPosition"), 0.0; }
double CHighResFocColl::MaxPosition() { return ReportBaseClassCall(kClass, "MaxPosition"), 0.0; }
double CHighResFocColl::MinCalibrate() { return ReportBaseClassCall(kClass, "MinCalibrate"), 0.0; }
double CHighResFocColl::MaxCalibrate() { return ReportBaseClassCall(kClass, "MaxCalibrate"), 0.0; }
bool CHighResFocColl::IsManuellCalibratable() { return ReportBaseClassCall(kClass, "IsManuellCalibratable"), false; }
bool CHighResFocColl::RealizeFocusZfinLeveling() {
  return ReportBaseClassCall(kClass, "RealizeFocusZfinLeveling"), false;
}
double CHighResFocColl::GetCalibrate() { return ReportBaseClassCall(kClass, "GetCalibrate"), 0.0; }
double CHighResFocColl::MaxRange() { return ReportBaseClassCall(kClass, "MaxRange"), 0.0; }
bool CHighResFocColl::SetZoomValue(long) { return ReportBaseClassCall(kClass, "SetZoomValue"), false; }
bool CHighResFocColl::GetZfinBorders(double& minimum, double& maximum) {
  // Both outputs are written before the report, so a caller that ignores the false answer reads 0
  // and not an unset variable.
  minimum = maximum = 0;
  return ReportBaseClassCall(kClass, "GetZfinBorders"), false;
}
bool CHighResFocColl::SetCalibrateFromStage(double) {
  return ReportBaseClassCall(kClass, "SetCalibrateFromStage"), false;
}
void CHighResFocColl::SetStageNull(double) { ReportBaseClassCall(kClass, "SetStageNull"); }
bool CHighResFocColl::CalcStepsizeForSectioning(double, long, long& dacStep, long& zoom) {
  dacStep = zoom = 0;
  return ReportBaseClassCall(kClass, "CalcStepsizeForSectioning"), false;
}
// The answer is -1 because 0 is a value that a piezo drive gives, namely when its record holds no
// revolver position.
long CHighResFocColl::ReadObjectivePosition() { return ReportBaseClassCall(kClass, "ReadObjectivePosition"), -1; }
void CHighResFocColl::SetPiezoMode(long) { ReportBaseClassCall(kClass, "SetPiezoMode"); }

// The table name is set again before Reboot, so the record is looked up in this kind's table even
// if the name was changed since construction. The answer is Reboot's own.
bool CHighResFocColl::RebootDevice() {
  SetTableName(kTable);
  return Reboot();
}

}  // namespace yrel::hardware
