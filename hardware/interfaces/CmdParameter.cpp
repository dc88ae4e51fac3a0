#include "hardware/interfaces/CmdParameter.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CCmdParameter";
}

bool CCmdParameter::ReadValue(long&) { return ReportBaseClassCall(kClass, "ReadValue"), false; }
bool CCmdParameter::WriteValue(long) { return ReportBaseClassCall(kClass, "WriteValue"), false; }
bool CCmdParameter::SetDefaultValue() { return ReportBaseClassCall(kClass, "SetDefaultValue"), false; }
bool CCmdParameter::WriteDoubleHexValue(long) { return ReportBaseClassCall(kClass, "WriteDoubleHexValue"), false; }
bool CCmdParameter::ReadDoubleHexValue(long&) { return ReportBaseClassCall(kClass, "ReadDoubleHexValue"), false; }

}  // namespace yrel::hardware
