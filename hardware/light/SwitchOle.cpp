#include "hardware/light/SwitchOle.h"

#include "hardware/light/SwitchDispatch.h"

namespace yrel::hardware {

CSwitchOle::CSwitchOle(std::string className) : CSwitchColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<SwitchDispatch>(this);
}

CSwitchOle::~CSwitchOle() { DropBoundDispatch(dispatch_); }

IDispatch* CSwitchOle::GetDispatch() const { return dispatch_; }

NamedDevices<CSwitchOle>& CSwitchOle::Devices() {
  static NamedDevices<CSwitchOle>* devices = new NamedDevices<CSwitchOle>();
  return *devices;
}

}  // namespace yrel::hardware
