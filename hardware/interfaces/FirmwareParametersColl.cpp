#include "hardware/interfaces/FirmwareParametersColl.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CFirmwareParametersColl";
}

CFirmwareParametersColl::CFirmwareParametersColl(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Firmware Parameters");
}

bool CFirmwareParametersColl::WriteValue(long) { return ReportBaseClassCall(kClass, "WriteValue"), false; }
bool CFirmwareParametersColl::ReadValue(long&) { return ReportBaseClassCall(kClass, "ReadValue"), false; }
bool CFirmwareParametersColl::ResetDefaultValue() { return ReportBaseClassCall(kClass, "ResetDefaultValue"), false; }
long CFirmwareParametersColl::ReadMaxValue() { return ReportBaseClassCall(kClass, "ReadMaxValue"), 0; }
long CFirmwareParametersColl::ReadMinValue() { return ReportBaseClassCall(kClass, "ReadMinValue"), 0; }
long CFirmwareParametersColl::ReadDefaultValue() { return ReportBaseClassCall(kClass, "ReadDefaultValue"), 0; }

}  // namespace yrel::hardware
