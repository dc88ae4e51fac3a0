/*
 * Ties a laser to its automation object, made and dropped with it, and holds the process-wide
 * laser registry.
 */
#include "hardware/light/LaserOle.h"

#include "hardware/light/LaserDispatch.h"

namespace yrel::hardware {

CLaserOle::CLaserOle(std::string className) : CLaserColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<LaserDispatch>(this);
}

CLaserOle::~CLaserOle() { DropBoundDispatch(dispatch_); }

IDispatch* CLaserOle::GetDispatch() const { return dispatch_; }

NamedDevices<CLaserOle>& CLaserOle::Devices() {
  // Allocated once and never deleted, so it stays usable while statics are destroyed at exit.
  static NamedDevices<CLaserOle>* devices = new NamedDevices<CLaserOle>();
  return *devices;
}

}  // namespace yrel::hardware
