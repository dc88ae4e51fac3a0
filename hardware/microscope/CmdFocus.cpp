#include "hardware/microscope/CmdFocus.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"

namespace yrel::hardware {
namespace {

bool Base(const CCmdFocus* object, const char* operation) {
  object->ReportBaseClassCall("CCmdFocus", operation);
  return false;
}

}  // namespace

bool CCmdFocus::GetMode(short&, int) { return Base(this, "GetMode"); }
bool CCmdFocus::SetMode(int, int) { return Base(this, "SetMode"); }
bool CCmdFocus::GetFoc(double&) { return Base(this, "GetFoc"); }
bool CCmdFocus::SetFoc(double) { return Base(this, "SetFoc"); }
bool CCmdFocus::SetFocSpeed(short) { return Base(this, "SetFocSpeed"); }
bool CCmdFocus::MoveFoc(double) { return Base(this, "MoveFoc"); }
bool CCmdFocus::GoFoc(double) { return Base(this, "GoFoc"); }
bool CCmdFocus::StopFoc() { return Base(this, "StopFoc"); }
bool CCmdFocus::GetFocSpeed(double&) { return Base(this, "GetFocSpeed"); }
bool CCmdFocus::GetLowerLimit(long&) { return Base(this, "GetLowerLimit"); }
bool CCmdFocus::GetUpperLimit(long&) { return Base(this, "GetUpperLimit"); }
bool CCmdFocus::SetLowerLimit(long) { return Base(this, "SetLowerLimit"); }
bool CCmdFocus::SetUpperLimit(long) { return Base(this, "SetUpperLimit"); }
bool CCmdFocus::SetFocMotorParam(int, int, int) { return Base(this, "SetFocMotorParam"); }
bool CCmdFocus::SetFocAcceleration(short) { return Base(this, "SetFocAcceleration"); }
bool CCmdFocus::GetFocSampleTimer(short&) { return Base(this, "GetFocSampleTimer"); }
bool CCmdFocus::SetFocSampleTimer(short) { return Base(this, "SetFocSampleTimer"); }
bool CCmdFocus::SetFocWorkPos(bool) { return Base(this, "SetFocWorkPos"); }
bool CCmdFocus::GetFocWorkPos(short&) { return Base(this, "GetFocWorkPos"); }
bool CCmdFocus::ReadTrapezFlag(unsigned char&) { return Base(this, "ReadTrapezFlag"); }
bool CCmdFocus::GetValue(long&) { return Base(this, "GetValue"); }
bool CCmdFocus::SetValue(long) { return Base(this, "SetValue"); }
bool CCmdFocus::FindEndPos(double&, bool) { return Base(this, "FindEndPos"); }
bool CCmdFocus::GetControlFlags(short&) { return Base(this, "GetControlFlags"); }
bool CCmdFocus::SetControlFlags(short) { return Base(this, "SetControlFlags"); }
bool CCmdFocus::ReadParfocalByPosition(int, long&) { return Base(this, "ReadParfocalByPosition"); }
bool CCmdFocus::WriteParfocalByPosition(int, long) { return Base(this, "WriteParfocalByPosition"); }
bool CCmdFocus::ReadFocusStepByPosition(int, long&) { return Base(this, "ReadFocusStepByPosition"); }
bool CCmdFocus::WriteFocusStepByPosition(int, long) { return Base(this, "WriteFocusStepByPosition"); }
bool CCmdFocus::SetPrecisionMoveMode(int) { return Base(this, "SetPrecisionMoveMode"); }
bool CCmdFocus::GetPrecisionMoveMode(int&) { return Base(this, "GetPrecisionMoveMode"); }
bool CCmdFocus::MoveFocWithAcknowledge(double, double&) { return Base(this, "MoveFocWithAcknowledge"); }
bool CCmdFocus::SwitchMotor(bool) { return Base(this, "SwitchMotor"); }
bool CCmdFocus::GetFocWithoutCorr(long&) { return Base(this, "GetFocWithoutCorr"); }

double CCmdFocus::CalcNearestSpeed(double) {
  Base(this, "CalcNearestSpeed");
  return 0.0;
}

double CCmdFocus::CalcAccelerationDistance(double) {
  Base(this, "CalcAccelerationDistance");
  return 0.0;
}

long CCmdFocus::CalcTimeForAcceleration(double) {
  Base(this, "CalcTimeForAcceleration");
  return 0;
}

std::string CCmdFocus::StepsToHex6(double steps) {
  const double rounded = std::floor(steps + 0.5);
  const long value = long(std::clamp(rounded, -double(0x800000), double(0x7FFFFF)));
  return FormatHex(value, 6);
}

void CCmdFocus::FireFocusEvent(long property, const VARIANT& value) const {
  if (CHardwareSystem::Current()) FireHardwareEvent(5, deviceName_, property, value);
}

bool CCmdFocus::HasInterface() {
  if (Interface()) return true;
  ReportErrorCode(211);
  return false;
}

bool CCmdFocus::Send(const std::string& command) {
  if (!HasInterface()) return false;
  return Interface()->SendCmd(command);
}

bool CCmdFocus::Query(const std::string& command, std::string& answer) {
  if (!HasInterface()) return false;
  return Interface()->SendCmdWait4Answer(command, answer);
}

bool CCmdFocus::Ask(const std::string& command, std::string& answer, bool locked) {
  if (!Interface()) return HasInterface();
  const bool ok = locked ? QueryCommand(command, answer) : Query(command, answer);
  if (!ok) ReportError(MessageText(228) + command.substr(0, command.find('\r')));
  return ok;
}

bool CCmdFocus::ReadPosition(double& steps, bool locked) {
  std::string answer;
  if (Ask("Zp\r", answer, locked)) {
    steps = double(HexAnswerToLong24(answer));
    return true;
  }
  if (!Interface()) return false;
  const std::string pending = Interface()->ReadAnswer('\r', 0);
  ReportError(pending + " Update Error");
  std::string text;
  if (CheckNodeError(&text, false, true)) {
    const std::string error = TakeLastNodeError();
    if (!error.empty()) ReportError(error + " Update Error");
  }
  return false;
}

void CCmdFocus::ReadNodeError(bool report) {
  std::string text;
  CheckNodeError(&text, false, report);
}

bool CCmdFocus::BeginInit(BOOL& done) {
  SetAccessible(false);
  if (Simulated()) {
    done = TRUE;
    return false;
  }
  if (!HasInterface()) {
    done = FALSE;
    return false;
  }
  return true;
}

}  // namespace yrel::hardware
