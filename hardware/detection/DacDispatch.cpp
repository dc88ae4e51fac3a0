#include "hardware/detection/DacDispatch.h"

#include "hardware/detection/DacOle.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

STDMETHODIMP DacDispatch::get_lValue(LONG* value) {
  return Answer(value, [](CDACOle& o) { return LONG(o.ReadValue()); });
}
STDMETHODIMP DacDispatch::put_lValue(LONG value) {
  return Do([value](CDACOle& o) { o.ValueOut(int(value)); });
}
STDMETHODIMP DacDispatch::get_Voltage(double* voltage) {
  return Answer(voltage, [](CDACOle& o) { return o.ReadVoltage(); });
}
STDMETHODIMP DacDispatch::put_Voltage(double voltage) {
  return Do([voltage](CDACOle& o) { o.WriteVoltage(voltage); });
}
STDMETHODIMP DacDispatch::get_dUpperLimit(double* limit) {
  return Answer(limit, [](CDACOle& o) { return o.UpperLimit(); });
}
STDMETHODIMP DacDispatch::put_dUpperLimit(double limit) {
  return Do([limit](CDACOle& o) { o.SetUpperLimit(limit); });
}
STDMETHODIMP DacDispatch::get_dLowerLimit(double* limit) {
  return Answer(limit, [](CDACOle& o) { return o.LowerLimit(); });
}
STDMETHODIMP DacDispatch::put_dLowerLimit(double limit) {
  return Do([limit](CDACOle& o) { o.SetLowerLimit(limit); });
}

STDMETHODIMP DacDispatch::lMinValue(LONG* value) {
  return Answer(value, [](CDACOle& o) { return LONG(o.ReadMinValue()); });
}
STDMETHODIMP DacDispatch::lMaxValue(LONG* value) {
  return Answer(value, [](CDACOle& o) { return LONG(o.ReadMaxValue()); });
}
STDMETHODIMP DacDispatch::dMinVoltage(double* voltage) {
  return Answer(voltage, [](CDACOle& o) { return o.ReadMinVoltage(); });
}
STDMETHODIMP DacDispatch::dMaxVoltage(double* voltage) {
  return Answer(voltage, [](CDACOle& o) { return o.ReadMaxVoltage(); });
}
STDMETHODIMP DacDispatch::bIsADC(SHORT* isAdc) {
  return Answer(isAdc, [](CDACOle& o) { return YesNo(o.IsAdc()); });
}
STDMETHODIMP DacDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CDACOle& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}
STDMETHODIMP DacDispatch::bWriteCurrentVoltageToDB(SHORT* result) {
  return Answer(result, [](CDACOle& o) { return YesNo(o.WriteCurrentVoltageToDb()); });
}

}  // namespace yrel::hardware
