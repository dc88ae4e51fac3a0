#pragma once
// Filters of a wheel by name: the current filter's name, and the move to the
// first position (from 1) whose filter has exactly the name asked for.
// Names are compared byte-wise with case; the names are read from the wheel
// anew on every call.
#include "dataserver/foundation/SafeString.h"
#include "stand/elements/DeviceDispatch.h"

namespace stativo {

// E_UNEXPECTED when no filter is in the light path.
HRESULT CurrentFilterName(const CDeviceDispatch& wheel, CSafeString* name);
// moved: whether a filter of that name was found and bSetByPosition answered
// true; a wheel without the name leaves it false and answers S_OK. found
// tells whether the name was found.
HRESULT SelectFilterByName(const CDeviceDispatch& wheel, const char* name, bool* found, bool* moved);
// The filter names in position order from position 1, each to add(name);
// add answering false ends the walk with E_OUTOFMEMORY.
template <class Add>
HRESULT ForEachFilterName(const CDeviceDispatch& wheel, Add add);

HRESULT FilterNameAt(const CDeviceDispatch& wheel, LONG position, bool* exists, CSafeString* name);

template <class Add>
HRESULT ForEachFilterName(const CDeviceDispatch& wheel, Add add) {
  LONG count = 0;
  HRESULT hr = S_OK;
  for (LONG p = 1; SUCCEEDED(hr = wheel.GetLong("lCount", &count)) && p <= count; ++p) {
    bool exists = false;
    CSafeString name;
    hr = FilterNameAt(wheel, p, &exists, &name);
    if (FAILED(hr)) return hr;
    if (!exists) break;
    if (!add(name)) return E_OUTOFMEMORY;
  }
  return hr;
}

}  // namespace stativo
