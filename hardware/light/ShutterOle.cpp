#include "hardware/light/ShutterOle.h"

#include <cstdlib>

#include "hardware/core/HardwareEvents.h"
#include "hardware/light/ShutterDispatch.h"
#include "interfaces/hardware/IHardware.h"

namespace yrel::hardware {

CShutterOle::CShutterOle(std::string className) : CShutterColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<ShutterDispatch>(this);
}

CShutterOle::~CShutterOle() { DropBoundDispatch(dispatch_); }

IDispatch* CShutterOle::GetDispatch() const { return dispatch_; }

NamedDevices<CShutterOle>& CShutterOle::Devices() {
  static NamedDevices<CShutterOle>* devices = new NamedDevices<CShutterOle>();
  return *devices;
}

BOOL CShutterOle::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Position");
  std::string text;
  SetSubAddress(record.ReadText("Control Position Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0);
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  long value = 0;
  open_ = short(record.ReadInt("Open", value) ? value : 1);
  positions_ = record.ReadInt("Positions", value) ? value : 2;
  double delay = 0;
  SetNodeInterval(record.ReadDouble("SubBus Delay", delay) ? delay * 1000.0 : 0.0);
  next_ = record.ReadText("Next Optical Device", text) ? text : std::string();
  return TRUE;
}

bool CShutterOle::ReadPosition(long& position) {
  position = Swap(position_);
  return true;
}

long CShutterOle::HardwareOf(long requested) const {
  if (requested == 1 || requested == 2) return Swap(requested);
  if (requested == 3) return positions_ == 3 ? 3 : -1;
  return -1;
}

void CShutterOle::FirePositionEvent() {
  std::lock_guard<std::mutex> guard(eventLock_);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = LONG(Swap(position_));
  FireHardwareEvent(eEventShutter, Name(), 1, value);
}

}  // namespace yrel::hardware
