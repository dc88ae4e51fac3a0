/*
 * Controls the lamp through a fresh lookup per hardware access and keeps level and intensity in
 * caches. Kind, position and range come from Initialize; the level and intensity caches are filled
 * by reads, writes and property events. Level and intensity are coupled, so a new level, whether
 * written here or reported by an event, also empties the intensity cache.
 */
#include "stand/elements/HBOLampElement.h"

#include "interfaces/hardware/ILamp.h"

namespace stativo {

HRESULT CHBOLampElement::Initialize() {
  CDeviceDispatch lamp;
  const char* found = nullptr;
  const char* const names[] = {kDeviceName};
  HRESULT hr = Lookup().FirstDevice(DeviceCollection::Lamps, names, 1, &lamp, &found);
  if (FAILED(hr)) return hr;
  // Without the lamp, initialization still succeeds, with a range of 0 to 0.
  if (!found) {
    position_ = eLampReflection;
    kind_ = eMicroKindNotAvailable;
    intensity_.minimum = intensity_.maximum = 0.0;
    return S_OK;
  }
  bool reflected = false;
  hr = lamp.GetBool("bIsReflectedLight", {}, &reflected);
  if (FAILED(hr)) return hr;
  position_ = reflected ? eLampReflection : eLampTransmission;
  kind_ = eMicroKindControllable;
  intensity_.minimum = 0.0;
  intensity_.maximum = 100.0;
  return S_OK;
}

// Defines the information getters. decltype takes the parameter type from the field, so a field's
// type must match the getter's declaration in the header.
#define YREL_INFO_(name, field)                                     \
  HRESULT CHBOLampElement::name(decltype(field)* out) {             \
    HRESULT hr = EnsureInitialized();                               \
    if (SUCCEEDED(hr)) *out = field;                                \
    return hr;                                                      \
  }
YREL_INFO_(GetKind, kind_)
YREL_INFO_(GetPosition, position_)
YREL_INFO_(GetMinimum, intensity_.minimum)
YREL_INFO_(GetMaximum, intensity_.maximum)
#undef YREL_INFO_

HRESULT CHBOLampElement::GetActiveLevel(LONG* level) {
  // -1 means the level is not known yet; otherwise the cached level is answered without a lookup.
  if (level_ != -1) {
    *level = level_;
    return S_OK;
  }
  CDeviceDispatch lamp;
  HRESULT hr = FindLamp(&lamp);
  if (FAILED(hr)) return hr;
  LONG value = 0;
  hr = lamp.GetLong("lReadActiveLevel", &value);
  if (FAILED(hr)) return hr;
  level_ = value;
  *level = value;
  return S_OK;
}

HRESULT CHBOLampElement::SetActiveLevel(LONG level) {
  if (IsLocked(MicroSetting::HBOLightLampActiveLevel)) return S_OK;
  CDeviceDispatch lamp;
  HRESULT hr = FindLamp(&lamp);
  if (FAILED(hr)) return hr;
  hr = lamp.Call("WriteActiveLevel", {CComVariant(level)}, nullptr);
  if (FAILED(hr)) return hr;
  // The cache is updated only after the lamp accepted the write, so a failed call leaves the
  // earlier level in place.
  level_ = level;
  intensity_.cached = -1.0;  // a new level changes the intensity
  return S_OK;
}

HRESULT CHBOLampElement::GetIntensityPercent(double* percent) {
  return intensity_.Get([this](CDeviceDispatch* lamp) { return FindLamp(lamp); }, percent);
}

HRESULT CHBOLampElement::SetIntensityPercent(double percent) {
  if (IsLocked(MicroSetting::HBOLightLampIntensityPercent)) return S_OK;
  // Put limits the value to the range that Initialize sets, so the range must be there first.
  const HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  return intensity_.Put([this](CDeviceDispatch* lamp) { return FindLamp(lamp); }, percent);
}

// Burning hours are not cached; each call asks the lamp.
HRESULT CHBOLampElement::GetLampHours(LONG* hours) {
  CDeviceDispatch lamp;
  HRESULT hr = FindLamp(&lamp);
  if (FAILED(hr)) return hr;
  return lamp.GetLong("lLampHours", hours);
}

void CHBOLampElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG propertyNr, const VARIANT& value) {
  if (!IsEventFor(objectName, kDeviceName)) return;
  // An event whose value has another type than expected is dropped without touching a cache.
  if (propertyNr == eLampPropertyIntensity && value.vt == VT_R8) {
    intensity_.cached = value.dblVal;
    Raise(eMicroEventHBOLampIntensityPercent, CComVariant(value.dblVal));
  } else if (propertyNr == eLampPropertyActiveLevel && value.vt == VT_I4) {
    level_ = value.lVal;
    Raise(eMicroEventHBOLampActiveLevel, CComVariant(value.lVal));
    // Emptying the cache before the read forces GetIntensityPercent to ask the lamp; otherwise the
    // event would carry the intensity of the old level.
    intensity_.cached = -1.0;
    double intensity = -1.0;
    // When the intensity cannot be read, the second event is still raised, with -1.
    if (FAILED(GetIntensityPercent(&intensity))) intensity = -1.0;
    Raise(eMicroEventHBOLampIntensityPercent, CComVariant(intensity));
  }
}

}  // namespace stativo
