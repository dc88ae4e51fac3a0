/*
 * Supplies the fallback bodies for the virtual focus operations that a device kind does not
 * override. Each body passes the class name and its own method name to ReportBaseClassCall, then
 * returns a fixed false, 0, 0.0 or -1 where it has a result. No body reads an argument or writes a
 * reference parameter, so a caller's output variable keeps the value it had before the call. A
 * returned 0 can look like a real reading, which leaves the report as the only sign that no device
 * answered. The method names are plain strings and have to be changed by hand along with a rename.
 */
#include "hardware/microscope/FocusColl.h"

namespace yrel::hardware {

bool CFocusColl::MoveToPosition(double, bool) {
  ReportBaseClassCall("CFocusColl", "MoveToPosition");
  return false;
}

bool CFocusColl::MoveToPosCorr(double) {
  ReportBaseClassCall("CFocusColl", "MoveToPosCorr");
  return false;
}

bool CFocusColl::GoWithSpeed(double) {
  ReportBaseClassCall("CFocusColl", "GoWithSpeed");
  return false;
}

bool CFocusColl::WorkPosition(bool) {
  ReportBaseClassCall("CFocusColl", "WorkPosition");
  return false;
}

bool CFocusColl::ZeroPosition() {
  ReportBaseClassCall("CFocusColl", "ZeroPosition");
  return false;
}

bool CFocusColl::MoveToPosCorrThread(double, bool) {
  ReportBaseClassCall("CFocusColl", "MoveToPosCorrThread");
  return false;
}

bool CFocusColl::MoveToPositionThread(double) {
  ReportBaseClassCall("CFocusColl", "MoveToPositionThread");
  return false;
}

bool CFocusColl::SetFocusMode(long, int) {
  ReportBaseClassCall("CFocusColl", "SetFocusMode");
  return false;
}

// The value stays as the caller set it, and FocusDispatch relies on that: get_bSwitchOnManual
// starts from 1 and so answers yes through this body, while get_bLimits starts from 0 and answers
// no.
bool CFocusColl::GetFocusMode(long&, int) {
  ReportBaseClassCall("CFocusColl", "GetFocusMode");
  return false;
}

// 0 is also one of the modes 0 to 3 that FocusDispatch can set, so the result alone does not show
// that the mode is unsupported.
long CFocusColl::GetZStepMode() {
  ReportBaseClassCall("CFocusColl", "GetZStepMode");
  return 0;
}

void CFocusColl::SetZStepMode(long) {
  ReportBaseClassCall("CFocusColl", "SetZStepMode");
}

// With the lower limit also 0.0, the pair describes an empty range. FocusDispatch still adds the
// user offset, so an offset of 12.5 shows both limits as 12.5.
double CFocusColl::GetUpperLimit() {
  ReportBaseClassCall("CFocusColl", "GetUpperLimit");
  return 0.0;
}

double CFocusColl::GetLowerLimit() {
  ReportBaseClassCall("CFocusColl", "GetLowerLimit");
  return 0.0;
}

bool CFocusColl::SetUpperLimit(double) {
  ReportBaseClassCall("CFocusColl", "SetUpperLimit");
  return false;
}

bool CFocusColl::SetLowerLimit(double) {
  ReportBaseClassCall("CFocusColl", "SetLowerLimit");
  return false;
}

// The requested speed is not echoed back; a caller that uses the answer as its speed gets a
// standstill.
double CFocusColl::CalcNearestSpeed(double) {
  ReportBaseClassCall("CFocusColl", "CalcNearestSpeed");
  return 0.0;
}

// Through FocusDispatch this reading shows as the bare user offset, since 0.0 plus the offset is
// all that is left.
double CFocusColl::ReadPosition(bool) {
  ReportBaseClassCall("CFocusColl", "ReadPosition");
  return 0.0;
}

double CFocusColl::ReadStep() {
  ReportBaseClassCall("CFocusColl", "ReadStep");
  return 0.0;
}

// This is 0.0 and not 1.0, so multiplying by it wipes out a value instead of leaving it unchanged.
double CFocusColl::GetRefractionCorr() {
  ReportBaseClassCall("CFocusColl", "GetRefractionCorr");
  return 0.0;
}

void CFocusColl::SetRefractionCorr(double) {
  ReportBaseClassCall("CFocusColl", "SetRefractionCorr");
}

bool CFocusColl::GetConnectZfinToFocus() {
  ReportBaseClassCall("CFocusColl", "GetConnectZfinToFocus");
  return false;
}

void CFocusColl::SetConnectZfinToFocus(bool) {
  ReportBaseClassCall("CFocusColl", "SetConnectZfinToFocus");
}

// There is no status beside the count: bGetStepPosition stores this 0 and still answers 1.
long CFocusColl::ReadStepPosition() {
  ReportBaseClassCall("CFocusColl", "ReadStepPosition");
  return 0;
}

long CFocusColl::ReadStepPositionWithoutCorr() {
  ReportBaseClassCall("CFocusColl", "ReadStepPositionWithoutCorr");
  return 0;
}

double CFocusColl::ReadMinStackStep() {
  ReportBaseClassCall("CFocusColl", "ReadMinStackStep");
  return 0.0;
}

// The bool result tells whether the read worked, not whether parfocal is on; the state would come
// back in the reference, which is untouched here.
bool CFocusColl::ReadParfocalActivation(bool&) {
  ReportBaseClassCall("CFocusColl", "ReadParfocalActivation");
  return false;
}

bool CFocusColl::WriteParfocalActivation(bool) {
  ReportBaseClassCall("CFocusColl", "WriteParfocalActivation");
  return false;
}

bool CFocusColl::ReadParfocalByPosition(int, double&) {
  ReportBaseClassCall("CFocusColl", "ReadParfocalByPosition");
  return false;
}

bool CFocusColl::WriteParfocalByPosition(int, double) {
  ReportBaseClassCall("CFocusColl", "WriteParfocalByPosition");
  return false;
}

bool CFocusColl::WriteFocusStepByPosition(int, long) {
  ReportBaseClassCall("CFocusColl", "WriteFocusStepByPosition");
  return false;
}

bool CFocusColl::ReadFocusStepByPosition(int, long&) {
  ReportBaseClassCall("CFocusColl", "ReadFocusStepByPosition");
  return false;
}

// Neither bound is written, so a caller must test the result or preset both variables before using
// them.
bool CFocusColl::ReadFocusStepRange(long&, long&) {
  ReportBaseClassCall("CFocusColl", "ReadFocusStepRange");
  return false;
}

bool CFocusColl::MotorOn(bool) {
  ReportBaseClassCall("CFocusColl", "MotorOn");
  return false;
}

// DeleteCollection ignores this result, so a false here does not stop the shutdown of the
// remaining devices.
bool CFocusColl::Cleanup() {
  ReportBaseClassCall("CFocusColl", "Cleanup");
  return false;
}

// One such false turns the combined answer of bRebootAll into no, though the other devices are
// still rebooted.
bool CFocusColl::RebootDevice() {
  ReportBaseClassCall("CFocusColl", "RebootDevice");
  return false;
}

bool CFocusColl::ZSectStartZfin(double, double, double) {
  ReportBaseClassCall("CFocusColl", "ZSectStartZfin");
  return false;
}

bool CFocusColl::ZSectStepZfin() {
  ReportBaseClassCall("CFocusColl", "ZSectStepZfin");
  return false;
}

bool CFocusColl::ZSectFinishZfin() {
  ReportBaseClassCall("CFocusColl", "ZSectFinishZfin");
  return false;
}

bool CFocusColl::ZSectStartThread(double, double, double) {
  ReportBaseClassCall("CFocusColl", "ZSectStartThread");
  return false;
}

bool CFocusColl::ZSectStepThread() {
  ReportBaseClassCall("CFocusColl", "ZSectStepThread");
  return false;
}

bool CFocusColl::ZSectFinishThread() {
  ReportBaseClassCall("CFocusColl", "ZSectFinishThread");
  return false;
}

bool CFocusColl::ZSectStartWait(double, double, double, bool) {
  ReportBaseClassCall("CFocusColl", "ZSectStartWait");
  return false;
}

bool CFocusColl::ZSectStepWait() {
  ReportBaseClassCall("CFocusColl", "ZSectStepWait");
  return false;
}

bool CFocusColl::ZSectFinishWait() {
  ReportBaseClassCall("CFocusColl", "ZSectFinishWait");
  return false;
}

// lZSectQuickStartWait translates this false into -1, the same failure number that the FS variant
// returns directly.
bool CFocusColl::ZSectQuickStartWait(double, double, double, bool) {
  ReportBaseClassCall("CFocusColl", "ZSectQuickStartWait");
  return false;
}

// Failure is -1 because the result is a number of milliseconds to wait, where 0 is a valid answer
// for a start that needs no wait.
long CFocusColl::ZSectQuickStartFSWait(double, double, double, double, bool) {
  ReportBaseClassCall("CFocusColl", "ZSectQuickStartFSWait");
  return -1;
}

bool CFocusColl::FindEndPos(double&, bool) {
  ReportBaseClassCall("CFocusColl", "FindEndPos");
  return false;
}

bool CFocusColl::FindLowerEndStart() {
  ReportBaseClassCall("CFocusColl", "FindLowerEndStart");
  return false;
}

bool CFocusColl::FindUpperEndStart() {
  ReportBaseClassCall("CFocusColl", "FindUpperEndStart");
  return false;
}

void CFocusColl::FindEndAbort() {
  ReportBaseClassCall("CFocusColl", "FindEndAbort");
}

// This never turns true, so a loop that polls for readiness has to check first that the search
// start succeeded.
bool CFocusColl::FindEndReady() {
  ReportBaseClassCall("CFocusColl", "FindEndReady");
  return false;
}

// The position is not written; bGetLowerEndPos presets its own variable to 0 and therefore hands
// out 0 together with a no.
bool CFocusColl::FindLowerEndPos(double&) {
  ReportBaseClassCall("CFocusColl", "FindLowerEndPos");
  return false;
}

bool CFocusColl::FindUpperEndPos(double&) {
  ReportBaseClassCall("CFocusColl", "FindUpperEndPos");
  return false;
}

}  // namespace yrel::hardware
