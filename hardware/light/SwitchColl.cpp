#include "hardware/light/SwitchColl.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CSwitchColl";
}

CSwitchColl::CSwitchColl(std::string className) : CKqvObject(std::move(className)) { SetTableName("Ketra Switches"); }

bool CSwitchColl::ReadPosition(short&) { return ReportBaseClassCall(kClass, "ReadPosition"), false; }
bool CSwitchColl::SelectPosition(short) { return ReportBaseClassCall(kClass, "SelectPosition"), false; }
bool CSwitchColl::RebootDevice() { return ReportBaseClassCall(kClass, "Reboot"), false; }
bool CSwitchColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }

std::string CSwitchColl::KindText() const {
  if (HardwareKind() == kServoKind) return "Servo";
  if (HardwareKind() == kRelayKind) return "Relais";
  return {};
}

}  // namespace yrel::hardware
