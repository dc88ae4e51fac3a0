/*
 * Connects the interface calls, the element events and the settings store to the record of the
 * current mode. Mode switches and restores run from a record to the elements, events run from an
 * element into the record, and saving reads the elements and writes the store. Current() is null
 * until a valid mode has been set and its record exists, so each path tests it. BindElementSet has
 * to run before the named settings and the per-mode getters work; until then they return
 * E_UNEXPECTED.
 */
#include "stand/controller/MicroscopeSettings.h"

#include <new>

#include "stand/controller/SettingsStore.h"
#include "stand/controller/StandValues.h"

namespace stativo {

// Modes count from 1 and the array from 0, so mode 4 (Camera) is records_[3]. The result is null
// both for a mode outside the range and for a record not created yet.
CModeSettings* CMicroscopeSettings::Record(LONG mode) const {
  return mode >= eModeKQV && mode <= eModeCamera ? records_[mode - 1].get() : nullptr;
}

HRESULT CMicroscopeSettings::BindElementSet(CMicroElementSet* set) {
  SetElementSet(set);
  for (LONG mode = eModeKQV; mode <= eModeCamera; ++mode) {
    std::unique_ptr<CModeSettings>& record = records_[mode - 1];
    // A record that already exists is kept on a second bind, together with its captured values;
    // only its element set is replaced.
    if (!record) record.reset(new (std::nothrow) CModeSettings(static_cast<MicroscopeMode>(mode)));
    if (!record) return S_OK;
    record->BindElementSet(set);
  }
  if (CModeSettings* current = Current()) {
    // The state found on the stand goes into the VIS record, whichever mode is current. This has
    // to come before ApplyAll, which moves the elements and would leave the mode's own values to
    // be captured.
    records_[eModeVIS - 1]->CaptureAll();
    if (!locked_) current->ApplyAll();
  }
  return S_OK;
}

bool CMicroscopeSettings::IsSettingLocked(MicroSetting setting) const {
  const CModeSettings* current = Current();
  return locked_ && current && current->IsFrozen(setting);
}

// The event's value is ignored; Capture reads the setting back from the element. SettingOfEvent
// must be tested before Capture, because setting has no value when the code matches none.
void CMicroscopeSettings::OnElementEvent(MicroElementEvent code, const VARIANT&) {
  MicroSetting setting;
  CModeSettings* current = Current();
  if (current && CModeSettings::SettingOfEvent(code, &setting)) current->Capture(setting);
}

STDMETHODIMP CMicroscopeSettings::GetMicroscopeMode(MicroscopeMode* mode, VARIANT_BOOL* lock) {
  if (!mode || !lock) return E_POINTER;
  *mode = static_cast<MicroscopeMode>(mode_);
  *lock = ToVariantBool(locked_);
  return S_OK;
}

STDMETHODIMP CMicroscopeSettings::SetMicroscopeMode(MicroscopeMode mode, BOOL lock) {
  locked_ = lock ? TRUE : FALSE;
  // Must precede Current(), which looks the record up by mode_. A mode without a record is stored
  // as well, and then nothing is applied.
  mode_ = mode;
  if (CModeSettings* current = Current()) current->ApplyAll();
  return S_OK;
}

STDMETHODIMP CMicroscopeSettings::GetMicroscopeModeName(BSTR* name) {
  if (!name) return E_POINTER;
  return ToBstr(CModeSettings::ModeName(mode_), name);
}

STDMETHODIMP CMicroscopeSettings::SaveMicroscopeSettings(BSTR name) {
  const CSafeString text = FromBstr(name);
  CModeSettings* current = Current();
  // A missing name is told apart from a malformed one: empty gives E_UNEXPECTED, a name the store
  // rejects gives E_INVALIDARG.
  if (!elements_ || text.IsEmpty() || !current) return E_UNEXPECTED;
  if (!CSettingsStore::IsValidName(text)) return E_INVALIDARG;
  // The mode is saved as its text name, which MicroscopeSettingsMicroscopeMode later compares with
  // ModeName. Changing those names would make settings saved earlier read back as eModeError.
  if (!CSettingsStore::WriteString(text, "MicroscopeMode", CModeSettings::ModeName(mode_))) return E_UNEXPECTED;
  return current->StoreAll(text) ? S_OK : E_FAIL;
}

STDMETHODIMP CMicroscopeSettings::DeleteMicroscopeSettings(BSTR name) {
  const CSafeString text = FromBstr(name);
  if (!elements_ || text.IsEmpty()) return E_UNEXPECTED;
  if (!CSettingsStore::IsValidName(text)) return E_INVALIDARG;
  return CSettingsStore::DeleteSettings(text) ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP CMicroscopeSettings::RestoreMicroscopeSettings(BSTR name) {
  if (!elements_) return E_UNEXPECTED;
  // Under the lock a restore does nothing and still reports success. The test precedes the name
  // checks, so a bad name also gives S_OK here.
  if (locked_) return S_OK;
  CModeSettings* current = Current();
  if (!current) return E_UNEXPECTED;
  const CSafeString text = FromBstr(name);
  // An empty name names no settings.
  if (text.IsEmpty()) return E_UNEXPECTED;
  if (!CSettingsStore::IsValidName(text)) return E_INVALIDARG;
  // Clears first so that a setting whose restore fails ends up unset, not holding the value from
  // before the restore.
  current->ClearRestorable();
  current->RestoreAll(text);
  return S_OK;
}

STDMETHODIMP CMicroscopeSettings::MicroscopeSettingsCount(LONG* count) {
  if (!count) return E_POINTER;
  if (!elements_) return E_UNEXPECTED;
  *count = CSettingsStore::CountSettings();
  return S_OK;
}

STDMETHODIMP CMicroscopeSettings::MicroscopeSettingsName(LONG index, BSTR* name) {
  if (!name) return E_POINTER;
  CSafeString text;
  if (!elements_ || !CSettingsStore::SettingsName(index, &text)) return E_UNEXPECTED;
  return ToBstr(text, name);
}

STDMETHODIMP CMicroscopeSettings::MicroscopeSettingsMicroscopeMode(BSTR name, MicroscopeMode* mode) {
  if (!mode) return E_POINTER;
  if (!elements_) return E_UNEXPECTED;
  const CSafeString text = FromBstr(name);
  if (!CSettingsStore::IsValidName(text)) return text.IsEmpty() ? E_UNEXPECTED : E_INVALIDARG;
  CSafeString stored;
  if (!CSettingsStore::ReadString(text, "MicroscopeMode", "", &stored)) return E_UNEXPECTED;
  *mode = eModeError;
  // A stored name that matches no mode still returns S_OK, with eModeError in the out-value.
  for (LONG m = eModeKQV; m <= eModeCamera; ++m)
    if (stored.Compare(CModeSettings::ModeName(m)) == 0) *mode = static_cast<MicroscopeMode>(m);
  return S_OK;
}

// Answers for the mode asked for, which need not be the current one. A value the record does not
// hold is read from the live element instead, and convert then picks the member of Value that fits
// the property.
template <class T, class Convert>
HRESULT CMicroscopeSettings::Get(MicroscopeMode mode, MicroSetting setting, T* out, Convert convert) {
  if (!out) return E_POINTER;
  CModeSettings* record = Record(mode);
  if (!elements_ || !record) return E_UNEXPECTED;
  CModeSettings::Value value;
  record->Read(setting, &value);  // unreadable and unset: the unset value
  return convert(value, out);
}

namespace {
// Tests for greater than zero because an unset number is -1; a test for nonzero would report an
// unset switch as on.
HRESULT AsBool(const CModeSettings::Value& v, VARIANT_BOOL* out) {
  *out = v.number > 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
// An unset number is passed on as -1, and AsDouble likewise passes on -1.0, so callers can
// recognise it.
HRESULT AsLong(const CModeSettings::Value& v, LONG* out) {
  *out = v.number;
  return S_OK;
}
HRESULT AsDouble(const CModeSettings::Value& v, DOUBLE* out) {
  *out = v.real;
  return S_OK;
}
HRESULT AsText(const CModeSettings::Value& v, BSTR* out) { return ToBstr(v.text, out); }
}  // namespace

// Each row binds a getter to a setting and a converter. The converter must read the member that
// the setting's type uses: number, real or text.
#define YREL_SETTING_GETTER_(member, type, setting, convert)                          \
  STDMETHODIMP CMicroscopeSettings::member(MicroscopeMode mode, type* value) {        \
    return Get(mode, MicroSetting::setting, value, convert);                          \
  }
YREL_SETTING_GETTER_(GetHALLightLampOn, VARIANT_BOOL, HALLightLampOn, AsBool)
YREL_SETTING_GETTER_(GetHALLightLamp3200K, VARIANT_BOOL, HALLightLamp3200K, AsBool)
YREL_SETTING_GETTER_(GetHALLightLampRemote, VARIANT_BOOL, HALLightLampRemote, AsBool)
YREL_SETTING_GETTER_(GetHALLightLampIntensityPercent, DOUBLE, HALLightLampIntensityPercent, AsDouble)
YREL_SETTING_GETTER_(GetHBOLightLampActiveLevel, LONG, HBOLightLampActiveLevel, AsLong)
YREL_SETTING_GETTER_(GetHBOLightLampIntensityPercent, DOUBLE, HBOLightLampIntensityPercent, AsDouble)
YREL_SETTING_GETTER_(GetTransLightFilter, DOUBLE, TransLightFilter, AsDouble)
YREL_SETTING_GETTER_(GetTransLightFieldStop, DOUBLE, TransLightFieldStop, AsDouble)
YREL_SETTING_GETTER_(GetCondensorAperture, DOUBLE, CondensorAperture, AsDouble)
YREL_SETTING_GETTER_(GetCondensorFrontLens, VARIANT_BOOL, CondensorFrontLens, AsBool)
YREL_SETTING_GETTER_(GetCondensorFilter, BSTR, CondensorFilter, AsText)
YREL_SETTING_GETTER_(GetObjectiveRevolver, BSTR, ObjectiveRevolver, AsText)
YREL_SETTING_GETTER_(GetReflectorTurret, BSTR, ReflectorTurret, AsText)
YREL_SETTING_GETTER_(GetRefLightShutter, VARIANT_BOOL, RefLightShutter, AsBool)
YREL_SETTING_GETTER_(GetRefLightAperture, DOUBLE, RefLightAperture, AsDouble)
YREL_SETTING_GETTER_(GetTubeLens, BSTR, TubeLens, AsText)
YREL_SETTING_GETTER_(GetNDD1Filter, BSTR, NDD1Filter, AsText)
YREL_SETTING_GETTER_(GetTPmtShutter, VARIANT_BOOL, TPmtShutter, AsBool)
#undef YREL_SETTING_GETTER_

}  // namespace stativo
