#include "hardware/microscope/ObjRevOle.h"

#include "hardware/microscope/ObjRevDispatch.h"

namespace yrel::hardware {

CObjRevOle::CObjRevOle(std::string className) : CObjRevColl(std::move(className)) {
  dispatch_ = MakeDeviceDispatch<ObjRevDispatch>(this);
}

CObjRevOle::~CObjRevOle() { DropDeviceDispatch(dispatch_); }

IDispatch* CObjRevOle::GetDispatch() const { return dispatch_; }

NamedDevices<CObjRevOle>& CObjRevOle::Devices() {
  static NamedDevices<CObjRevOle>* devices = new NamedDevices<CObjRevOle>();
  return *devices;
}

}  // namespace yrel::hardware
