/*
 * Walks a wheel's positions from 1 up to its count or the first position without a filter,
 * fetching each filter object to read its name.
 */
#include "stand/elements/FilterWheelNames.h"

#include "interfaces/hardware/IFilter.h"

namespace stativo {
namespace {
const yrel::com::DispatchInterface& FilterTable() { return yrel::com::DispatchTableOf<IFilter>::Get(); }
}  // namespace

HRESULT FilterNameAt(const CDeviceDispatch& wheel, LONG position, bool* exists, CSafeString* name) {
  *exists = false;
  CDeviceDispatch filter;
  HRESULT hr = wheel.GetObject("pFilterByPosition", {CComVariant(position)}, FilterTable(), &filter);
  // An empty position returns a success code with exists still false, so callers must check both.
  if (FAILED(hr) || !filter) return hr;
  hr = filter.GetText("strName", name);
  if (SUCCEEDED(hr)) *exists = true;
  return hr;
}

HRESULT CurrentFilterName(const CDeviceDispatch& wheel, CSafeString* name) {
  CDeviceDispatch filter;
  HRESULT hr = wheel.GetObject("pCurrentFilter", {}, FilterTable(), &filter);
  if (FAILED(hr)) return hr;
  if (!filter) return E_UNEXPECTED;
  return filter.GetText("strName", name);
}

HRESULT SelectFilterByName(const CDeviceDispatch& wheel, const char* name, bool* found, bool* moved) {
  *found = *moved = false;
  LONG count = 0;
  HRESULT hr = S_OK;
  for (LONG p = 1; SUCCEEDED(hr = wheel.GetLong("lCount", &count)) && p <= count; ++p) {
    bool exists = false;
    CSafeString filterName;
    hr = FilterNameAt(wheel, p, &exists, &filterName);
    if (FAILED(hr)) return hr;
    if (!exists) break;
    // A null name is compared as an empty one.
    if (filterName.Compare(name ? name : "") != 0) continue;
    *found = true;
    // The first match wins: if positions 2 and 4 share a name, 2 is selected. A refusal by the
    // wheel is S_OK with moved false, not a failed HRESULT.
    return wheel.GetBool("bSetByPosition", {CComVariant(p)}, moved);
  }
  return hr;
}

}  // namespace stativo
