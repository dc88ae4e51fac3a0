#include "automation/data/CoDarvoLaser.h"

STDMETHODIMP CoDarvoLaser::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoLaser::put_Name(BSTR value) { return PutText("Name", value, &CDarvoLaser::SetName); }
STDMETHODIMP CoDarvoLaser::get_Power(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetPower(); });
}
STDMETHODIMP CoDarvoLaser::put_Power(DOUBLE value) { return PutDouble("Power", value, &CDarvoLaser::SetPower); }
STDMETHODIMP CoDarvoLaser::get_Acquire(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.GetAcquire(); });
}
STDMETHODIMP CoDarvoLaser::put_Acquire(VARIANT_BOOL value) {
  return PutBool("Acquire", value, &CDarvoLaser::SetAcquire);
}
