/*
 * Implements the control child's properties by forwarding them to elements of the element set.
 * Macros generate the plain getters and setters: With picks the element by its accessor, and a
 * lambda calls one operation on it, with values converted between COM types and the elements' own.
 * Properties that need several element calls, namely the remote switch, the lamp intensity and the
 * reflected light lamp switch, are written out below the macro table. Transmitted and reflected
 * light names share the same lamp elements, so a put through either acts on the same lamp.
 */
#include "stand/controller/MicroscopeCtl.h"

#include "stand/controller/StandValues.h"
#include "stand/elements/CondensorApertureElement.h"
#include "stand/elements/CondensorFilterElement.h"
#include "stand/elements/CondensorFrontLensElement.h"
#include "stand/elements/FieldStopElement.h"
#include "stand/elements/FilterSetElement.h"
#include "stand/elements/HBOLampElement.h"
#include "stand/elements/HalogenLampElement.h"
#include "stand/elements/ObjectiveRevolverElement.h"
#include "stand/elements/ReflectedLightApertureElement.h"
#include "stand/elements/ReflectedLightShutterElement.h"
#include "stand/elements/TransLightFilterElement.h"

namespace stativo {
namespace {

// Same, AsBool and AsName are the converters a getter passes to Fetch; all three take the local
// value and an out pointer, so the macro can treat them alike.
template <class T>
HRESULT Same(const T& local, T* out) {
  *out = local;
  return S_OK;
}
HRESULT AsBool(const LONG& local, VARIANT_BOOL* out) {
  *out = ToVariantBool(local);
  return S_OK;
}
HRESULT AsName(const CSafeString& local, BSTR* out) { return ToBstr(local, out); }

// The value a put hands to its element.
LONG Arg(VARIANT_BOOL value) { return FromVariantBool(value); }
CSafeString Arg(BSTR value) { return FromBstr(value); }
// Nothing to convert here; the overload exists so that the put macro can call Arg whatever the
// property's type.
DOUBLE Arg(DOUBLE value) { return value; }
LONG Arg(LONG value) { return value; }

}  // namespace

// slot names the set's accessor and op the element's method. For CondensorFilter the getter reads
// a CSafeString with GetFilterName, and AsName makes the BSTR. A null out pointer is refused
// before an element is looked up.
#define YREL_CTL_GET_(member, type, local, slot, op, convert)                                    \
  STDMETHODIMP CMicroscopeCtl::get_##member(type* value) {                                       \
    if (!value) return E_POINTER;                                                                \
    return With(&CMicroElementSet::slot, [&](auto& e) {                                          \
      return Fetch<local>(value, [&](local* v) { return e.op(v); }, convert);                     \
    });                                                                                          \
  }
// The value is converted once, before the element lookup; auto lets its type follow the Arg
// overload, for instance LONG for a VARIANT_BOOL property.
#define YREL_CTL_PUT_(member, type, slot, op)                                                    \
  STDMETHODIMP CMicroscopeCtl::put_##member(type value) {                                        \
    const auto arg = Arg(value);                                                                 \
    return With(&CMicroElementSet::slot, [&](auto& e) { return e.op(arg); });                    \
  }
#define YREL_CTL_RW_(member, type, local, slot, get, put, convert) \
  YREL_CTL_GET_(member, type, local, slot, get, convert)           \
  YREL_CTL_PUT_(member, type, slot, put)

// A row with GET alone either has no put here, such as the HBO lamp hours, or has a hand-written
// one further down, such as RefLightLampOn.
YREL_CTL_RW_(TransLightLampOn, VARIANT_BOOL, LONG, HalogenLamp, GetLampOn, SetLampOn, AsBool)
YREL_CTL_RW_(TransLightLamp3200K, VARIANT_BOOL, LONG, HalogenLamp, GetLamp3200K, SetLamp3200K, AsBool)
YREL_CTL_RW_(TransLightFilterPercent, DOUBLE, double, TransLightFilter, GetFilterPercent, SetFilterPercent,
             Same<double>)
YREL_CTL_RW_(TransLightFieldStopPercent, DOUBLE, double, FieldStop, GetServoValue, SetServoValue, Same<double>)
YREL_CTL_RW_(CondensorAperture, DOUBLE, double, CondensorAperture, GetServoValue, SetServoValue, Same<double>)
YREL_CTL_RW_(CondensorFrontLens, VARIANT_BOOL, LONG, CondensorFrontLens, GetFrontLensIn, SetFrontLensIn, AsBool)
YREL_CTL_RW_(CondensorFilter, BSTR, CSafeString, CondensorFilter, GetFilterName, SetFilterName, AsName)
YREL_CTL_RW_(Objective, BSTR, CSafeString, ObjectiveRevolver, GetCurrentObjective, SelectObjective, AsName)
YREL_CTL_RW_(ReflectorTurretFilter, BSTR, CSafeString, ReflectorTurret, GetFilterName, SetFilterName, AsName)
YREL_CTL_GET_(RefLightLampOn, VARIANT_BOOL, LONG, HalogenLamp, GetLampOn, AsBool)
YREL_CTL_RW_(RefLightLamp3200K, VARIANT_BOOL, LONG, HalogenLamp, GetLamp3200K, SetLamp3200K, AsBool)
YREL_CTL_GET_(RefLightLampIntensityPercent, DOUBLE, double, HalogenLamp, GetIntensityPercent, Same<double>)
YREL_CTL_GET_(TransLightLampIntensityPercent, DOUBLE, double, HalogenLamp, GetIntensityPercent, Same<double>)
YREL_CTL_RW_(RefLightShutterOpen, VARIANT_BOOL, LONG, RefLightShutter, GetOpen, SetOpen, AsBool)
YREL_CTL_RW_(RefLightAperture, DOUBLE, double, RefLightAperture, GetAperture, SetAperture, Same<double>)
YREL_CTL_RW_(TubeLens, BSTR, CSafeString, TubeLens, GetFilterName, SetFilterName, AsName)
YREL_CTL_RW_(TransLightHBOLampActiveLevel, LONG, LONG, HBOLamp, GetActiveLevel, SetActiveLevel, Same<LONG>)
YREL_CTL_RW_(TransLightHBOLampIntensityPercent, DOUBLE, double, HBOLamp, GetIntensityPercent, SetIntensityPercent,
             Same<double>)
