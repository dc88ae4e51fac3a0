#include "hardware/light/ShutterColl.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CShutterColl";
}

CShutterColl::CShutterColl(std::string className) : CKqvObject(std::move(className)) { SetTableName("Ketra Shutters"); }

bool CShutterColl::ReadPosition(long& position) {
  position = 0;
  return ReportBaseClassCall(kClass, "ReadPosition"), false;
}
bool CShutterColl::SelectPosition(long) { return ReportBaseClassCall(kClass, "SelectPosition"), false; }
long CShutterColl::ReadKind() { return ReportBaseClassCall(kClass, "ReadKind"), 0; }
bool CShutterColl::RebootDevice() { return ReportBaseClassCall(kClass, "Reboot"), false; }
long CShutterColl::ReadPositions() { return ReportBaseClassCall(kClass, "ReadPositions"), 0; }
bool CShutterColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
bool CShutterColl::GetFilterName(std::string& name) {
  name.clear();
  return ReportBaseClassCall(kClass, "GetFilterName"), false;
}
bool CShutterColl::SetByFilterName(const std::string&) { return ReportBaseClassCall(kClass, "SetByFilterName"), false; }

std::string CShutterColl::KindText() {
  switch (HardwareKind()) {
    case kFilterwheel: lastKindText_ = "Filterwheel"; break;
    case kShutter: lastKindText_ = "KQV Shutter"; break;
    case kSlider: lastKindText_ = "Tubusslider"; break;
    case kLampShutter: lastKindText_ = "Lampshutter"; break;
    case kSwitch: lastKindText_ = "Mainshutter"; break;
    default: break;
  }
  return lastKindText_;
}

}  // namespace yrel::hardware
