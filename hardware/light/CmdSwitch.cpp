/*
 * Default relay commands that only report the base-class call and return false; ReadRelais leaves
 * its argument unchanged.
 */
#include "hardware/light/CmdSwitch.h"

namespace yrel::hardware {

bool CCmdSwitch::SetRelais(short) { return ReportBaseClassCall("CCmdSwitch", "SetRelais"), false; }
bool CCmdSwitch::ReadRelais(short&) { return ReportBaseClassCall("CCmdSwitch", "ReadRelais"), false; }

}  // namespace yrel::hardware
