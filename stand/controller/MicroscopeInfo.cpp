/*
 * Turns a table of macro calls into the getters of the information object. A getter checks its
 * out-pointer, has With pick one element of the bound set, and runs a lambda on that element.
 * Inside the lambda, Fetch reads into a local of the element's own type and a converter from the
 * top of the file puts it into the caller's type. The lamp kind getters work without Fetch,
 * because they must compare the lamp's position before they ask for its kind. No answer is kept
 * here, so each call asks the element again. The element headers are needed because the lambdas
 * call methods of the concrete classes.
 */
#include "stand/controller/MicroscopeInfo.h"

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
#include "stand/elements/TubusSliderElement.h"

namespace stativo {
namespace {

// Converter for values whose element type and property type agree. Fetch takes a converter in
// every case, so even a plain copy needs one. The table spells out T, as in Same<double>, so that
// exactly one function is passed.
template <class T>
HRESULT Same(const T& local, T* out) {
  *out = local;
  return S_OK;
}
// Elements report a kind as a LONG while the interface returns CtlKind. The number is carried over
// unchanged and without a range check, so the kind numbers of the elements must be those of
// CtlKind.
HRESULT AsKind(const LONG& local, CtlKind* out) {
  *out = static_cast<CtlKind>(local);
  return S_OK;
}
// Goes through ToVariantBool because automation's true is -1, not 1. A plain cast of the flag 1
// would give 1, which a caller comparing with VARIANT_TRUE would take for false.
HRESULT AsBool(const LONG& local, VARIANT_BOOL* out) {
  *out = ToVariantBool(local);
  return S_OK;
}
// Unlike the converters above, this one can fail, since it has to allocate a string. Its result is
// therefore returned as it is. By COM convention the caller owns the BSTR and frees it.
HRESULT AsName(const CSafeString& local, BSTR* out) { return ToBstr(local, out); }

}  // namespace

// The parameter local is the type the element writes, type is the one the property returns, and
// convert bridges the two. For example, TubusSliderMicroscopeModeKind reads a LONG with GetKind
// and AsKind makes it a CtlKind. The generic auto& lets one macro serve unrelated element classes,
// as long as the class has a method called op with a matching out-pointer. The null test comes
// first, so no element is asked when there is nowhere to put the answer.
#define YREL_INFO_(member, type, local, slot, op, convert)                                       \
  STDMETHODIMP CMicroscopeInfo::get_##member(type* value) {                                      \
    if (!value) return E_POINTER;                                                                \
    return With(&CMicroElementSet::slot, [&](auto& e) {                                          \
      return Fetch<local>(value, [&](local* v) { return e.op(v); }, convert);                     \
    });                                                                                          \
  }
// Same path for properties with a position. The index goes to the element as the caller gave it,
// so its base and its limits are decided there, and a refusal comes back as the element's own
// HRESULT.
#define YREL_INFO_INDEXED_(member, type, local, slot, op, convert)                               \
  STDMETHODIMP CMicroscopeInfo::get_##member(LONG index, type* value) {                          \
    if (!value) return E_POINTER;                                                                \
    return With(&CMicroElementSet::slot, [&](auto& e) {                                          \
      return Fetch<local>(value, [&](local* v) { return e.op(index, v); }, convert);              \
    });                                                                                          \
  }
// A lamp's kind, reported only on the side where the lamp sits.
#define YREL_INFO_LAMP_KIND_(member, slot, side)                                                 \
  STDMETHODIMP CMicroscopeInfo::get_##member(CtlKind* value) {                                   \
    if (!value) return E_POINTER;                                                                \
    return With(&CMicroElementSet::slot, [&](auto& e) {                                          \
      LONG position = 0, kind = 0;                                                               \
      HRESULT hr = e.GetPosition(&position);                                                     \
      if (FAILED(hr)) return hr;                                                                 \
      if (position != side) {                                                                    \
        *value = eMicroKindNotAvailable;                                                         \
        return S_OK;                                                                             \
      }                                                                                          \
      hr = e.GetKind(&kind);                                                                     \
      if (SUCCEEDED(hr)) *value = static_cast<CtlKind>(kind);                                    \
      return hr;                                                                                 \
    });                                                                                          \
  }

// One row per property. Several rows share a slot: the TransLight and RefLight lamp rows both ask
// HalogenLamp, and the two HBO groups both ask HBOLamp. Only the kind rows look at the side. With
// the halogen lamp on the transmission side, RefLightLampKind gives eMicroKindNotAvailable while
// RefLightLampMin and RefLightLampMax still return that lamp's range, so a client has to ask for
// the kind first.
YREL_INFO_(TubusSliderMicroscopeModeKind, CtlKind, LONG, TubusSlider, GetKind, AsKind)
YREL_INFO_LAMP_KIND_(TransLightLampKind, HalogenLamp, eLampTransmission)
YREL_INFO_(TransLightLampMin, DOUBLE, double, HalogenLamp, GetMinimum, Same<double>)
YREL_INFO_(TransLightLampMax, DOUBLE, double, HalogenLamp, GetMaximum, Same<double>)
YREL_INFO_(TransLightLampRemoteExist, VARIANT_BOOL, LONG, HalogenLamp, GetRemoteExists, AsBool)
YREL_INFO_(TransLightFilterKind, CtlKind, LONG, TransLightFilter, GetKind, AsKind)
YREL_INFO_(TransLightFilterTransmissionMin, DOUBLE, double, TransLightFilter, GetMinimum, Same<double>)
YREL_INFO_(TransLightFilterTransmissionMax, DOUBLE, double, TransLightFilter, GetMaximum, Same<double>)
YREL_INFO_(TransLightFilterCount, LONG, LONG, TransLightFilter, GetCount, Same<LONG>)
YREL_INFO_INDEXED_(TransLightFilterTransmission, DOUBLE, double, TransLightFilter, GetTransmission,
                   [](const double& fraction, DOUBLE* out) {
                     *out = fraction * 100.0;
                     // The element holds transmission as a fraction and the property is in
                     // percent, so 0.25 is returned as 25.0.
                     return S_OK;
                   })
