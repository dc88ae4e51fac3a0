/*
 * Forwards the timer properties to the CDarvoTimers wrapper through the typed helpers of
 * CoDarvoObject. A getter gives its helper a lambda that asks the wrapper; a setter gives the
 * property name together with a pointer to the wrapper's setter, so that recording and writing
 * start from one call. This layer neither caches a value nor checks its range.
 */
#include "automation/data/CoDarvoTimers.h"

STDMETHODIMP CoDarvoTimers::get_TimeInterval(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetTimeInterval(); });
}
STDMETHODIMP CoDarvoTimers::put_TimeInterval(DOUBLE value) {
  // The string is the property name in the recorded macro line, so it has to stay equal to the
  // name in the interface.
  return PutDouble("TimeInterval", value, &CDarvoTimers::SetTimeInterval);
}
// Strings take Text and PutText, because a BSTR result is memory handed to the caller and not a
// plain copied number.
STDMETHODIMP CoDarvoTimers::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoTimers::put_Name(BSTR value) { return PutText("Name", value, &CDarvoTimers::SetName); }
STDMETHODIMP CoDarvoTimers::get_Description(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDescription(); });
}
STDMETHODIMP CoDarvoTimers::put_Description(BSTR value) {
  return PutText("Description", value, &CDarvoTimers::SetDescription);
}
STDMETHODIMP CoDarvoTimers::get_TriggerIn(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetTriggerIn(); });
}
STDMETHODIMP CoDarvoTimers::put_TriggerIn(BSTR value) { return PutText("TriggerIn", value, &CDarvoTimers::SetTriggerIn); }
STDMETHODIMP CoDarvoTimers::get_TriggerOut(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetTriggerOut(); });
}
STDMETHODIMP CoDarvoTimers::put_TriggerOut(BSTR value) {
  return PutText("TriggerOut", value, &CDarvoTimers::SetTriggerOut);
}
STDMETHODIMP CoDarvoTimers::get_ActivationTime(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetActivationTime(); });
}
STDMETHODIMP CoDarvoTimers::put_ActivationTime(DOUBLE value) {
  return PutDouble("ActivationTime", value, &CDarvoTimers::SetActivationTime);
}
STDMETHODIMP CoDarvoTimers::get_ActivationNumber(LONG* value) {
  return Value(value, [](auto& w) { return w.GetActivationNumber(); });
}
STDMETHODIMP CoDarvoTimers::put_ActivationNumber(LONG value) {
  return PutLong("ActivationNumber", value, &CDarvoTimers::SetActivationNumber);
}
