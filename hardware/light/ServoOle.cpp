#include "hardware/light/ServoOle.h"

#include "hardware/light/ServoDispatch.h"

namespace yrel::hardware {

CServoOle::CServoOle(std::string className) : CServoColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<ServoDispatch>(this);
}

CServoOle::~CServoOle() { DropBoundDispatch(dispatch_); }

IDispatch* CServoOle::GetDispatch() const { return dispatch_; }

NamedDevices<CServoOle>& CServoOle::Devices() {
  static NamedDevices<CServoOle>* devices = new NamedDevices<CServoOle>();
  return *devices;
}

}  // namespace yrel::hardware
