/*
 * Ties each focus object to its automation object, made in the constructor and dropped in the
 * destructor, and holds the map of drives.
 */
#include "hardware/microscope/HighResFocOle.h"

#include "hardware/microscope/HighResFocDispatch.h"

namespace yrel::hardware {

CHighResFocOle::CHighResFocOle(std::string className) : CHighResFocColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<HighResFocDispatch>(this);
}

CHighResFocOle::~CHighResFocOle() { DropBoundDispatch(dispatch_); }

IDispatch* CHighResFocOle::GetDispatch() const { return dispatch_; }

NamedDevices<CHighResFocOle>& CHighResFocOle::Devices() {
  // Allocated on the first call and never deleted, so the map outlasts every static object at
  // process exit.
  static NamedDevices<CHighResFocOle>* devices = new NamedDevices<CHighResFocOle>();
  return *devices;
}

}  // namespace yrel::hardware
