/*
 * Translates between a shutter's lValue and an open flag, looking the device up afresh by name on
 * each read or write and keeping no state.
 */
#include "stand/elements/TwoPositionShutter.h"

#include "interfaces/stand/Stativo.h"

namespace stativo {
namespace {
constexpr LONG kOpen = 1;
constexpr LONG kClosed = 2;
}  // namespace

HRESULT ReadShutterOpen(IDispatch* document, const char* name, LONG* open) {
  CDeviceDispatch shutter;
  HRESULT hr = CHardwareLookup(document).Device(DeviceCollection::Shutters, name, &shutter);
  if (FAILED(hr)) return hr;
  LONG value = 0;
  hr = shutter.GetLong("lValue", &value);
  if (FAILED(hr)) return hr;
  // A shutter on its way is reported as a failure, and open stays unwritten.
  if (value != kOpen && value != kClosed) return E_UNEXPECTED;
  *open = value == kOpen ? 1 : 0;
  return S_OK;
}

HRESULT WriteShutterOpen(IDispatch* document, const char* name, bool open) {
  CDeviceDispatch shutter;
  HRESULT hr = CHardwareLookup(document).Device(DeviceCollection::Shutters, name, &shutter);
  if (FAILED(hr)) return hr;
  return shutter.Put("lValue", CComVariant(open ? kOpen : kClosed));
}

HRESULT ReadShutterKind(IDispatch* document, const char* name, LONG* kind) {
  CDeviceDispatch shutter;
  const char* found = nullptr;
  // FirstDevice with a list of one name lets a missing shutter show as a null found, so that
  // absence becomes a kind and not an error.
  HRESULT hr = CHardwareLookup(document).FirstDevice(DeviceCollection::Shutters, &name, 1, &shutter, &found);
  if (FAILED(hr)) return hr;
  if (!found) {
    *kind = eMicroKindNotAvailable;
    return S_OK;
  }
  bool motorized = false;
  hr = shutter.GetBool("bIsMotorized", {}, &motorized);
  if (FAILED(hr)) return hr;
  *kind = motorized ? eMicroKindControllable : eMicroKindCoded;
  return S_OK;
}

LONG ShutterStateFromEvent(const VARIANT& value, LONG previous) {
  CComVariant number;
  // The conversion also accepts other number types and numeric text: a string "2" gives 0
  // (closed). What cannot be converted keeps the previous state.
  if (FAILED(VariantChangeType(&number, &value, 0, VT_I4))) return previous;
  if (number.lVal == kClosed) return 0;
  if (number.lVal == kOpen) return 1;
  return previous;
}

}  // namespace stativo
