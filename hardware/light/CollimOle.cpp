/*
 * Ties the life of a collimator's automation object to the collimator and holds the registry of
 * collimators.
 */
#include "hardware/light/CollimOle.h"

#include "hardware/light/CollimDispatch.h"

namespace yrel::hardware {

CCollimOle::CCollimOle(std::string className) : CCollimColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<CollimDispatch>(this);
}

CCollimOle::~CCollimOle() { DropBoundDispatch(dispatch_); }

IDispatch* CCollimOle::GetDispatch() const { return dispatch_; }

NamedDevices<CCollimOle>& CCollimOle::Devices() {
  // Allocated once and not deleted, so the registry stays usable while other static objects are
  // being destroyed at exit.
  static NamedDevices<CCollimOle>* devices = new NamedDevices<CCollimOle>();
  return *devices;
}

}  // namespace yrel::hardware
