#include "hardware/light/CmdServo.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CCmdServo";
}

CCmdServo::CCmdServo(std::string className) : CCmdObject(std::move(className)) { SharedChangeBits() = 0; }

int& CCmdServo::SharedChangeBits() {
  static int bits = 0;
  return bits;
}

bool CCmdServo::SetServo(int) { return ReportBaseClassCall(kClass, "SetServo"), false; }
bool CCmdServo::ReadServo(int, int&) { return ReportBaseClassCall(kClass, "ReadServo"), false; }
bool CCmdServo::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
bool CCmdServo::IsChanged() { return ReportBaseClassCall(kClass, "IsChanged"), false; }
bool CCmdServo::Reset() { return ReportBaseClassCall(kClass, "Reset"), false; }

}  // namespace yrel::hardware