YREL_INFO_(TransLightFieldStopKind, CtlKind, LONG, FieldStop, GetKind, AsKind)
YREL_INFO_(TransLightFieldStopMin, DOUBLE, double, FieldStop, GetMinimum, Same<double>)
YREL_INFO_(TransLightFieldStopMax, DOUBLE, double, FieldStop, GetMaximum, Same<double>)
YREL_INFO_(CondensorApertureKind, CtlKind, LONG, CondensorAperture, GetKind, AsKind)
YREL_INFO_(CondensorApertureMin, DOUBLE, double, CondensorAperture, GetMinimum, Same<double>)
YREL_INFO_(CondensorApertureMax, DOUBLE, double, CondensorAperture, GetMaximum, Same<double>)
YREL_INFO_(CondensorFrontLensKind, CtlKind, LONG, CondensorFrontLens, GetKind, AsKind)
YREL_INFO_(CondensorFilterKind, CtlKind, LONG, CondensorFilter, GetKind, AsKind)
YREL_INFO_(CondensorFilterCount, LONG, LONG, CondensorFilter, GetCount, Same<LONG>)
YREL_INFO_INDEXED_(CondensorFilterName, BSTR, CSafeString, CondensorFilter, GetName, AsName)
YREL_INFO_(ObjectiveRevolverKind, CtlKind, LONG, ObjectiveRevolver, GetKind, AsKind)
YREL_INFO_(ObjectiveCount, LONG, LONG, ObjectiveRevolver, GetCount, Same<LONG>)
YREL_INFO_INDEXED_(ObjectiveName, BSTR, CSafeString, ObjectiveRevolver, GetName, AsName)
YREL_INFO_INDEXED_(ObjectiveColor, OLE_COLOR, LONG, ObjectiveRevolver, GetColor, Same<LONG>)
YREL_INFO_(ReflectorTurretKind, CtlKind, LONG, ReflectorTurret, GetKind, AsKind)
YREL_INFO_(ReflectorTurretFilterCount, LONG, LONG, ReflectorTurret, GetCount, Same<LONG>)
YREL_INFO_INDEXED_(ReflectorTurretFilterName, BSTR, CSafeString, ReflectorTurret, GetName, AsName)
YREL_INFO_INDEXED_(ReflectorTurretFilterColor, OLE_COLOR, LONG, ReflectorTurret, GetColor, Same<LONG>)
YREL_INFO_LAMP_KIND_(RefLightLampKind, HalogenLamp, eLampReflection)
YREL_INFO_(RefLightLampMin, DOUBLE, double, HalogenLamp, GetMinimum, Same<double>)
YREL_INFO_(RefLightLampMax, DOUBLE, double, HalogenLamp, GetMaximum, Same<double>)
YREL_INFO_(RefLightLampRemoteExist, VARIANT_BOOL, LONG, HalogenLamp, GetRemoteExists, AsBool)
YREL_INFO_(RefLightShutterKind, CtlKind, LONG, RefLightShutter, GetKind, AsKind)
YREL_INFO_(RefLightApertureKind, CtlKind, LONG, RefLightAperture, GetKind, AsKind)
YREL_INFO_(RefLightApertureMin, DOUBLE, double, RefLightAperture, GetMinimum, Same<double>)
YREL_INFO_(RefLightApertureMax, DOUBLE, double, RefLightAperture, GetMaximum, Same<double>)
YREL_INFO_(TubeLensKind, CtlKind, LONG, TubeLens, GetKind, AsKind)
YREL_INFO_(TubeLensCount, LONG, LONG, TubeLens, GetCount, Same<LONG>)
YREL_INFO_INDEXED_(TubeLensName, BSTR, CSafeString, TubeLens, GetName, AsName)
YREL_INFO_LAMP_KIND_(TransLightHBOLampKind, HBOLamp, eLampTransmission)
YREL_INFO_(TransLightHBOLampMin, DOUBLE, double, HBOLamp, GetMinimum, Same<double>)
YREL_INFO_(TransLightHBOLampMax, DOUBLE, double, HBOLamp, GetMaximum, Same<double>)
YREL_INFO_LAMP_KIND_(RefLightHBOLampKind, HBOLamp, eLampReflection)
YREL_INFO_(RefLightHBOLampMin, DOUBLE, double, HBOLamp, GetMinimum, Same<double>)
YREL_INFO_(RefLightHBOLampMax, DOUBLE, double, HBOLamp, GetMaximum, Same<double>)

}  // namespace stativo
