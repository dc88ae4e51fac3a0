/*
 * Ties a revolver to its automation object, made in the constructor and dropped in the destructor.
 */
#include "hardware/microscope/ObjRevOle.h"

#include "hardware/microscope/ObjRevDispatch.h"

namespace yrel::hardware {

CObjRevOle::CObjRevOle(std::string className) : CObjRevColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<ObjRevDispatch>(this);
}

CObjRevOle::~CObjRevOle() { DropBoundDispatch(dispatch_); }

IDispatch* CObjRevOle::GetDispatch() const { return dispatch_; }

NamedDevices<CObjRevOle>& CObjRevOle::Devices() {
  // Allocated once and not deleted, so the map stays usable while other static objects are
  // destroyed.
  static NamedDevices<CObjRevOle>* devices = new NamedDevices<CObjRevOle>();
  return *devices;
}

}  // namespace yrel::hardware
