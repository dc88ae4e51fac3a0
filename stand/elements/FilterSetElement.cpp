/*
 * Lists a filter set by position once and serves kind, names and colours from that list, while the
 * current filter and moves go to the device each time. The traits passed at construction choose
 * the device, the lock, the event and whether colours are worked out, so the derived elements
 * share all of this code. List index i stands for position i + 1, which holds because the walk
 * stops at the first gap.
 */
#include "stand/elements/FilterSetElement.h"

#include <new>

#include "interfaces/hardware/IFilter.h"
#include "stand/elements/FilterWheelNames.h"
#include "stand/elements/WavelengthColor.h"

namespace stativo {

HRESULT CFilterSetElement::FilterColor(const CDeviceDispatch& filter, LONG* color) const {
  CSafeString kind;
  HRESULT hr = filter.GetText("strKind", &kind);
  if (FAILED(hr)) return hr;
  LONG nm = 0;
  // The kind is compared without case. A band-pass filter takes the colour of its centre
  // wavelength.
  if (kind.CompareNoCase("BP") == 0) {
    hr = filter.GetLong("lCenterWavelength", &nm);
    if (SUCCEEDED(hr)) *color = WavelengthColor(nm);
  } else if (kind.CompareNoCase("LP") == 0) {
    hr = filter.GetLong("lLowerWavelength", &nm);
    // A long-pass filter is coloured 30 above its lower edge, so an edge of 515 is looked up as
    // 545.
    if (SUCCEEDED(hr)) *color = WavelengthColor(nm + 30);
  } else {
    *color = kDefaultColor;
  }
  return hr;
}

HRESULT CFilterSetElement::Initialize() {
  CDeviceDispatch collection;
  HRESULT hr = Lookup().Collection(DeviceCollection::FilterSets, &collection);
  if (FAILED(hr)) return hr;
  filters_.clear();
  bool exists = false;
  hr = CHardwareLookup::Exists(collection, traits_.deviceName, &exists);
  if (FAILED(hr)) return hr;
  // A missing set is not an error: the list stays empty and the kind says not available.
  if (!exists) {
    kind_ = eMicroKindNotAvailable;
    return S_OK;
  }
  CDeviceDispatch set;
  hr = CHardwareLookup::Item(collection, DeviceCollection::FilterSets, traits_.deviceName, &set);
  if (FAILED(hr)) return hr;
  hr = set.GetLong("lKind", &kind_);
  if (FAILED(hr)) return hr;
  const yrel::com::DispatchInterface& table = yrel::com::DispatchTableOf<IFilter>::Get();
  LONG count = 0;
  // The count is read again before each position, and a failure of that read ends the loop with hr
  // still holding it for the return below. With a count of 3, positions 1 to 3 are read and p = 4
  // ends the walk.
  for (LONG p = 1; SUCCEEDED(hr = set.GetLong("lCount", &count)) && p <= count; ++p) {
    CDeviceDispatch filter;
    hr = set.GetObject("pFilterByPosition", {CComVariant(p)}, table, &filter);
    if (FAILED(hr)) return hr;
    if (!filter) break;  // the list ends at a position without a filter
    PositionEntry entry;
    // Without colouring, the wavelength members are not asked for and the entry keeps its default
    // colour.
    if (traits_.colored) {
      hr = FilterColor(filter, &entry.color);
      if (FAILED(hr)) return hr;
    }
    hr = filter.GetText("strName", &entry.name);
    if (FAILED(hr)) return hr;
    // The exception is caught here so that callers see only an HRESULT.
    try {
      filters_.push_back(entry);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  // Other success codes are folded into S_OK.
  return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT CFilterSetElement::GetKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = kind_;
  return hr;
}

HRESULT CFilterSetElement::GetCount(LONG* count) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(filters_.size());
  return hr;
}

HRESULT CFilterSetElement::GetName(LONG index, CSafeString* name) {
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  // This check runs after initialization because the list has no entries before it; an empty list
  // refuses index 0 too.
  if (index < 0 || index >= static_cast<LONG>(filters_.size())) return E_INVALIDARG;
  *name = filters_[index].name;
  return S_OK;
}

HRESULT CFilterSetElement::GetColor(LONG index, LONG* color) {
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  if (index < 0 || index >= static_cast<LONG>(filters_.size())) return E_INVALIDARG;
  *color = filters_[index].color;
  return S_OK;
}

HRESULT CFilterSetElement::GetFilterName(CSafeString* name) {
  CDeviceDispatch set;
  HRESULT hr = Lookup().Device(DeviceCollection::FilterSets, traits_.deviceName, &set);
  if (FAILED(hr)) return hr;
  return CurrentFilterName(set, name);
}

HRESULT CFilterSetElement::SetFilterName(const char* name) {
  // A locked setting is reported as success and the device is left alone.
  if (IsLocked(traits_.setting)) return S_OK;
  CDeviceDispatch set;
  HRESULT hr = Lookup().Device(DeviceCollection::FilterSets, traits_.deviceName, &set);
  if (FAILED(hr)) return hr;
  bool found = false, moved = false;
  hr = SelectFilterByName(set, name, &found, &moved);
  if (FAILED(hr)) return hr;
  // Unlike the condenser filter wheel, an unknown name is an error here.
  if (!found) return E_UNEXPECTED;
  return moved ? S_OK : E_FAIL;
}

void CFilterSetElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) {
  if (!IsEventFor(objectName, traits_.deviceName)) return;
  CSafeString name;
  // Listeners are told of the change even when the name cannot be read; they then get an empty
  // one.
  if (FAILED(GetFilterName(&name))) name.Empty();
  Raise(traits_.event, CComVariant(static_cast<const char*>(name)));
}

}  // namespace stativo
