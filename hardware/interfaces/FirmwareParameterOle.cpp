#include "hardware/interfaces/FirmwareParameterOle.h"

#include "hardware/interfaces/FirmwareParameterDispatch.h"

namespace yrel::hardware {

CFirmwareParameterOle::CFirmwareParameterOle(std::string className) : CFirmwareParametersColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<FirmwareParameterDispatch>(this);
}

CFirmwareParameterOle::~CFirmwareParameterOle() { DropBoundDispatch(dispatch_); }

IDispatch* CFirmwareParameterOle::GetDispatch() const { return dispatch_; }

NamedDevices<CFirmwareParameterOle>& CFirmwareParameterOle::Devices() {
  static NamedDevices<CFirmwareParameterOle>* devices = new NamedDevices<CFirmwareParameterOle>();
  return *devices;
}

}  // namespace yrel::hardware
