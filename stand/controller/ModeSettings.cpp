/*
 * Holds one mode's value and flag for each of the 18 settings and moves values between the record,
 * the elements and the settings store. ReadElement and WriteElement map a setting to its element;
 * Capture, Apply, Store, Restore and Read are built on them, and the All methods loop over the
 * settings. The flag decides what may happen to a setting, and a marker value says whether the
 * record holds anything for it. The tables are indexed by MicroSetting, so their rows and columns
 * must keep the enum's order. StoreAll and RestoreAll set settingsName_, which Store and Restore
 * then use.
 */
#include "stand/controller/ModeSettings.h"

#include "stand/controller/SettingsStore.h"
#include "stand/elements/CameraElement.h"
#include "stand/elements/CondensorApertureElement.h"
#include "stand/elements/CondensorFilterElement.h"
#include "stand/elements/CondensorFrontLensElement.h"
#include "stand/elements/FieldStopElement.h"
#include "stand/elements/FilterSetElement.h"
#include "stand/elements/HBOLampElement.h"
#include "stand/elements/HalogenLampElement.h"
#include "stand/elements/MicroElementSet.h"
#include "stand/elements/NddFilterElement.h"
#include "stand/elements/ObjectiveRevolverElement.h"
#include "stand/elements/ReflectedLightApertureElement.h"
#include "stand/elements/ReflectedLightShutterElement.h"
#include "stand/elements/TransLightFilterElement.h"
#include "stand/elements/TransmissionMirrorElement.h"

