/*
 * Answers the wheel's kind and filter names from a table that Initialize fills, and goes back to
 * the wheel for the filter in use or a move. The information getters pass through
 * EnsureInitialized first, whereas GetFilterName and SetFilterName look the device up themselves
 * and need no table. A property event of the wheel becomes one element event that carries the name
 * read at that moment.
 */
#include "stand/elements/CondensorFilterElement.h"

#include "stand/elements/FilterWheelNames.h"

namespace stativo {

HRESULT CCondensorFilterElement::Initialize() {
  CDeviceDispatch wheel;
  const char* found = nullptr;
  const char* const names[] = {kDeviceName};
  HRESULT hr = Lookup().FirstDevice(DeviceCollection::FilterSets, names, 1, &wheel, &found);
  if (FAILED(hr)) return hr;
  names_.RemoveAll();
  // A stand without this wheel still initializes with success: names_ stays empty, so GetCount
  // answers 0 and GetName refuses index 0.
  if (!found) {
    kind_ = eMicroKindNotAvailable;
    return S_OK;
  }
  LONG kind = 0;
  hr = wheel.GetLong("lKind", &kind);
  if (FAILED(hr)) return hr;
  kind_ = kind;
  // An Add that answers 0 ends the walk, and Initialize then fails with E_OUTOFMEMORY.
  return ForEachFilterName(wheel, [this](const CSafeString& name) {
    NameEntry entry;
    entry.name = name;
    return names_.Add(entry) != 0;
  });
}

HRESULT CCondensorFilterElement::GetKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = kind_;
  return hr;
}

HRESULT CCondensorFilterElement::GetCount(LONG* count) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *count = names_.GetSize();
  return hr;
}

HRESULT CCondensorFilterElement::GetName(LONG index, CSafeString* name) {
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  if (index < 0 || index >= names_.GetSize()) return E_INVALIDARG;
  *name = names_.GetAt(index).name;
  return S_OK;
}

HRESULT CCondensorFilterElement::GetFilterName(CSafeString* name) {
  CDeviceDispatch wheel;
  HRESULT hr = Lookup().Device(DeviceCollection::FilterSets, kDeviceName, &wheel);
  if (FAILED(hr)) return hr;
  return CurrentFilterName(wheel, name);
}

HRESULT CCondensorFilterElement::SetFilterName(const char* name) {
  // A locked setting answers S_OK before any lookup, so the caller cannot tell it from a completed
  // move.
  if (IsLocked(MicroSetting::CondensorFilter)) return S_OK;
  CDeviceDispatch collection;
  HRESULT hr = Lookup().Collection(DeviceCollection::FilterSets, &collection);
  if (FAILED(hr)) return hr;
  bool exists = false;
  hr = CHardwareLookup::Exists(collection, kDeviceName, &exists);
  if (FAILED(hr)) return hr;
  if (!exists) return E_UNEXPECTED;
  CDeviceDispatch wheel;
  if (FAILED(CHardwareLookup::Item(collection, DeviceCollection::FilterSets, kDeviceName, &wheel))) return E_FAIL;
  bool found = false, moved = false;
  hr = SelectFilterByName(wheel, name, &found, &moved);
  if (FAILED(hr)) return hr;
  // Only a filter that was found but not moved to is a failure; an unknown name leaves found false
  // and ends in S_OK.
  return found && !moved ? E_FAIL : S_OK;
}

void CCondensorFilterElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) {
  if (!IsEventFor(objectName, kDeviceName)) return;
  CSafeString name;
  // A failed read does not suppress the event; it is raised with an empty name.
  if (FAILED(GetFilterName(&name))) name.Empty();
  Raise(eMicroEventCondensorFilter, CComVariant(static_cast<const char*>(name)));
}

}  // namespace stativo
