#include "hardware/light/AOMColl.h"

namespace yrel::hardware {

bool CAOMColl::Blank(int, bool) {
  ReportBaseClassCall("CAOMColl", "Blank");
  return false;
}

int CAOMColl::GetAOMNo() {
  ReportBaseClassCall("CAOMColl", "GetAOMNo");
  return 0;
}

int CAOMColl::GetBlankingState(int) {
  ReportBaseClassCall("CAOMColl", "GetBlankingState");
  return -2;
}

NamedDevices<CAOMColl>& CAOMColl::Devices() {
  static NamedDevices<CAOMColl>* devices = new NamedDevices<CAOMColl>();
  return *devices;
}

CAOMColl* CAOMColl::ByNumber(long number) { return number > 0 ? Devices().ByIndex(number - 1) : nullptr; }

}  // namespace yrel::hardware
