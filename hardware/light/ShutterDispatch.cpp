#include "hardware/light/ShutterDispatch.h"

#include "hardware/light/ShutterOle.h"

namespace yrel::hardware {

using O = CShutterOle;

STDMETHODIMP ShutterDispatch::get_lValue(LONG* value) {
  return Answer(value, [](O& o) {
    long position = 0;
    o.ReadPosition(position);
    return LONG(position);
  });
}
STDMETHODIMP ShutterDispatch::put_lValue(LONG value) {
  return Do([value](O& o) { o.SelectPosition(value); });
}
STDMETHODIMP ShutterDispatch::lMinValue(LONG* value) {
  return Answer(value, [](O&) { return LONG(1); });
}
STDMETHODIMP ShutterDispatch::lMaxValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.ReadPositions()); });
}
STDMETHODIMP ShutterDispatch::bIsMotorized(SHORT* motorized) {
  return Answer(motorized, [](O& o) { return YesNo(o.ReadKind() == 2); });
}
STDMETHODIMP ShutterDispatch::bIsManualChangeable(SHORT* changeable) {
  return Answer(changeable, [](O& o) { return YesNo(o.ManualControl()); });
}
STDMETHODIMP ShutterDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP ShutterDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](O& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}

}  // namespace yrel::hardware
