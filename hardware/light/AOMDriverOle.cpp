/*
 * Ties each RF driver object to one automation object for its whole life and holds the registry of
 * drivers.
 */
#include "hardware/light/AOMDriverOle.h"

#include "hardware/light/AOMDriverDispatch.h"

namespace yrel::hardware {

CAOMDriverOle::CAOMDriverOle(std::string className) : CAOMDriverColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<AOMDriverDispatch>(this);
}

CAOMDriverOle::~CAOMDriverOle() { DropBoundDispatch(dispatch_); }

IDispatch* CAOMDriverOle::GetDispatch() const { return dispatch_; }

NamedDevices<CAOMDriverOle>& CAOMDriverOle::Devices() {
  // Created on first use and not destroyed at exit, so late users still find it.
  static NamedDevices<CAOMDriverOle>* devices = new NamedDevices<CAOMDriverOle>();
  return *devices;
}

}  // namespace yrel::hardware
