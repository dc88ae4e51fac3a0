/*
 * Answers shutter commands that no derived class handles: each reports a base-class call, returns
 * false and leaves its argument untouched.
 */
#include "hardware/light/CmdShutter.h"

namespace yrel::hardware {

bool CCmdShutter::SetMotor(short) { return ReportBaseClassCall("CCmdShutter", "SetMotor"), false; }
bool CCmdShutter::ReadMotor(short&) { return ReportBaseClassCall("CCmdShutter", "ReadMotor"), false; }
bool CCmdShutter::ReadKind(short&) { return ReportBaseClassCall("CCmdShutter", "ReadKind"), false; }

}  // namespace yrel::hardware
