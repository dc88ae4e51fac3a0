#include "automation/data/CoDarvoIlluminationChannel.h"

STDMETHODIMP CoDarvoIlluminationChannel::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoIlluminationChannel::put_Name(BSTR value) { return PutText("Name", value, &CDarvoIlluminationChannel::SetName); }
STDMETHODIMP CoDarvoIlluminationChannel::get_WaveLength(LONG* value) {
  return Value(value, [](auto& w) { return w.GetWavelength(); });
}
STDMETHODIMP CoDarvoIlluminationChannel::put_WaveLength(LONG value) { return PutLong("WaveLength", value, &CDarvoIlluminationChannel::SetWavelength); }
STDMETHODIMP CoDarvoIlluminationChannel::get_Power(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetPower(); });
}
STDMETHODIMP CoDarvoIlluminationChannel::put_Power(DOUBLE value) { return PutDouble("Power", value, &CDarvoIlluminationChannel::SetPower); }
STDMETHODIMP CoDarvoIlluminationChannel::get_Acquire(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.GetAcquire(); });
}
STDMETHODIMP CoDarvoIlluminationChannel::put_Acquire(VARIANT_BOOL value) {
  return PutBool("Acquire", value, &CDarvoIlluminationChannel::SetAcquire);
}
STDMETHODIMP CoDarvoIlluminationChannel::get_DetectionChannelName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDetectionChannelName(); });
}
STDMETHODIMP CoDarvoIlluminationChannel::put_DetectionChannelName(BSTR value) { return PutText("DetectionChannelName", value, &CDarvoIlluminationChannel::SetDetectionChannelName); }
STDMETHODIMP CoDarvoIlluminationChannel::get_PowerABC1(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetPowerABC1(); });
}
STDMETHODIMP CoDarvoIlluminationChannel::put_PowerABC1(DOUBLE value) { return PutDouble("PowerABC1", value, &CDarvoIlluminationChannel::SetPowerABC1); }
STDMETHODIMP CoDarvoIlluminationChannel::get_PowerABC2(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetPowerABC2(); });
}
STDMETHODIMP CoDarvoIlluminationChannel::put_PowerABC2(DOUBLE value) { return PutDouble("PowerABC2", value, &CDarvoIlluminationChannel::SetPowerABC2); }
