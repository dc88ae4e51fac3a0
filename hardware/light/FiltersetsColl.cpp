/*
 * Catches filter set calls that no device class has overridden. Each one is reported with its
 * class and method name and then answers false, 0 or an empty string, so the caller carries on
 * without a device. Out parameters are cleared on the way, which leaves null or 0 rather than an
 * old value for callers that ignore the result.
 */
#include "hardware/light/FiltersetsColl.h"

namespace yrel::hardware {
namespace {
// Reports carry this fixed name, whatever className a derived object passes to the constructor.
constexpr const char* kClass = "CFilterSetsColl";
}

CFiltersetsColl::CFiltersetsColl(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Filtersets");
}

bool CFiltersetsColl::ReturnCurrentFilter(CFilterOle*& filter) {
  filter = nullptr;
  // The comma runs the report first and then yields false as the return value.
  return ReportBaseClassCall(kClass, "ReturnCurrentFilter"), false;
}
int CFiltersetsColl::ReturnPhysicalPositions() { return ReportBaseClassCall(kClass, "ReturnPhysicalPositions"), 0; }
int CFiltersetsColl::ReturnLogicalPositions() { return ReportBaseClassCall(kClass, "ReturnLogicalPositions"), 0; }
bool CFiltersetsColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
int CFiltersetsColl::lMotorization() { return ReportBaseClassCall(kClass, "lMotorization"), 0; }
bool CFiltersetsColl::SetPhysicalPosition(int) { return ReportBaseClassCall(kClass, "SetPhysicalPosition"), false; }
// The 0 cannot be mistaken for a position, as positions count from 1.
bool CFiltersetsColl::ReadPhysPosition(int& p) { return p = 0, ReportBaseClassCall(kClass, "ReadPhysPosition"), false; }
bool CFiltersetsColl::SetLogicalPosition(int) { return ReportBaseClassCall(kClass, "SetLogicalPosition"), false; }
bool CFiltersetsColl::ReadLogPosition(int& p) { return p = 0, ReportBaseClassCall(kClass, "ReadLogPosition"), false; }
bool CFiltersetsColl::SelectFilterfromName(const std::string&) {
  return ReportBaseClassCall(kClass, "SelectFilterfromName"), false;
}
bool CFiltersetsColl::SelectFilterfromTransmission(double) {
  return ReportBaseClassCall(kClass, "SelectFilterfromTransmission"), false;
}
bool CFiltersetsColl::SelectFilterfromWavelength(int) {
  return ReportBaseClassCall(kClass, "SelectFilterfromWavelength"), false;
}
bool CFiltersetsColl::ReturnFilter(CFilterOle*& filter, const std::string&) {
  filter = nullptr;
  return ReportBaseClassCall(kClass, "ReturnFilter"), false;
}
bool CFiltersetsColl::ReturnFilterByPosition(CFilterOle*& filter, int) {
  filter = nullptr;
  return ReportBaseClassCall(kClass, "ReturnFilterByPosition"), false;
}
// The report says "Reboot", not RebootDevice; look for that word when tracing it.
bool CFiltersetsColl::RebootDevice() { return ReportBaseClassCall(kClass, "Reboot"), false; }
bool CFiltersetsColl::SelectBlockPosition() { return ReportBaseClassCall(kClass, "SelectBlockPosition"), false; }
void CFiltersetsColl::ChangeCoupledFilter(int, const std::string&) { ReportBaseClassCall(kClass, "ChangeCoupledFilter"); }
void CFiltersetsColl::GetErrorStatistic(long& accesses, long& errors) {
  accesses = errors = 0;
  ReportBaseClassCall(kClass, "_GetErrorStatistic");
}
// An empty text goes with count 0, whatever number was asked for.
std::string CFiltersetsColl::GetErrorInfoFromNo(long, long& count) {
  count = 0;
  return ReportBaseClassCall(kClass, "_GetErrorInfoFromNo"), std::string();
}

}  // namespace yrel::hardware
