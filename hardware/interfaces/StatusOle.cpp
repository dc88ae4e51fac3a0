/*
 * Ties each status object to its automation object, bound in the constructor and dropped in the
 * destructor, and keeps the process-wide device list. The base operations report the call and
 * return false, leaving their output arguments untouched.
 */
#include "hardware/interfaces/StatusOle.h"

#include "hardware/interfaces/StatusDispatch.h"

namespace yrel::hardware {

CStatusOle::CStatusOle(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Status");
  dispatch_ = MakeBoundDispatch<StatusDispatch>(this);
}

CStatusOle::~CStatusOle() { DropBoundDispatch(dispatch_); }

IDispatch* CStatusOle::GetDispatch() const { return dispatch_; }

NamedDevices<CStatusOle>& CStatusOle::Devices() {
  // Allocated on first use and not deleted, so the list stays usable while other statics are
  // destroyed at exit.
  static NamedDevices<CStatusOle>* devices = new NamedDevices<CStatusOle>();
  return *devices;
}

bool CStatusOle::StatusCount(long&) { return ReportBaseClassCall("CStatusColl", "StatusCount"), false; }
bool CStatusOle::AvailableStatus(std::string&, long) {
  return ReportBaseClassCall("CStatusColl", "AvailableStatus"), false;
}
bool CStatusOle::ReadSignals(bool&, const std::string&) {
  return ReportBaseClassCall("CStatusColl", "ReadSignals"), false;
}
bool CStatusOle::ReadWholeSignal(BYTE&) { return ReportBaseClassCall("CStatusColl", "ReadWholeSignal"), false; }
bool CStatusOle::RebootDevice() { return ReportBaseClassCall("CStatusColl", "Reboot"), false; }

}  // namespace yrel::hardware