YREL_CTL_GET_(TransLightHBOLampHours, LONG, LONG, HBOLamp, GetLampHours, Same<LONG>)
YREL_CTL_RW_(RefLightHBOLampActiveLevel, LONG, LONG, HBOLamp, GetActiveLevel, SetActiveLevel, Same<LONG>)
YREL_CTL_RW_(RefLightHBOLampIntensityPercent, DOUBLE, double, HBOLamp, GetIntensityPercent, SetIntensityPercent,
             Same<double>)
YREL_CTL_GET_(RefLightHBOLampHours, LONG, LONG, HBOLamp, GetLampHours, Same<LONG>)

namespace {

// The remote switch's state, FALSE for a lamp without one.
HRESULT GetRemote(CHalogenLampElement& lamp, VARIANT_BOOL* value) {
  LONG exists = 0, on = 0;
  HRESULT hr = lamp.GetRemoteExists(&exists);
  if (FAILED(hr)) return hr;
  if (exists) {
    hr = lamp.GetLampRemote(&on);
    if (FAILED(hr)) return hr;
  }
  *value = ToVariantBool(on);
  return S_OK;
}

HRESULT PutRemote(CHalogenLampElement& lamp, LONG on) {
  LONG exists = 0;
  HRESULT hr = lamp.GetRemoteExists(&exists);
  // A lamp without a remote switch is no error: hr is then the success of the query, which lets
  // PutIntensity carry on to the intensity.
  if (FAILED(hr) || !exists) return hr;
  return lamp.SetLampRemote(on);
}

// Switches the lamp (and its remote switch) on, then sets the intensity.
HRESULT PutIntensity(CHalogenLampElement& lamp, double percent) {
  // Each step runs only if the one before succeeded, so a failure in PutRemote leaves the lamp
  // switched on and the intensity not set. Setting 0 percent also switches the lamp on first.
  HRESULT hr = lamp.SetLampOn(1);
  if (SUCCEEDED(hr)) hr = PutRemote(lamp, 1);
  if (SUCCEEDED(hr)) hr = lamp.SetIntensityPercent(percent);
  return hr;
}

}  // namespace

STDMETHODIMP CMicroscopeCtl::get_TransLightLampRemote(VARIANT_BOOL* value) {
  // Checked here because GetRemote writes through the pointer without a test of its own.
  if (!value) return E_POINTER;
  return With(&CMicroElementSet::HalogenLamp, [&](CHalogenLampElement& e) { return GetRemote(e, value); });
}
STDMETHODIMP CMicroscopeCtl::put_TransLightLampRemote(VARIANT_BOOL value) {
  return With(&CMicroElementSet::HalogenLamp, [&](CHalogenLampElement& e) { return PutRemote(e, Arg(value)); });
}
STDMETHODIMP CMicroscopeCtl::get_RefLightLampRemote(VARIANT_BOOL* value) { return get_TransLightLampRemote(value); }
STDMETHODIMP CMicroscopeCtl::put_RefLightLampRemote(VARIANT_BOOL value) { return put_TransLightLampRemote(value); }

STDMETHODIMP CMicroscopeCtl::put_TransLightLampIntensityPercent(DOUBLE value) {
  return With(&CMicroElementSet::HalogenLamp, [&](CHalogenLampElement& e) { return PutIntensity(e, value); });
}
// Acts on the shared lamp only; unlike put_RefLightLampOn it leaves the shutter as it is.
STDMETHODIMP CMicroscopeCtl::put_RefLightLampIntensityPercent(DOUBLE value) {
  return put_TransLightLampIntensityPercent(value);
}

// The shutter follows the lamp and moves first: TRUE opens it and then switches the lamp on, FALSE
// closes it and then switches the lamp off. A shutter failure ends the put before the lamp is
// touched.
STDMETHODIMP CMicroscopeCtl::put_RefLightLampOn(VARIANT_BOOL value) {
  HRESULT hr = With(&CMicroElementSet::RefLightShutter, [&](CReflectedLightShutterElement& shutter) {
    LONG kind = eMicroKindNotAvailable;
    HRESULT result = shutter.GetKind(&kind);
    // Only a controllable shutter is moved; for another kind result stays the success of GetKind,
    // so the lamp is still switched.
    if (SUCCEEDED(result) && kind == eMicroKindControllable) result = shutter.SetOpen(Arg(value));
    return result;
  });
  if (FAILED(hr)) return hr;
  return put_TransLightLampOn(value);
}

}  // namespace stativo
