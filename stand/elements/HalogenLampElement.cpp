/*
 * Drives the halogen lamp under either of two device names, with cached switches for on, 3200 K
 * and remote plus a cached intensity. Initialize settles the light path, the range and whether a
 * remote control exists; GetSwitch and SetSwitch carry the shared logic of the three switches.
 * Property events write the same caches, so later reads see changes made at the stand without
 * asking the lamp.
 */
#include "stand/elements/HalogenLampElement.h"

#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/ISystemInfo.h"

namespace stativo {
namespace {

// The order matters: the first name stands for the transmitted-light lamp, and Initialize derives
// the position from it.
const char* const kLampNames[] = {"HAL", "HAL Refl"};

// The stand models without a lamp remote control, in the order they are asked.
// (The system information names the second and third by other names.)
HRESULT (STDMETHODCALLTYPE ISystemInfo::*const kModelsWithoutRemote[])(SHORT*) = {
    &ISystemInfo::bIsTolmarin, &ISystemInfo::bIsDravinelZarn, &ISystemInfo::bIsUlviktonKasp};

}  // namespace

HRESULT CHalogenLampElement::Initialize() {
  CHardwareLookup lookup = Lookup();
  CComPtr<IHardware> hardware;
  HRESULT hr = lookup.Hardware(&hardware);
  if (FAILED(hr)) return hr;
  CComPtr<IDispatch> infoObject;
  hr = hardware->get_pSystemInfo(&infoObject);
  if (FAILED(hr)) return hr;
  CComQIPtr<ISystemInfo> info(infoObject.p);
  // An information object that does not offer ISystemInfo fails the initialization, since the
  // remote control could not be decided.
  if (!info) return E_UNEXPECTED;
  // A remote control is assumed until a model denies it. If the second query answers true, the
  // result is 0 and the third is not asked.
  LONG remoteExists = 1;
  for (auto model : kModelsWithoutRemote) {
    SHORT is = 0;
    hr = (info.p->*model)(&is);
    if (FAILED(hr)) return hr;
    if (is) {
      remoteExists = 0;
      break;
    }
  }
  CDeviceDispatch lamp;
  const char* found = nullptr;
  hr = lookup.FirstDevice(DeviceCollection::Lamps, kLampNames, 2, &lamp, &found);
  if (FAILED(hr)) return hr;
  // Members are written only from here on, after the last call that can fail, so a failed run
  // leaves them as they were.
  remoteExists_ = remoteExists;
  if (found) {
    // This compares addresses, not text: it relies on found being the very pointer taken from
    // kLampNames.
    position_ = found == kLampNames[0] ? eLampTransmission : eLampReflection;
    kind_ = eMicroKindControllable;
    intensity_.minimum = 0.0;
    intensity_.maximum = 100.0;
  } else {
    kind_ = eMicroKindNotAvailable;
    intensity_.minimum = 0.0;
    intensity_.maximum = 0.0;
  }
  return S_OK;
}

// Defines the getters that answer a field once initialization has succeeded; on failure the output
// is left untouched.
#define YREL_INFO_(name, field)                \
  HRESULT CHalogenLampElement::name(decltype(field)* out) { \
    HRESULT hr = EnsureInitialized();          \
    if (SUCCEEDED(hr)) *out = field;           \
    return hr;                                 \
  }
YREL_INFO_(GetKind, kind_)
YREL_INFO_(GetPosition, position_)
YREL_INFO_(GetMinimum, intensity_.minimum)
YREL_INFO_(GetMaximum, intensity_.maximum)
YREL_INFO_(GetRemoteExists, remoteExists_)
#undef YREL_INFO_

HRESULT CHalogenLampElement::FindLamp(CDeviceDispatch* lamp) const {
  const char* found = nullptr;
  HRESULT hr = Lookup().FirstDevice(DeviceCollection::Lamps, kLampNames, 2, lamp, &found);
  if (FAILED(hr)) return hr;
  // Reads and writes need a lamp, so its absence is an error here, although Initialize accepts it.
  return found ? S_OK : E_UNEXPECTED;
}

HRESULT CHalogenLampElement::GetSwitch(const char* member, LONG* cache, LONG* on) {
  // The cache has three states: -1 for unknown, 0 for off and 1 for on. Only the unknown state
  // costs a lookup, and a failed read leaves it unknown so that the next call tries again.
  if (*cache != -1) {
    *on = *cache;
    return S_OK;
  }
  CDeviceDispatch lamp;
  HRESULT hr = FindLamp(&lamp);
  if (FAILED(hr)) return hr;
  bool value = false;
  hr = lamp.GetBool(member, {}, &value);
  if (FAILED(hr)) return hr;
  *cache = value ? 1 : 0;
  *on = *cache;
  return S_OK;
}

HRESULT CHalogenLampElement::SetSwitch(MicroSetting setting, const char* member, LONG* cache, LONG on) {
  // A locked switch answers S_OK with neither the lamp nor the cache changed.
  if (IsLocked(setting)) return S_OK;
  CDeviceDispatch lamp;
  HRESULT hr = FindLamp(&lamp);
  if (FAILED(hr)) return hr;
  // Nonzero values are reduced to 1, so on = 5 is sent and cached as 1.
  const LONG value = on ? 1 : 0;
  hr = lamp.Put(member, CComVariant(static_cast<SHORT>(value)));
  // Returning before the cache is written keeps it from claiming a state the lamp refused.
  if (FAILED(hr)) return hr;
  *cache = value;
  return S_OK;
}

// The member name and the cache must be the same pair in the getter and the setter, or one switch
// would answer with another's state.
HRESULT CHalogenLampElement::GetLampOn(LONG* on) { return GetSwitch("bOn", &on_, on); }
HRESULT CHalogenLampElement::SetLampOn(LONG on) { return SetSwitch(MicroSetting::HALLightLampOn, "bOn", &on_, on); }
HRESULT CHalogenLampElement::GetLamp3200K(LONG* on) { return GetSwitch("b3200K", &k3200_, on); }
HRESULT CHalogenLampElement::SetLamp3200K(LONG on) {
  return SetSwitch(MicroSetting::HALLightLamp3200K, "b3200K", &k3200_, on);
}
HRESULT CHalogenLampElement::GetLampRemote(LONG* on) { return GetSwitch("bRemote", &remote_, on); }
HRESULT CHalogenLampElement::SetLampRemote(LONG on) {
  return SetSwitch(MicroSetting::HALLightLampRemote, "bRemote", &remote_, on);
}

HRESULT CHalogenLampElement::GetIntensityPercent(double* percent) {
  // The lookup is handed over as a callable, which lets the shared intensity code fetch the lamp
  // by this element's own rule of two names.
  return intensity_.Get([this](CDeviceDispatch* lamp) { return FindLamp(lamp); }, percent);
}

HRESULT CHalogenLampElement::SetIntensityPercent(double percent) {
  if (IsLocked(MicroSetting::HALLightLampIntensityPercent)) return S_OK;
  // The range comes from the initialisation; a put never goes beyond it.
  const HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  return intensity_.Put([this](CDeviceDispatch* lamp) { return FindLamp(lamp); }, percent);
}

void CHalogenLampElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG propertyNr,
                                                  const VARIANT& value) {
  // Events of both names are accepted, without checking which lamp Initialize found.
  if (!IsEventFor(objectName, kLampNames[0]) && !IsEventFor(objectName, kLampNames[1])) return;
  if (propertyNr == eLampPropertyIntensity) {
    // The type is checked before dblVal is read, because another variant type would make that
    // union member meaningless.
    if (value.vt != VT_R8) return;
    intensity_.cached = value.dblVal;
    Raise(eMicroEventHALLampIntensityPercent, CComVariant(value.dblVal));
    return;
  }
  LONG* cache = nullptr;
  MicroElementEvent code;
  switch (propertyNr) {
    case eLampPropertyOn: cache = &on_, code = eMicroEventHALLampOn; break;
    case eLampPropertyRemote: cache = &remote_, code = eMicroEventHALLampRemote; break;
    case eLampProperty3200K: cache = &k3200_, code = eMicroEventHALLamp3200K; break;
    // Other properties end here, so cache and code are both set whenever the code below runs.
    default: return;
  }
  if (value.vt != VT_I2) return;
  *cache = value.iVal != 0 ? 1 : 0;
  // The event carries the normalized value: an incoming -1 is cached and raised as 1.
  Raise(code, CComVariant(*cache));
}

}  // namespace stativo
