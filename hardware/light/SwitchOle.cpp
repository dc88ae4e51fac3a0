#include "hardware/light/SwitchOle.h"

#include "hardware/light/SwitchDispatch.h"

namespace yrel::hardware {

CSwitchOle::CSwitchOle(std::string className) : CSwitchColl(std::move(className)) {
  dispatch_ = MakeDeviceDispatch<SwitchDispatch>(this);
}

CSwitchOle::~CSwitchOle() { DropDeviceDispatch(dispatch_); }

IDispatch* CSwitchOle::GetDispatch() const { return dispatch_; }

NamedDevices<CSwitchOle>& CSwitchOle::Devices() {
  static NamedDevices<CSwitchOle>* devices = new NamedDevices<CSwitchOle>();
  return *devices;
}

}  // namespace yrel::hardware
