/*
 * Binds an automation object to each pinhole object on construction and drops it on destruction.
 */
#include "hardware/light/PinholeOle.h"

#include "hardware/light/PinholeDispatch.h"

namespace yrel::hardware {

CPinholeOle::CPinholeOle(std::string className) : CPinholeColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<PinholeDispatch>(this);
}

CPinholeOle::~CPinholeOle() { DropBoundDispatch(dispatch_); }

IDispatch* CPinholeOle::GetDispatch() const { return dispatch_; }

NamedDevices<CPinholeOle>& CPinholeOle::Devices() {
  // Never deleted, so the registry stays usable while static objects are destroyed at exit.
  static NamedDevices<CPinholeOle>* devices = new NamedDevices<CPinholeOle>();
  return *devices;
}

}  // namespace yrel::hardware