namespace stativo {
namespace {

using Type = CModeSettings::Type;

// The names are the keys in the settings store, so renaming one cuts it off from settings already
// saved. The numbers give the decimals for writing and the default and limits for reading; the
// active level of the HBO lamp, for instance, runs from 1 to 2 with default 1. Text rows use none
// of them.
const CModeSettings::Info kInfo[CModeSettings::kSettings] = {
    {"HALLampOn", Type::Bool, 0, 0, 0, 1},
    {"HALLamp3200K", Type::Bool, 0, 0, 0, 1},
    {"HALLampRemote", Type::Bool, 0, 0, 0, 1},
    {"HALLampIntensityPercent", Type::Double, 1, 0, 0, 100},
    {"HBOLampActiveLevel", Type::Integer, 0, 1, 1, 2},
    {"HBOLampIntensityPercent", Type::Double, 1, 0, 0, 100},
    {"TransLightFilterTransmissionPercent", Type::Double, 3, 0, 0, 100},
    {"TransLightFieldStop", Type::Double, 1, 0, 0, 100},
    {"CondensorAperture", Type::Double, 3, 0, 0, 100},
    {"CondensorFrontLens", Type::Bool, 0, 0, 0, 1},
    {"CondensorFilter", Type::Text, 0, 0, 0, 0},
    {"ObjectiveRevolver", Type::Text, 0, 0, 0, 0},
    {"ReflectorTurret", Type::Text, 0, 0, 0, 0},
    {"RefLightShutter", Type::Bool, 0, 0, 0, 1},
    {"RefLightAperture", Type::Double, 1, 0, 0, 100},
    {"TubeLens", Type::Text, 0, 0, 0, 0},
    {"NDD1Filter", Type::Text, 0, 0, 0, 0},
    {"TPmtShutter", Type::Bool, 0, 0, 0, 1},
};

// The event code each setting's element raises, in record order.
const LONG kEventCodes[CModeSettings::kSettings] = {0, 2, 1, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

// Flags of a new record by mode (KQV, FCS, VIS, Camera), in record order.
const LONG kFlags[4][CModeSettings::kSettings] = {
    {3, 4, 4, 4, 4, 4, 3, 4, 2, 2, 2, 1, 1, 3, 4, 3, 4, 3},
    {3, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 1, 3, 4, 4, 0, 4, 3},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 0, 0, 0},
    {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 4, 4, 4, 4, 3, 3},
};

// Turns a missing element into E_UNEXPECTED, so the switches below need no null tests. E is
// deduced from both the pointer and the method. Where the method belongs to a base class the two
// disagree, and the caller must name the base, as in Call<CServoDiaphragmElement>.
template <class E, class T>
HRESULT Call(E* element, HRESULT (E::*op)(T), T value) {
  return element ? (element->*op)(value) : E_UNEXPECTED;
}

}  // namespace

const CModeSettings::Info& CModeSettings::InfoOf(MicroSetting setting) { return kInfo[Index(setting)]; }

// Searches the table because codes and settings are not in the same order: code 2 is found at
// index 1 (HALLamp3200K) and code 1 at index 2 (HALLampRemote). The out-value is written only on a
// match.
bool CModeSettings::SettingOfEvent(LONG code, MicroSetting* setting) {
  for (int i = 0; i < kSettings; ++i) {
    if (kEventCodes[i] != code) continue;
    *setting = static_cast<MicroSetting>(i);
    return true;
  }
  return false;
}

// These texts are also what a saved setting stores as its mode. The fallback text is never saved,
// because saving needs a current record and such a mode has none.
const char* CModeSettings::ModeName(LONG mode) {
  switch (mode) {
    case eModeKQV:
      return "KQV";
    case eModeFCS:
      return "FCS";
    case eModeVIS:
      return "VIS";
    case eModeCamera:
      return "Camera";
    default:
      return "invalide";
  }
}

CModeSettings::CModeSettings(MicroscopeMode mode) : mode_(mode) {
  // An unknown mode takes the first row, so the table is never read outside its bounds.
  const int row = mode >= eModeKQV && mode <= eModeCamera ? mode - 1 : 0;
  // Flag 0 is applied but not captured or frozen. Flag 1 is frozen and never applied or captured.
  // Flag 2 is captured, applied and restored, and stays free under the lock. Flag 3 is a frozen
  // preset that is applied but not captured. Flag 4 is captured and frozen. The field stop has its
  // own rule in Apply.
  for (int i = 0; i < kSettings; ++i) flags_[i] = kFlags[row][i];
  auto preset = [this](MicroSetting s) -> Value& { return values_[Index(s)]; };
  // Presets belong to the settings with flag 0 or 3, which Capture never overwrites. In KQV those
  // are indexes 0, 6, 13, 15 and 17, exactly the five set here. Changing a flag to 0 or 3 without
  // adding a preset leaves the setting unset, and Apply then skips it. Camera's TPmtShutter is the
  // exception, as its value is set in BindElementSet.
  switch (mode) {
    case eModeKQV:
      preset(MicroSetting::HALLightLampOn).number = FALSE;
      preset(MicroSetting::TransLightFilter).real = 100.0;
      preset(MicroSetting::RefLightShutter).number = FALSE;
      preset(MicroSetting::TubeLens).text.Assign("Lens KQV");
      preset(MicroSetting::TPmtShutter).number = TRUE;
      break;
    case eModeFCS:
      preset(MicroSetting::HALLightLampOn).number = FALSE;
      preset(MicroSetting::ReflectorTurret).text.Assign("None");
      preset(MicroSetting::TubeLens).text.Assign("Lens KQV");
      preset(MicroSetting::TPmtShutter).number = TRUE;
      break;
    case eModeVIS:
      preset(MicroSetting::TubeLens).text.Assign("Lens 1x");
      preset(MicroSetting::NDD1Filter).text.Assign("HAL Mirror");
      preset(MicroSetting::TPmtShutter).number = FALSE;
      break;
    case eModeCamera:
      preset(MicroSetting::NDD1Filter).text.Assign("HAL Mirror");
      break;
    default:
      break;
  }
}

HRESULT CModeSettings::BindElementSet(CMicroElementSet* set) {
  if (!set) return E_UNEXPECTED;
  set_ = set;
  // This preset depends on the equipment, so it cannot be set in the constructor. It is TRUE only
  // if the camera exists, reports its kind and is controllable; any failure gives FALSE. It is
  // worked out again on each bind.
  if (mode_ == eModeCamera) {
    LONG kind = eMicroKindNotAvailable;
    CCameraElement* camera = set->Camera();
    const bool present = camera && SUCCEEDED(camera->GetKind(&kind)) && kind == eMicroKindControllable;
    values_[Index(MicroSetting::TPmtShutter)].number = present ? TRUE : FALSE;
  }
  return S_OK;
}

// Unset is -1 for numbers, -1.0 for reals and an empty string for texts. FALSE and 0 therefore
// count as set, which is how KQV's lamp preset FALSE actually switches the lamp off. The exact
// comparison of reals works because the marker is assigned, never calculated.
bool CModeSettings::IsSet(MicroSetting s) const {
  const Value& v = values_[Index(s)];
  switch (InfoOf(s).type) {
    case Type::Double:
      return v.real != -1.0;
    case Type::Text:
      return !v.text.IsEmpty();
    default:
      return v.number != -1;
  }
}

// Fills the one member of Value that matches the setting's type in kInfo: number for Bool and
// Integer, real for Double, text for Text. The other members keep their unset markers. A new
// setting needs a case here and in WriteElement.
HRESULT CModeSettings::ReadElement(MicroSetting s, Value* v) const {
  if (!set_) return E_UNEXPECTED;
  const CMicroElementSet& e = *set_;
  switch (s) {
    case MicroSetting::HALLightLampOn:
      return Call(e.HalogenLamp(), &CHalogenLampElement::GetLampOn, &v->number);
    case MicroSetting::HALLightLamp3200K:
      return Call(e.HalogenLamp(), &CHalogenLampElement::GetLamp3200K, &v->number);
    case MicroSetting::HALLightLampRemote:
      return Call(e.HalogenLamp(), &CHalogenLampElement::GetLampRemote, &v->number);
    case MicroSetting::HALLightLampIntensityPercent:
      return Call(e.HalogenLamp(), &CHalogenLampElement::GetIntensityPercent, &v->real);
    case MicroSetting::HBOLightLampActiveLevel:
      return Call(e.HBOLamp(), &CHBOLampElement::GetActiveLevel, &v->number);
    case MicroSetting::HBOLightLampIntensityPercent:
      return Call(e.HBOLamp(), &CHBOLampElement::GetIntensityPercent, &v->real);
    case MicroSetting::TransLightFilter:
      return Call(e.TransLightFilter(), &CTransLightFilterElement::GetFilterPercent, &v->real);
    case MicroSetting::TransLightFieldStop:
      // GetServoValue comes from the base class shared by the field stop and both apertures, hence
      // the explicit template argument.
      return Call<CServoDiaphragmElement>(e.FieldStop(), &CServoDiaphragmElement::GetServoValue, &v->real);
    case MicroSetting::CondensorAperture:
      return Call<CServoDiaphragmElement>(e.CondensorAperture(), &CServoDiaphragmElement::GetServoValue, &v->real);
    case MicroSetting::CondensorFrontLens:
      return Call(e.CondensorFrontLens(), &CCondensorFrontLensElement::GetFrontLensIn, &v->number);
    case MicroSetting::CondensorFilter:
      return Call(e.CondensorFilter(), &CCondensorFilterElement::GetFilterName, &v->text);
    case MicroSetting::ObjectiveRevolver:
      return Call(e.ObjectiveRevolver(), &CObjectiveRevolverElement::GetCurrentObjective, &v->text);
    case MicroSetting::ReflectorTurret:
      return Call<CFilterSetElement>(e.ReflectorTurret(), &CFilterSetElement::GetFilterName, &v->text);
    case MicroSetting::RefLightShutter:
      return Call(e.RefLightShutter(), &CReflectedLightShutterElement::GetOpen, &v->number);
    case MicroSetting::RefLightAperture:
      return Call<CServoDiaphragmElement>(e.RefLightAperture(), &CServoDiaphragmElement::GetServoValue, &v->real);
    case MicroSetting::TubeLens:
      return Call<CFilterSetElement>(e.TubeLens(), &CFilterSetElement::GetFilterName, &v->text);
    case MicroSetting::NDD1Filter:
      return Call(e.NddFilter(), &CNddFilterElement::GetFilterName, &v->text);
    case MicroSetting::TPmtShutter:
      return Call(e.TransmissionMirror(), &CTransmissionMirrorElement::GetMirrorState, &v->number);
  }
  return E_UNEXPECTED;
}

// Counterpart of ReadElement. Each pair has to use the same unit and form, because values captured
// with one are later written with the other.
HRESULT CModeSettings::WriteElement(MicroSetting s, const Value& v) const {
  if (!set_) return E_UNEXPECTED;
  const CMicroElementSet& e = *set_;
  // Converted to a plain pointer first: passing v.text itself would make Call deduce two different
  // types for T and not compile.
  const char* text = v.text;
  switch (s) {
    case MicroSetting::HALLightLampOn:
      return Call(e.HalogenLamp(), &CHalogenLampElement::SetLampOn, v.number);
    case MicroSetting::HALLightLamp3200K:
      return Call(e.HalogenLamp(), &CHalogenLampElement::SetLamp3200K, v.number);
    case MicroSetting::HALLightLampRemote:
      return Call(e.HalogenLamp(), &CHalogenLampElement::SetLampRemote, v.number);
    case MicroSetting::HALLightLampIntensityPercent:
      return Call(e.HalogenLamp(), &CHalogenLampElement::SetIntensityPercent, v.real);
    case MicroSetting::HBOLightLampActiveLevel:
      return Call(e.HBOLamp(), &CHBOLampElement::SetActiveLevel, v.number);
    case MicroSetting::HBOLightLampIntensityPercent:
      return Call(e.HBOLamp(), &CHBOLampElement::SetIntensityPercent, v.real);
    case MicroSetting::TransLightFilter:
      return Call(e.TransLightFilter(), &CTransLightFilterElement::SetFilterPercent, v.real);
    case MicroSetting::TransLightFieldStop:
      return Call<CServoDiaphragmElement>(e.FieldStop(), &CServoDiaphragmElement::SetServoValue, v.real);
    case MicroSetting::CondensorAperture:
      return Call<CServoDiaphragmElement>(e.CondensorAperture(), &CServoDiaphragmElement::SetServoValue, v.real);
    case MicroSetting::CondensorFrontLens:
      return Call(e.CondensorFrontLens(), &CCondensorFrontLensElement::SetFrontLensIn, v.number);
    case MicroSetting::CondensorFilter:
      return Call(e.CondensorFilter(), &CCondensorFilterElement::SetFilterName, text);
    case MicroSetting::ObjectiveRevolver:
      return Call(e.ObjectiveRevolver(), &CObjectiveRevolverElement::SelectObjective, text);
    case MicroSetting::ReflectorTurret:
      return Call<CFilterSetElement>(e.ReflectorTurret(), &CFilterSetElement::SetFilterName, text);
    case MicroSetting::RefLightShutter:
      return Call(e.RefLightShutter(), &CReflectedLightShutterElement::SetOpen, v.number);
    case MicroSetting::RefLightAperture:
      return Call<CServoDiaphragmElement>(e.RefLightAperture(), &CServoDiaphragmElement::SetServoValue, v.real);
    case MicroSetting::TubeLens:
      return Call<CFilterSetElement>(e.TubeLens(), &CFilterSetElement::SetFilterName, text);
    case MicroSetting::NDD1Filter:
      return Call(e.NddFilter(), &CNddFilterElement::SetFilterName, text);
    case MicroSetting::TPmtShutter:
      return Call(e.TransmissionMirror(), &CTransmissionMirrorElement::SetMirrorState, v.number);
  }
  // Reached only for a value that is none of the cases.
  return E_UNEXPECTED;
}

// Takes the element's present state into the record if the flag is 2 or 4. With flag 0 or 3 the
// preset stays: a lamp switched on in KQV does not change the stored FALSE. The element is read in
// any case, so true means that it could be read, not that a value was kept.
bool CModeSettings::Capture(MicroSetting s) {
  Value value;
  // A failed read leaves the earlier value in the record.
  if (FAILED(ReadElement(s, &value))) return false;
  const LONG flag = Flag(s);
  if (flag == 2 || flag == 4) values_[Index(s)] = value;
  return true;
}

// Saves what the element reports now, not what the record holds, and does so for every flag. The
// return value alone cannot tell an unreadable element from a failed write, so writeFailed is set
// only for the latter.
bool CModeSettings::Store(MicroSetting s, bool* writeFailed) {
  if (writeFailed) *writeFailed = false;
  Value value;
  if (FAILED(ReadElement(s, &value))) return false;
  const Info& info = InfoOf(s);
  bool written = false;
  switch (info.type) {
    case Type::Double:
      written = CSettingsStore::WriteDouble(settingsName_, info.name, value.real, info.decimals);
      break;
    case Type::Text:
      written = CSettingsStore::WriteString(settingsName_, info.name, value.text);
      break;
    default:
      written = CSettingsStore::WriteDword(settingsName_, info.name, value.number);
      break;
  }
  if (writeFailed) *writeFailed = !written;
  return written;
}

bool CModeSettings::Apply(MicroSetting s) {
  const LONG flag = Flag(s);
  // Flag 1 is never put; the objective revolver has it in all four modes, so a mode switch does
  // not change the objective. The field stop is stricter and needs flag 0 or 2. By the table it
  // has 2 in VIS and 4 elsewhere, so only VIS moves it.
  const bool puts = s == MicroSetting::TransLightFieldStop ? (flag == 0 || flag == 2) : flag != 1;
  // Having nothing to put counts as success.
  if (!puts || !IsSet(s)) return true;
  return SUCCEEDED(WriteElement(s, values_[Index(s)]));
}

bool CModeSettings::Restore(MicroSetting s) {
  // In KQV and FCS only the condensor aperture, front lens and filter have flag 2, so only these
  // three come back from saved settings. Camera has no such flag and restores nothing.
  if (Flag(s) != 2) return true;
  const Info& info = InfoOf(s);
  Value value;
  switch (info.type) {
    case Type::Double:
      value.real = CSettingsStore::ReadDouble(settingsName_, info.name, info.def, info.min, info.max);
      break;
    case Type::Text:
      // Texts have no default, so one that cannot be read ends the restore of this setting before
      // the element is touched.
      if (!CSettingsStore::ReadString(settingsName_, info.name, "", &value.text)) return false;
      break;
    default:
      value.number = CSettingsStore::ReadDword(settingsName_, info.name, static_cast<LONG>(info.def),
                                               static_cast<LONG>(info.min), static_cast<LONG>(info.max));
      break;
  }
  // The element is written first and the record follows only on success, so a refused value never
  // enters the record.
  if (FAILED(WriteElement(s, value))) return false;
  values_[Index(s)] = value;
  return true;
}

// Prefers the record's value over the live one. If neither is available it returns false, and the
// caller's Value keeps what it held.
bool CModeSettings::Read(MicroSetting s, Value* value) {
  if (IsSet(s)) {
    *value = values_[Index(s)];
    return true;
  }
  return SUCCEEDED(ReadElement(s, value));
}

// Tells whether the lock would hold this setting; the lock itself is combined with it in
// CMicroscopeSettings::IsSettingLocked. Flags 0 and 2 stay free.
bool CModeSettings::IsFrozen(MicroSetting s) const {
  const LONG flag = Flag(s);
  return flag == 1 || flag == 3 || flag == 4;
}

// Single failures are ignored, so a missing element does not keep the others from being captured.
void CModeSettings::CaptureAll() {
  for (int i = 0; i < kSettings; ++i) Capture(static_cast<MicroSetting>(i));
}

// Carries on after a failed write and reports it at the end. An element that cannot be read is
// left out of the store without making the result false.
bool CModeSettings::StoreAll(const char* name) {
  settingsName_.Assign(name ? name : "");
  bool allWritten = true;
  for (int i = 0; i < kSettings; ++i) {
    bool writeFailed = false;
    Store(static_cast<MicroSetting>(i), &writeFailed);
    if (writeFailed) allWritten = false;
  }
  return allWritten;
}

// Puts the settings in record order, from the halogen lamp to the TPmtShutter, and goes on past a
// failure.
void CModeSettings::ApplyAll() {
  for (int i = 0; i < kSettings; ++i) Apply(static_cast<MicroSetting>(i));
}

// The name must be set before the loop, since Restore reads the store through settingsName_.
// Individual failures are not reported.
void CModeSettings::RestoreAll(const char* name) {
  settingsName_.Assign(name ? name : "");
  for (int i = 0; i < kSettings; ++i) Restore(static_cast<MicroSetting>(i));
}

// Clears just the settings that Restore can fill again. Presets and frozen values stay, as nothing
// in the store would bring them back.
void CModeSettings::ClearRestorable() {
  for (int i = 0; i < kSettings; ++i)
    if (flags_[i] == 2) values_[i] = Value();
}

}  // namespace stativo
