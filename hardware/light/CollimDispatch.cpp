/*
 * Carries automation calls over to the bound collimator. Reads go through Answer, which takes the
 * out pointer and a function yielding the result, and writes go through Do, which takes a function
 * without one. The wavelength queries don't use the bound object: they depend on the current
 * objective and the base data shared by the collimators. bRebootAll works on the registry instead
 * of on one device.
 */
#include "hardware/light/CollimDispatch.h"

#include "hardware/light/Collim.h"
#include "hardware/light/CollimBaseData.h"
#include "hardware/light/ObjectiveData.h"

namespace yrel::hardware {

using O = CCollimOle;
using yrel::com::BstrFromUtf8;

namespace {

// The section is looked up by the current objective's idPotential. No current objective and no
// section for it both give nullopt, so callers cover the two cases with one test.
std::optional<CollimBaseData::Section> CurrentSection() {
  const std::optional<ObjectiveData> objective = ObjectiveData::Current();
  return objective ? CollimBaseData::Find(objective->idPotential) : std::nullopt;
}

}  // namespace

STDMETHODIMP CollimDispatch::get_lValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.Value()); });
}
STDMETHODIMP CollimDispatch::put_lValue(LONG value) {
  return Do([value](O& o) { o.SetValue(value); });
}
STDMETHODIMP CollimDispatch::get_dPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.Position(); });
}
STDMETHODIMP CollimDispatch::put_dPosition(DOUBLE value) {
  return Do([value](O& o) { o.SetPosition(value); });
}
STDMETHODIMP CollimDispatch::get_lDefaultValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.DefaultValue()); });
}
STDMETHODIMP CollimDispatch::put_lDefaultValue(LONG value) {
  return Do([value](O& o) { o.SetDefaultValue(value); });
}
// Acts on the registry whichever object this dispatch is bound to, so it bypasses Answer and has
// to check the out pointer itself.
STDMETHODIMP CollimDispatch::bRebootAll(SHORT* result) {
  if (!result) return E_POINTER;
  // Reloaded once ahead of the loop, in the same order as at boot, where the base data is loaded
  // before the collimators start.
  CCollim::LoadBaseData();
  for (O* collimator : O::Devices().All()) collimator->RebootDevice();
  *result = 1;
  return S_OK;
}
STDMETHODIMP CollimDispatch::bIsBusy(SHORT* busy) {
  // YesNo turns the bool into the SHORT that the interface uses for flags.
  return Answer(busy, [](O& o) { return YesNo(o.Busy()); });
}
STDMETHODIMP CollimDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](O& o) {
    // KindText belongs to CCollim. The collection's own object is a plain CCollimOle, for which
    // the cast gives null and the kind is an empty text.
    auto* c = dynamic_cast<CCollim*>(&o);
    return BstrFromUtf8(c ? c->KindText() : std::string());
  });
}
STDMETHODIMP CollimDispatch::lMaxValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.ValueMax()); });
}
STDMETHODIMP CollimDispatch::lMinValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.ValueMin()); });
}
STDMETHODIMP CollimDispatch::dMaxPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.PositionMax(); });
}
STDMETHODIMP CollimDispatch::strServoName(BSTR* name) {
  return Answer(name, [](O& o) { return BstrFromUtf8(o.ServoName()); });
}
STDMETHODIMP CollimDispatch::bStoreValueAsDefault(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.StoreValueAsDefault()); });
}
STDMETHODIMP CollimDispatch::dMinPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.PositionMin(); });
}
// Either pointer may be null when the caller wants just one of the two defaults. With two optional
// results this goes through Do, since Answer fills a single one.
STDMETHODIMP CollimDispatch::GetDefaultPos(LONG* collimator, LONG* pinholeZ) {
  return Do([=](O& o) {
    if (collimator) *collimator = o.DefaultValue();
    if (pinholeZ) *pinholeZ = o.PH1ZDefault();
  });
}
STDMETHODIMP CollimDispatch::bGoDefaultPos(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.GoToDefaultPos()); });
}
STDMETHODIMP CollimDispatch::dMaxZPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.MaxZPosition(); });
}
STDMETHODIMP CollimDispatch::dMinZPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.MinZPosition(); });
}
STDMETHODIMP CollimDispatch::dfPH(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.FocalLengthPinhole(); });
}
STDMETHODIMP CollimDispatch::dfColl(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.FocalLengthCollimator(); });
}
HRESULT CollimDispatch::FromWavelength(LONG nm, SHORT* success, DOUBLE* value, bool pinholeZ) {
  return Answer(value, [=](O&) {
    // Without a result the value is 0.0 and success is 0, so a caller has to look at success to
    // tell a missing entry from a real 0.0. The success pointer itself may be null.
    const std::optional<double> v = CCollim::FromWavelength(nm, pinholeZ);
    if (success) *success = YesNo(v.has_value());
    return v.value_or(0.0);
  });
}
STDMETHODIMP CollimDispatch::dCollPosFromWavelength(LONG nm, SHORT* success, DOUBLE* value) {
  return FromWavelength(nm, success, value, false);
}
STDMETHODIMP CollimDispatch::dPHZPosFromWavelength(LONG nm, SHORT* success, DOUBLE* value) {
  return FromWavelength(nm, success, value, true);
}
STDMETHODIMP CollimDispatch::lMaxWavelength(LONG* nm) {
  return Answer(nm, [](O&) {
    const std::optional<CollimBaseData::Section> s = CurrentSection();
    // 0 stands for "no section for the current objective".
    return LONG(s ? s->Last() : 0);
  });
}
STDMETHODIMP CollimDispatch::lMinWavelength(LONG* nm) {
  return Answer(nm, [](O&) {
    const std::optional<CollimBaseData::Section> s = CurrentSection();
    // Same convention as lMaxWavelength: without a section both limits read 0.
    return LONG(s ? s->First() : 0);
  });
}
STDMETHODIMP CollimDispatch::get_lPH1ZValue(LONG* value) {
  return Answer(value, [](O& o) { return LONG(o.PH1ZValue()); });
}
STDMETHODIMP CollimDispatch::put_lPH1ZValue(LONG value) {
  return Do([value](O& o) { o.SetPH1ZValue(value); });
}
STDMETHODIMP CollimDispatch::get_dPH1ZPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.PH1ZPosition(); });
}
STDMETHODIMP CollimDispatch::put_dPH1ZPosition(DOUBLE value) {
  return Do([value](O& o) { o.SetPH1ZPosition(value); });
}
// True under the same condition that lets lMinWavelength and lMaxWavelength report a section's
// limits.
STDMETHODIMP CollimDispatch::bAreObjectiveDataAvailable(SHORT* available) {
  return Answer(available, [](O&) { return YesNo(CurrentSection().has_value()); });
}

}  // namespace yrel::hardware
