#include "automation/data/CoDarvoMarkers.h"

STDMETHODIMP CoDarvoMarkers::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoMarkers::put_Name(BSTR value) { return PutText("Name", value, &CDarvoMarkers::SetName); }
STDMETHODIMP CoDarvoMarkers::get_Description(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDescription(); });
}
STDMETHODIMP CoDarvoMarkers::put_Description(BSTR value) { return PutText("Description", value, &CDarvoMarkers::SetDescription); }
STDMETHODIMP CoDarvoMarkers::get_TriggerIn(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetTriggerIn(); });
}
STDMETHODIMP CoDarvoMarkers::put_TriggerIn(BSTR value) { return PutText("TriggerIn", value, &CDarvoMarkers::SetTriggerIn); }
STDMETHODIMP CoDarvoMarkers::get_TriggerOut(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetTriggerOut(); });
}
STDMETHODIMP CoDarvoMarkers::put_TriggerOut(BSTR value) { return PutText("TriggerOut", value, &CDarvoMarkers::SetTriggerOut); }
