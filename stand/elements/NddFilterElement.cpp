/*
 * Reads and selects the NDD filter by name, looking the wheel up anew each time, and reports wheel
 * events to the other stand objects as a filter name.
 */
#include "stand/elements/NddFilterElement.h"

#include "stand/elements/FilterWheelNames.h"

namespace stativo {

HRESULT CNddFilterElement::GetFilterName(CSafeString* name) {
  CDeviceDispatch wheel;
  HRESULT hr = Lookup().Device(DeviceCollection::FilterSets, kDeviceName, &wheel);
  if (FAILED(hr)) return hr;
  CSafeString found;
  hr = CurrentFilterName(wheel, &found);
  if (SUCCEEDED(hr)) *name = found;
  return hr;
}

HRESULT CNddFilterElement::SetFilterName(const char* name) {
  // The lock is tested before the lookup, so a locked put makes no hardware call.
  if (IsLocked(MicroSetting::NDD1Filter)) return S_OK;
  CDeviceDispatch wheel;
  HRESULT hr = Lookup().Device(DeviceCollection::FilterSets, kDeviceName, &wheel);
  if (FAILED(hr)) return hr;
  bool found = false, moved = false;
  return SelectFilterByName(wheel, name, &found, &moved);
}

void CNddFilterElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) {
  if (!IsEventFor(objectName, kDeviceName)) return;
  CSafeString name;
  // The event's own value is ignored and the name read again; a failed read is reported as an
  // empty name.
  if (FAILED(GetFilterName(&name))) name.Empty();
  Raise(eMicroEventNDD1Filter, CComVariant(static_cast<const char*>(name)));
}

}  // namespace stativo
