#pragma once
// A lamp element's intensity in percent: the range that puts are limited to,
// and the last value read or reported (-1 unknown).
#include <algorithm>

#include "stand/elements/DeviceDispatch.h"

namespace stativo {

struct LampIntensity {
  double minimum = 0.0;
  double maximum = 0.0;
  double cached = -1.0;

  // The cached value, else the lamp's (found through `find`), kept.
  template <class FindLamp>
  HRESULT Get(FindLamp find, double* percent) {
    if (cached != -1.0) {
      *percent = cached;
      return S_OK;
    }
    CDeviceDispatch lamp;
    HRESULT hr = find(&lamp);
    if (FAILED(hr)) return hr;
    double value = 0.0;
    hr = lamp.GetDouble("dIntensityPerc", &value);
    if (FAILED(hr)) return hr;
    cached = value;
    *percent = value;
    return S_OK;
  }
  // Puts the value, limited to the range.
  template <class FindLamp>
  HRESULT Put(FindLamp find, double percent) const {
    CDeviceDispatch lamp;
    const HRESULT hr = find(&lamp);
    if (FAILED(hr)) return hr;
    return lamp.Put("dIntensityPerc", CComVariant(std::clamp(percent, minimum, maximum)));
  }
};

}  // namespace stativo
