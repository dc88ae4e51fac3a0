/*
 * Answers the microscope commands by id: visibility, state, values, lists and actions of the
 * stand's parts, plus the stored configurations and the buttons that recall them. Commands that
 * differ only in the interface member they use are rows of kValues and kSwitches, and the rest are
 * cases in the switch statements. Device state is read anew for each query, while the
 * configuration list, the typed name, the chosen indices and the stand kind are kept in members.
 * The automation objects have to be handed over before the stand controller, because that second
 * step already writes to the recording and reads the buttons through the tools object. Actions and
 * device events then announce the ids whose answers may have changed, so that they are asked
 * again.
 */
#include "uiroot/groups/microscope/MicroscopeCommandGroup.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "interfaces/automation/IKetraFilterSets.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/microscope/MicroscopeMessages.h"

namespace frontis {

namespace {

using Info = IMicroscopeInfo;
using Ctl = IMicroscopeCtl;

// Red, green and blue are equal, so the byte order of OLE_COLOR makes no difference. TurretColor
// gives it to the lists 24, 40 and 41, whose entries have no colour of their own.
constexpr OLE_COLOR kGrey = 0xC0C0C0;
constexpr LONG kTypeError = 1, kTypeOkCancel = 3;  // _MessageType: eTypeError, eTypeOkCancel
// The ids 47 to 54 between the last two belong to the configuration buttons. Button numbers are
// 0-based, so id 47 is button 0 and id 54 is button 7.
constexpr LONG kConfigurations = 42, kButtonList = 46, kButtonConfigurations = 55;

// The value commands: range from the information, value through the control.
struct ValueCommand {
  LONG id;
  HRESULT (STDMETHODCALLTYPE Info::*minimum)(DOUBLE*);
  HRESULT (STDMETHODCALLTYPE Info::*maximum)(DOUBLE*);
  HRESULT (STDMETHODCALLTYPE Ctl::*get)(DOUBLE*);
  HRESULT (STDMETHODCALLTYPE Ctl::*put)(DOUBLE);
};
// Ids 23 and 24 share one row content because they show the same filter: 23 as a plain value, 24
// also as a list of fixed transmissions. A change of one therefore has to be announced for both.
constexpr ValueCommand kValues[] = {
    {14, &Info::get_RefLightLampMin, &Info::get_RefLightLampMax, &Ctl::get_RefLightLampIntensityPercent,
     &Ctl::put_RefLightLampIntensityPercent},
    {17, &Info::get_RefLightApertureMin, &Info::get_RefLightApertureMax, &Ctl::get_RefLightAperture,
     &Ctl::put_RefLightAperture},
    {22, &Info::get_TransLightLampMin, &Info::get_TransLightLampMax, &Ctl::get_TransLightLampIntensityPercent,
     &Ctl::put_TransLightLampIntensityPercent},
    {23, &Info::get_TransLightFilterTransmissionMin, &Info::get_TransLightFilterTransmissionMax,
     &Ctl::get_TransLightFilterPercent, &Ctl::put_TransLightFilterPercent},
    {24, &Info::get_TransLightFilterTransmissionMin, &Info::get_TransLightFilterTransmissionMax,
     &Ctl::get_TransLightFilterPercent, &Ctl::put_TransLightFilterPercent},
    {25, &Info::get_TransLightFieldStopMin, &Info::get_TransLightFieldStopMax, &Ctl::get_TransLightFieldStopPercent,
     &Ctl::put_TransLightFieldStopPercent},
    {27, &Info::get_RefLightHBOLampMin, &Info::get_RefLightHBOLampMax, &Ctl::get_RefLightHBOLampIntensityPercent,
     &Ctl::put_RefLightHBOLampIntensityPercent},
    {32, &Info::get_TransLightHBOLampMin, &Info::get_TransLightHBOLampMax,
     &Ctl::get_TransLightHBOLampIntensityPercent, &Ctl::put_TransLightHBOLampIntensityPercent},
    {39, &Info::get_CondensorApertureMin, &Info::get_CondensorApertureMax, &Ctl::get_CondensorAperture,
     &Ctl::put_CondensorAperture},
};
// Returns null for an id without a row, and the value methods rely on that to answer 0 or FALSE
// for it.
const ValueCommand* ValueOf(LONG id) {
  for (const ValueCommand& v : kValues)
    if (v.id == id) return &v;
  return nullptr;
}

// The switches: the control's flag, the texts for on and off, and what a toggle announces.
struct SwitchCommand {
  LONG id;
  HRESULT (STDMETHODCALLTYPE Ctl::*get)(VARIANT_BOOL*);
  HRESULT (STDMETHODCALLTYPE Ctl::*put)(VARIANT_BOOL);
  // While this remote switch is on, or cannot be read, IsChecked reports the command as not
  // checked even if its own flag is set.
  HRESULT (STDMETHODCALLTYPE Ctl::*remote)(VARIANT_BOOL*);  // the remote switch that must be off, or null
  // Null means the command has no text, and GetStringValue then returns FALSE. The test looks at
  // this field alone, so both texts must be given or both left null.
  const char* on;
  const char* off;
  // The id whose answer depends on this switch. The 3200K switches name their lamp intensity, 14
  // or 22, because IsEnabled can lock that value while 3200K is on.
  LONG announce;  // -1 none
};
// Ids 15 and 16 work the same shutter and differ only in when IsVisible shows them.
constexpr SwitchCommand kSwitches[] = {
    {11, &Ctl::get_RefLightLamp3200K, &Ctl::put_RefLightLamp3200K, &Ctl::get_RefLightLampRemote, "3200K", "", 14},
    {12, &Ctl::get_RefLightLampRemote, &Ctl::put_RefLightLampRemote, nullptr, nullptr, nullptr, -1},
    {13, &Ctl::get_RefLightLampOn, &Ctl::put_RefLightLampOn, nullptr, "On", "Off", -1},
    {15, &Ctl::get_RefLightShutterOpen, &Ctl::put_RefLightShutterOpen, nullptr, "Open", "Closed", -1},
    {16, &Ctl::get_RefLightShutterOpen, &Ctl::put_RefLightShutterOpen, nullptr, "Open", "Closed", -1},
    {19, &Ctl::get_TransLightLamp3200K, &Ctl::put_TransLightLamp3200K, &Ctl::get_TransLightLampRemote, "3200K", "",
     22},
    {20, &Ctl::get_TransLightLampRemote, &Ctl::put_TransLightLampRemote, nullptr, nullptr, nullptr, -1},
    {21, &Ctl::get_TransLightLampOn, &Ctl::put_TransLightLampOn, nullptr, "On", "Off", -1},
    {38, &Ctl::get_CondensorFrontLens, &Ctl::put_CondensorFrontLens, nullptr, nullptr, nullptr, -1},
};
const SwitchCommand* SwitchOf(LONG id) {
  for (const SwitchCommand& s : kSwitches)
    if (s.id == id) return &s;
  return nullptr;
}

// The tube-slider commands' states (tag_SystemState).
LONG StateOf(LONG id) {
  // Maps the commands 0 to 3 to system states. Other ids give -1, but IsChecked and Execute test
  // the id range before they call this.
  switch (id) {
    case 0: return kqv7vba::eSystemVisPos;
    case 1: return kqv7vba::eSystemTVPos;
    case 2: return kqv7vba::eSystemKqvPos;
    case 3: return kqv7vba::eSystemFcsPos;
    default: return -1;
  }
}

// A null BSTR becomes an empty string here and is not passed on to the conversion.
std::string Text(const CComBSTR& text) { return text.m_str ? yrel::com::BstrToUtf8(text) : std::string(); }

// Builds an argument for LateCall. A VT_I4 holds its value in the variant itself, so these
// temporaries need no VariantClear.
VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

}  // namespace

// ---------------------------------------------------------------- hand-over

HRESULT CMicroscopeCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                      IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                      IDispatch* options) {
  // The base must run first, since the flags below are read through Info(). The groups are tested
  // in order and the first match wins; when none matches, standKind_ keeps its earlier value.
  // Commands 4 to 6 can replace the choice later. The result is the base's alone, whatever the
  // flags say.
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  if (InfoFlag(&IKqvInfo::IsDravinel) || InfoFlag(&IKqvInfo::IsDravinel2) || InfoFlag(&IKqvInfo::IsDuviroze2r))
    standKind_ = kStandDravinel;
  else if (InfoFlag(&IKqvInfo::IsTolmarin))
    standKind_ = kStandTolmarin;
  else if (InfoFlag(&IKqvInfo::IsUlvikton) || InfoFlag(&IKqvInfo::IsUlvikton100M) ||
           InfoFlag(&IKqvInfo::IsDizaruzo200D))
    standKind_ = kStandUlvikton;
  return hr;
}

// Takes the stand's current objective over into the recording, then loads the configurations and
// matches the selected button to them. The list has to be rebuilt before FollowButton, which
// searches it, and the announcement comes last so that a listener reads the new entry.
HRESULT CMicroscopeCommandGroup::SetMicroscopeController(IMicroscopeController* controller) {
  const HRESULT hr = CMicroscopeLinks::SetMicroscopeController(controller);
  CComBSTR objective;
  if (MicroscopeCtl() && Rec() && SUCCEEDED(MicroscopeCtl()->get_Objective(&objective))) Rec()->put_Objective(objective);
  RebuildConfigurations();
  FollowButton();
  FireCommandChanged(kButtonConfigurations);
  return hr;
}

// ---------------------------------------------------------------- helpers

LONG CMicroscopeCommandGroup::Kind(KindMember member) {
  // A missing information object and a failed call both count as not available, so a part that
  // cannot be asked about is treated like one the stand does not have.
  CtlKind kind = eMicroKindNotAvailable;
  if (!MicroscopeInfo() || FAILED((MicroscopeInfo()->*member)(&kind))) return eMicroKindNotAvailable;
  return kind;
}

// The return value says whether the flag could be read, and the flag itself goes to value, which
// stays untouched on failure. Callers that need a switch to be off therefore test both, as in
// CtlFlag(get, on) && !on.
bool CMicroscopeCommandGroup::CtlFlag(HRESULT (STDMETHODCALLTYPE IMicroscopeCtl::*get)(VARIANT_BOOL*), bool& value) {
  VARIANT_BOOL flag = VARIANT_FALSE;
  if (!MicroscopeCtl() || FAILED((MicroscopeCtl()->*get)(&flag))) return false;
  value = flag != VARIANT_FALSE;
  return true;
}

// Unlike CtlFlag this folds failure into false, so a stand type that cannot be asked for counts as
// not present.
bool CMicroscopeCommandGroup::InfoFlag(HRESULT (STDMETHODCALLTYPE IKqvInfo::*member)(VARIANT_BOOL*)) {
  VARIANT_BOOL flag = VARIANT_FALSE;
  return Info() && SUCCEEDED((Info()->*member)(&flag)) && flag;
}

// Returns a borrowed pointer or null. Callers must not release it, and they ask again each time
// instead of keeping it, because it lives only as long as the links hold the recording.
IDarvoRecording* CMicroscopeCommandGroup::Rec() {
  IDarvoRecording* recording = nullptr;
  if (!Recording() || FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording))))
    return nullptr;
  recording->Release();  // the links hold the object
  return recording;
}

// An empty result can mean a failed read as well as an empty name. TurretCurrent therefore checks
// Rec() separately.
std::string CMicroscopeCommandGroup::RecordingObjective() {
  CComBSTR name;
  if (!Rec() || FAILED(Rec()->get_Objective(&name))) return std::string();
  return Text(name);
}

void CMicroscopeCommandGroup::Announce(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

// ---------------------------------------------------------------- states

int CMicroscopeCommandGroup::IsVisible(LONG id) {
  switch (id) {
    case 7: return Exists(&Info::get_ObjectiveRevolverKind);
    case 8: return Exists(&Info::get_ReflectorTurretKind);
    case 9: case 11: case 13: case 14: return Exists(&Info::get_RefLightLampKind);
    // The remote switch shows only if the lamp exists and the information also reports a remote
    // for it. A failed query hides it.
    case 12: {
      VARIANT_BOOL remote = VARIANT_FALSE;
      return Exists(&Info::get_RefLightLampKind) && SUCCEEDED(MicroscopeInfo()->get_RefLightLampRemoteExist(&remote)) &&
             remote;
    }
    case 15: return Exists(&Info::get_RefLightShutterKind);
    // These two appear only when the stand has a reflected-light shutter but neither
    // reflected-light lamp. Id 15 shows whenever the shutter exists.
    case 10: case 16:
      return Exists(&Info::get_RefLightShutterKind) && !Exists(&Info::get_RefLightLampKind) &&
             !Exists(&Info::get_RefLightHBOLampKind);
    case 17: return Exists(&Info::get_RefLightApertureKind);
    case 18: case 19: case 21: case 22: return Exists(&Info::get_TransLightLampKind);
    case 20: {
      VARIANT_BOOL remote = VARIANT_FALSE;
      return Exists(&Info::get_TransLightLampKind) &&
             SUCCEEDED(MicroscopeInfo()->get_TransLightLampRemoteExist(&remote)) && remote;
    }
    case 23: case 24: return Exists(&Info::get_TransLightFilterKind);
    case 25: return Exists(&Info::get_TransLightFieldStopKind);
    case 26: case 27: case 28: case 29: case 30: return Exists(&Info::get_RefLightHBOLampKind);
    case 31: case 32: case 33: case 34: case 35: return Exists(&Info::get_TransLightHBOLampKind);
    case 36:
      return Exists(&Info::get_CondensorFilterKind) || Exists(&Info::get_CondensorFrontLensKind) ||
             Exists(&Info::get_CondensorApertureKind);
    // Differs from 36 in that at least one condenser part must be controllable, not merely
    // present.
    case 37:
      return Controllable(&Info::get_CondensorFilterKind) || Controllable(&Info::get_CondensorFrontLensKind) ||
             Controllable(&Info::get_CondensorApertureKind);
    case 38: return Exists(&Info::get_CondensorFrontLensKind);
    case 39: return Exists(&Info::get_CondensorApertureKind);
    case 40: return Exists(&Info::get_CondensorFilterKind);
    case 41: return Exists(&Info::get_TubeLensKind);
    case 42: case 43: case 44: case 45: return TRUE;
    // Hidden only when the stand is positively reported by IsFS. If the question cannot be asked
    // or fails, the command stays visible.
    case 58: {
      VARIANT_BOOL fixedStage = VARIANT_FALSE;
      return !(Info() && SUCCEEDED(Info()->IsFS(&fixedStage)) && fixedStage);
    }
    default: return FALSE;
  }
}

int CMicroscopeCommandGroup::IsEnabled(LONG id) {
  bool on = false;
  switch (id) {
    case 7: return Exists(&Info::get_ObjectiveRevolverKind);
    case 8: return Exists(&Info::get_ReflectorTurretKind);
    // 3200K can be switched only while the lamp's remote is known to be off. If the remote flag
    // cannot be read, CtlFlag returns false and the command is disabled.
    case 11: return Controllable(&Info::get_RefLightLampKind) && CtlFlag(&Ctl::get_RefLightLampRemote, on) && !on;
    case 12: case 13: return Controllable(&Info::get_RefLightLampKind);
    // The intensity is locked only on a Tolmarin stand whose 3200K switch reads as on. Here a
    // failed read leaves the command enabled, the opposite of case 11. Case 22 follows the same
    // rule for transmitted light.
    case 14:
      if (!Controllable(&Info::get_RefLightLampKind)) return FALSE;
      return !(InfoFlag(&IKqvInfo::IsTolmarin) && CtlFlag(&Ctl::get_RefLightLamp3200K, on) && on);
    case 15: case 16: return Controllable(&Info::get_RefLightShutterKind);
    case 17: return Controllable(&Info::get_RefLightApertureKind);
    case 19: return Controllable(&Info::get_TransLightLampKind) && CtlFlag(&Ctl::get_TransLightLampRemote, on) && !on;
    case 20: case 21: return Controllable(&Info::get_TransLightLampKind);
    case 22:
      if (!Controllable(&Info::get_TransLightLampKind)) return FALSE;
      return !(InfoFlag(&IKqvInfo::IsTolmarin) && CtlFlag(&Ctl::get_TransLightLamp3200K, on) && on);
    case 23: case 24: return Controllable(&Info::get_TransLightFilterKind);
    case 25: return Controllable(&Info::get_TransLightFieldStopKind);
    case 27: case 28: case 29: return Controllable(&Info::get_RefLightHBOLampKind);
    case 32: case 33: case 34: return Controllable(&Info::get_TransLightHBOLampKind);
    case 38: return Controllable(&Info::get_CondensorFrontLensKind);
    case 39: return Controllable(&Info::get_CondensorApertureKind);
    case 40: return Controllable(&Info::get_CondensorFilterKind);
    case 41: return Controllable(&Info::get_TubeLensKind);
    default:
      // A button can be pressed once it has a caption. The raw caption is tested, not the "n.n"
      // that GetStringValue shows for a button without one.
      if (id >= 47 && id <= 54) return !ButtonValue(u"MicroscopeConfigButtonCaption", id - 47).empty();
      return FALSE;
  }
}

int CMicroscopeCommandGroup::IsChecked(LONG id) {
  if (id >= 0 && id <= 3) {
    LONG state = 0, kind = 0;
    SHORT done = 0;
    return Info() && SUCCEEDED(Info()->GetSystemState(&state, &kind, &done)) && state == StateOf(id);
  }
  if (id >= 4 && id <= 6) return standKind_ == id;
  if (const SwitchCommand* s = SwitchOf(id)) {
    bool on = false;
    // A flag that cannot be read counts as not checked, the same as one that is off.
    if (!CtlFlag(s->get, on) || !on) return FALSE;
    bool remote = false;
    // For a switch with a remote, being on is not enough: id 11 with 3200K on and the lamp's
    // remote also on is reported as not checked.
    return !s->remote || (CtlFlag(s->remote, remote) && !remote);
  }
  LONG level = 0;
  // The two ids stand for levels 1 and 2: 28 - 27 = 1 and 29 - 27 = 2. The second lamp below works
  // alike with 33 - 32 and 34 - 32.
  if ((id == 28 || id == 29) && MicroscopeCtl() && SUCCEEDED(MicroscopeCtl()->get_RefLightHBOLampActiveLevel(&level)))
    return level == id - 27;
  if ((id == 33 || id == 34) && MicroscopeCtl() &&
      SUCCEEDED(MicroscopeCtl()->get_TransLightHBOLampActiveLevel(&level)))
    return level == id - 32;
  return FALSE;
}

// ---------------------------------------------------------------- values

double CMicroscopeCommandGroup::GetMinimum(LONG id) {
  // Limits come from the information object, while the value itself comes from the control. An id
  // without a row, a missing object or a failed call gives 0, so 0 does not prove a real limit.
  const ValueCommand* v = ValueOf(id);
  double value = 0;
  return v && MicroscopeInfo() && SUCCEEDED((MicroscopeInfo()->*v->minimum)(&value)) ? value : 0;
}

double CMicroscopeCommandGroup::GetMaximum(LONG id) {
  const ValueCommand* v = ValueOf(id);
  double value = 0;
  return v && MicroscopeInfo() && SUCCEEDED((MicroscopeInfo()->*v->maximum)(&value)) ? value : 0;
}

double CMicroscopeCommandGroup::GetDoubleValue(LONG id) {
  const ValueCommand* v = ValueOf(id);
  double value = 0;
  return v && MicroscopeCtl() && SUCCEEDED((MicroscopeCtl()->*v->get)(&value)) ? value : 0;
}

// Passes the value to the control unchanged and reports whether the control accepted it. Nothing
// is announced from here.
BOOL CMicroscopeCommandGroup::PutDouble(LONG id, double value) {
  const ValueCommand* v = ValueOf(id);
  return v && MicroscopeCtl() && SUCCEEDED((MicroscopeCtl()->*v->put)(value));
}

LONG CMicroscopeCommandGroup::GetLongValue(LONG id) {
  LONG hours = 0;
  switch (id) {
    case 7: case 8: case 40: case 41: return TurretIndex(id);
    case 24: return TransmissionIndex();
    case 30: return MicroscopeCtl() && SUCCEEDED(MicroscopeCtl()->get_RefLightHBOLampHours(&hours)) ? hours : 0;
    case 35: return MicroscopeCtl() && SUCCEEDED(MicroscopeCtl()->get_TransLightHBOLampHours(&hours)) ? hours : 0;
    // This is -1 while a typed name is in force, and the button entry below is -1 when no
    // configuration matches the selected button.
    case kConfigurations: return configurationIndex_;
    case kButtonList: return selectedButton_;
    case kButtonConfigurations: return buttonEntry_;
    default: return 0;
  }
}

// The text is emptied first, so a FALSE return does not leave an earlier text behind.
BOOL CMicroscopeCommandGroup::GetStringValue(LONG id, CCommandText& text) {
  text.Empty();
  if (id == 7 || id == 8 || id == 40 || id == 41) {
    std::string name;
    const LONG index = TurretIndex(id);
    if (index < 0 || !TurretEntry(id, index, name)) return FALSE;
    return text.Assign(name.c_str()) != 0;
  }
  if (id == kConfigurations) {
    // -1 marks a name typed through PutText that is not tied to a list entry, so the typed text is
    // shown.
    if (configurationIndex_ == -1) return text.Assign(typedName_.c_str()) != 0;
    if (configurationIndex_ < 0 || configurationIndex_ >= static_cast<LONG>(configurations_.size())) return FALSE;
    return text.Assign(configurations_[configurationIndex_].c_str()) != 0;
  }
  if (id >= 47 && id <= 54) {
    const std::string caption = ButtonValue(u"MicroscopeConfigButtonCaption", id - 47);
    // "n.n" is only displayed for a button without a caption; it is not stored.
    return text.Assign(caption.empty() ? "n.n" : caption.c_str()) != 0;
  }
  const SwitchCommand* s = SwitchOf(id);
  if (!s || !s->on) return FALSE;
  bool on = false;
  if (!CtlFlag(s->get, on)) return FALSE;
  return text.Assign(on ? s->on : s->off) != 0;
}

// The colour of the current entry, found by its index. With no match the index is -1, which
// TurretColor answers with 0 for a manual or controllable revolver, while the grey lists ignore
// the index.
OLE_COLOR CMicroscopeCommandGroup::GetColor(LONG id) { return TurretColor(id, TurretIndex(id)); }

// ---------------------------------------------------------------- turret lists

LONG CMicroscopeCommandGroup::GetListSize(LONG id) {
  LONG count = 0;
  IMicroscopeInfo* info = MicroscopeInfo();
  switch (id) {
    case 7:
      // A manual revolver still lists all objectives, since the user can state which one is in
      // place. A coded or fixed one offers only the current objective, so its list has a single
      // entry.
      switch (Kind(&Info::get_ObjectiveRevolverKind)) {
        case eMicroKindManual: case eMicroKindControllable:
          return info && SUCCEEDED(info->get_ObjectiveCount(&count)) ? count : 0;
        case eMicroKindCoded: case eMicroKindFixed: return 1;
        default: return 0;
      }
    case 8:
      // Here manual counts as one entry, unlike the revolver above: only a controllable turret can
      // be given a filter from the list.
      switch (Kind(&Info::get_ReflectorTurretKind)) {
        case eMicroKindControllable: return info && SUCCEEDED(info->get_ReflectorTurretFilterCount(&count)) ? count : 0;
        case eMicroKindManual: case eMicroKindCoded: case eMicroKindFixed: return 1;
        default: return 0;
      }
    case 24: return info && SUCCEEDED(info->get_TransLightFilterCount(&count)) ? count : 0;
    case 40: return info && SUCCEEDED(info->get_CondensorFilterCount(&count)) ? count : 0;
    case 41: return info && SUCCEEDED(info->get_TubeLensCount(&count)) ? count : 0;
    case kConfigurations: case kButtonConfigurations: return static_cast<LONG>(configurations_.size());
    case kButtonList: return kButtonCount;
    default: return 0;
  }
}

// Gives the name of one list entry. For the single-entry kinds the index is ignored and the
// current part is named instead, which keeps this in step with the sizes GetListSize returns.
bool CMicroscopeCommandGroup::TurretEntry(LONG id, LONG index, std::string& name) {
  name.clear();
  IMicroscopeInfo* info = MicroscopeInfo();
  if (!info) return false;
  CComBSTR text;
  switch (id) {
    case 7: {
      const LONG kind = Kind(&Info::get_ObjectiveRevolverKind);
      if (kind == eMicroKindCoded || kind == eMicroKindFixed) {
        name = RecordingObjective();
        return true;
      }
      if (FAILED(info->get_ObjectiveName(index, &text))) return false;
      break;
    }
    case 8: {
      const LONG kind = Kind(&Info::get_ReflectorTurretKind);
      // The filter of a manual turret is not known, so its one entry succeeds with an empty name.
      if (kind == eMicroKindManual) return true;
      if (kind == eMicroKindCoded || kind == eMicroKindFixed)
        return MicroscopeCtl() && SUCCEEDED(MicroscopeCtl()->get_ReflectorTurretFilter(&text)) && (name = Text(text), true);
      if (FAILED(info->get_ReflectorTurretFilterName(index, &text))) return false;
      break;
    }
    case 40:
      if (FAILED(info->get_CondensorFilterName(index, &text))) return false;
      break;
    case 41:
      if (FAILED(info->get_TubeLensName(index, &text))) return false;
      break;
    default: return false;
  }
  name = Text(text);
  return true;
}

bool CMicroscopeCommandGroup::TurretCurrent(LONG id, std::string& name) {
  CComBSTR text;
  IMicroscopeCtl* ctl = MicroscopeCtl();
  switch (id) {
    // The current objective is taken from the recording and not from the control, so the recording
    // has to be kept up to date; SetMicroscopeController and event 2 do that.
    case 7: name = RecordingObjective(); return Rec() != nullptr;
    case 8: if (!ctl || FAILED(ctl->get_ReflectorTurretFilter(&text))) return false; break;
    case 40: if (!ctl || FAILED(ctl->get_CondensorFilter(&text))) return false; break;
    case 41: if (!ctl || FAILED(ctl->get_TubeLens(&text))) return false; break;
    default: return false;
  }
  name = Text(text);
  return true;
}

// The index of the entry named like the current one; -1 when none matches.
LONG CMicroscopeCommandGroup::TurretIndex(LONG id) {
  // Lists with a single entry answer 0 without comparing names. The others are searched, so if two
  // positions carry the same name the first one is reported: with A, B, B and B current the result
  // is 1, even when the third is in use.
  if (id == 7) {
    const LONG kind = Kind(&Info::get_ObjectiveRevolverKind);
    if (kind == eMicroKindCoded || kind == eMicroKindFixed) return 0;
  } else if (id == 8 && Kind(&Info::get_ReflectorTurretKind) != eMicroKindControllable) {
    return 0;
  }
  std::string current;
  if (!TurretCurrent(id, current)) return -1;
  const LONG count = GetListSize(id);
  for (LONG i = 0; i < count; ++i) {
    std::string name;
    if (TurretEntry(id, i, name) && name == current) return i;
  }
  return -1;
}

OLE_COLOR CMicroscopeCommandGroup::TurretColor(LONG id, LONG index) {
  IMicroscopeInfo* info = MicroscopeInfo();
  if (!info) return 0;
  OLE_COLOR color = 0;
  if (id == 7) {
    const LONG kind = Kind(&Info::get_ObjectiveRevolverKind);
    // The index counts only for these kinds. The -1 that TurretIndex gives for no match must not
    // reach the information object, hence the test.
    if (kind == eMicroKindManual || kind == eMicroKindControllable)
      return index >= 0 && SUCCEEDED(info->get_ObjectiveColor(index, &color)) ? color : 0;
    if (kind == eMicroKindNotAvailable) return 0;
    // Coded: the colour of the revolver entry named like the recording's objective.
    const std::string current = RecordingObjective();
    LONG count = 0;
    if (FAILED(info->get_ObjectiveCount(&count))) return 0;
    for (LONG i = 0; i < count; ++i) {
      CComBSTR name;
      if (SUCCEEDED(info->get_ObjectiveName(i, &name)) && Text(name) == current)
        return SUCCEEDED(info->get_ObjectiveColor(i, &color)) ? color : 0;
    }
    return 0;
  }
  if (id == 8) {
    const LONG kind = Kind(&Info::get_ReflectorTurretKind);
    if (kind == eMicroKindControllable)
      return index >= 0 && SUCCEEDED(info->get_ReflectorTurretFilterColor(index, &color)) ? color : 0;
    // A manual turret has no known filter and so no colour. For the coded and fixed kinds the
    // index says nothing about the position, so the colour is looked up by the current filter's
    // name.
    if (kind != eMicroKindCoded && kind != eMicroKindFixed) return 0;
    std::string current;
    if (!TurretCurrent(8, current)) return 0;
    LONG count = 0;
    if (FAILED(info->get_ReflectorTurretFilterCount(&count))) return 0;
    for (LONG i = 0; i < count; ++i) {
      CComBSTR name;
      if (SUCCEEDED(info->get_ReflectorTurretFilterName(i, &name)) && Text(name) == current)
        return SUCCEEDED(info->get_ReflectorTurretFilterColor(i, &color)) ? color : 0;
    }
    return 0;
  }
  return id == 24 || id == 40 || id == 41 ? kGrey : 0;
}

bool CMicroscopeCommandGroup::Transmission(LONG index, double& value) {
  return MicroscopeInfo() && SUCCEEDED(MicroscopeInfo()->get_TransLightFilterTransmission(index, &value));
}

// Finds the list entry for the filter's present transmission, or -1. The values are compared with
// a tolerance because they are doubles from two sources: 12.5 and 12.500004 differ by 0.000004 and
// match, while 12.5 and 12.501 do not.
LONG CMicroscopeCommandGroup::TransmissionIndex() {
  double current = 0;
  if (!MicroscopeCtl() || FAILED(MicroscopeCtl()->get_TransLightFilterPercent(&current))) return -1;
  const LONG count = GetListSize(24);
  for (LONG i = 0; i < count; ++i) {
    double value = 0;
    if (Transmission(i, value) && std::fabs(value - current) < 0.00001) return i;
  }
  return -1;
}

BOOL CMicroscopeCommandGroup::GetListString(LONG id, LONG index, CCommandText& text) {
  text.Empty();
  switch (id) {
    case 7: case 8: case 40: case 41: {
      std::string name;
      return TurretEntry(id, index, name) && text.Assign(name.c_str());
    }
    case 24: {
      double value = 0;
      // Three decimals are for display only, so 12.5 reads "12.500". Selection goes back to the
      // full value by index and does not parse this text.
      return Transmission(index, value) && text.Format("%.3f", value);
    }
    case kConfigurations: case kButtonConfigurations:
      return text.Assign(configurations_[index].c_str()) != 0;
    // Button numbers are 0-based inside and 1-based for the user: index 0 reads "Button1".
    case kButtonList: return text.Format("Button%d", static_cast<int>(index + 1)) != 0;
    default: return FALSE;
  }
}

OLE_COLOR CMicroscopeCommandGroup::GetListColor(LONG id, LONG index) { return TurretColor(id, index); }

double CMicroscopeCommandGroup::GetListDoubleValue(LONG id, LONG index) {
  double value = 0;
  return id == 24 && Transmission(index, value) ? value : 0;
}

// Accepts the command and does nothing; choosing an entry is handled by ListSelection.
BOOL CMicroscopeCommandGroup::ListCommand(LONG, LONG) { return TRUE; }

BOOL CMicroscopeCommandGroup::ListSelection(LONG id, LONG index) {
  IMicroscopeCtl* ctl = MicroscopeCtl();
  std::string name;
  switch (id) {
    case 7: {
      const LONG kind = Kind(&Info::get_ObjectiveRevolverKind);
      // A coded or fixed revolver cannot be set from here, so the choice is accepted without any
      // write.
      if (kind != eMicroKindManual && kind != eMicroKindControllable) return TRUE;
      if (!TurretEntry(7, index, name)) return FALSE;
      CComBSTR text(name);
      // The objective goes to the recording unless the system is an FCS without KQV; only then is
      // it written to the stand's control directly. If neither flag can be read, the recording is
      // used.
      if (InfoFlag(&IKqvInfo::IsKQV) || !InfoFlag(&IKqvInfo::IsFCS)) return Rec() && SUCCEEDED(Rec()->put_Objective(text));
      return ctl && SUCCEEDED(ctl->put_Objective(text));
    }
    case 8: {
      if (Kind(&Info::get_ReflectorTurretKind) != eMicroKindControllable) return TRUE;
      if (!ctl || !TurretEntry(8, index, name)) return FALSE;
      return SUCCEEDED(ctl->put_ReflectorTurretFilter(CComBSTR(name)));
    }
    case 24: {
      double value = 0;
      return ctl && Transmission(index, value) && SUCCEEDED(ctl->put_TransLightFilterPercent(value));
    }
    case 40: return ctl && TurretEntry(40, index, name) && SUCCEEDED(ctl->put_CondensorFilter(CComBSTR(name)));
    case 41: return ctl && TurretEntry(41, index, name) && SUCCEEDED(ctl->put_TubeLens(CComBSTR(name)));
    case kConfigurations:
      // An index of 0 or more takes precedence over a typed name, which stays in typedName_ but is
      // no longer used.
      configurationIndex_ = index;
      return TRUE;
    case kButtonList:
      selectedButton_ = index;
      // The matching entry must be found before the announcement, because listeners answer it by
      // reading buttonEntry_.
      FollowButton();
      FireCommandChanged(kButtonConfigurations);
      return TRUE;
    case kButtonConfigurations:
      buttonEntry_ = index;
      return TRUE;
    default: return FALSE;
  }
}

// Keeps a typed configuration name, with null treated as empty. Index -1 then makes
// ChosenConfiguration and GetStringValue use this text, which is how a configuration gets a new
// name when it is saved.
BOOL CMicroscopeCommandGroup::PutText(LONG id, const char* text) {
  if (id != kConfigurations) return FALSE;
  typedName_ = text ? text : "";
  configurationIndex_ = -1;
  return TRUE;
}

// ---------------------------------------------------------------- configurations

void CMicroscopeCommandGroup::RebuildConfigurations() {
  // Reads the names afresh. A name that cannot be read is skipped, so positions in this list can
  // differ from those in the settings object; the other methods therefore pass names, not indices,
  // to the settings.
  configurations_.clear();
  LONG count = 0;
  IMicroscopeSettings* settings = MicroscopeSettings();
  if (settings && SUCCEEDED(settings->MicroscopeSettingsCount(&count))) {
    for (LONG i = 0; i < count; ++i) {
      CComBSTR name;
      if (SUCCEEDED(settings->MicroscopeSettingsName(i, &name))) configurations_.push_back(Text(name));
    }
  }
  // Keeps the list from being empty, so index 0 stays valid. The unnamed entry is no
  // configuration: saving and deleting do nothing for an empty name.
  if (configurations_.empty()) configurations_.emplace_back();
}

// Asks the settings object instead of configurations_, so the answer is right even before the list
// is rebuilt and the unnamed placeholder does not count as stored.
bool CMicroscopeCommandGroup::ConfigurationExists(const std::string& name) {
  IMicroscopeSettings* settings = MicroscopeSettings();
  LONG count = 0;
  if (!settings || FAILED(settings->MicroscopeSettingsCount(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR stored;
    if (SUCCEEDED(settings->MicroscopeSettingsName(i, &stored)) && Text(stored) == name) return true;
  }
  return false;
}

// The one place that decides between a typed name and a list entry. An index outside the list
// gives an empty name.
std::string CMicroscopeCommandGroup::ChosenConfiguration() {
  if (configurationIndex_ == -1) return typedName_;
  if (configurationIndex_ < 0 || configurationIndex_ >= static_cast<LONG>(configurations_.size())) return std::string();
  return configurations_[configurationIndex_];
}

// Shows a message from the string table with the configuration's name on a second line and returns
// the user's answer. It returns 0 if the text cannot be loaded or the call fails; callers act only
// on 1, so a question that could not be put counts as a refusal.
LONG CMicroscopeCommandGroup::AskTools(UINT resource, const std::string& name, LONG type) {
  char label[256] = {};
  if (LoadStringA(YREL_THIS_MODULE(), resource, label, sizeof label) <= 0) return 0;
  const std::string message = std::string(label) + "\n" + name;
  CComVariant text(message.c_str());
  VARIANT result;
  VariantInit(&result);
  LONG answer = 0;
  if (FAILED(LateCall(Tools(), u"DisplayMessage", DISPATCH_METHOD, {Long(type), text}, &result))) return 0;
  ResultLong(result, answer);
  VariantClear(&result);
  return answer;
}

// For both lists the contents are announced before the selection, so an index is read against the
// new entries. Call this after configurations_ and the indices have been updated.
void CMicroscopeCommandGroup::AnnounceConfigurations() {
  FireCommandListChanged(kConfigurations);
  FireCommandChanged(kConfigurations);
  FireCommandListChanged(kButtonConfigurations);
  FireCommandChanged(kButtonConfigurations);
  Announce({44, 43, 45});
}

BOOL CMicroscopeCommandGroup::SaveConfiguration() {
  const std::string name = ChosenConfiguration();
  if (name.empty() || !MicroscopeSettings()) return TRUE;
  bool saved = true;
  // A new name is saved without a question; only an existing one needs the answer 1. If the user
  // declines, nothing is written and saved stays true, because declining is not an error.
  if (!ConfigurationExists(name) || AskTools(IDS_CONFIGURATION_OVERWRITE, name, kTypeOkCancel) == 1)
    saved = SUCCEEDED(MicroscopeSettings()->SaveMicroscopeSettings(CComBSTR(name)));
  RebuildConfigurations();
  // The rebuild can move entries, so the index is found again by name. A name just typed thereby
  // changes from index -1 to its place in the list.
  for (size_t i = 0; i < configurations_.size(); ++i)
    if (configurations_[i] == name) configurationIndex_ = static_cast<LONG>(i);
  AnnounceConfigurations();
  return saved;
}

BOOL CMicroscopeCommandGroup::DeleteConfiguration() {
  const std::string name = ChosenConfiguration();
  if (name.empty() || !MicroscopeSettings()) return TRUE;
  bool deleted = true;
  if (AskTools(IDS_CONFIGURATION_DELETE, name, kTypeOkCancel) == 1)
    deleted = SUCCEEDED(MicroscopeSettings()->DeleteMicroscopeSettings(CComBSTR(name)));
  // The old index may point past the end or at another configuration after a deletion, so the
  // selection returns to the first entry. This also happens when the user declines.
  configurationIndex_ = 0;
  RebuildConfigurations();
  // Removes the buttons whose configuration no longer exists, so none is left naming the deleted
  // one. Each cleared button is announced under its own id, for instance button 2 as 47 + 2 = 49.
  for (LONG button = 0; button < kButtonCount; ++button) {
    const std::string named = ButtonValue(u"MicroscopeConfigButtonName", button);
    if (named.empty() || ConfigurationExists(named)) continue;
    DeleteButton(button);
    FireCommandChanged(47 + button);
  }
  AnnounceConfigurations();
  return deleted;
}

BOOL CMicroscopeCommandGroup::RestoreConfiguration() {
  const std::string name = ChosenConfiguration();
  if (!MicroscopeSettings()) return FALSE;
  bool restored = true;
  // An unknown name leads to an error message, and the method still returns TRUE; FALSE is left
  // for a missing settings object or a failed restore.
  if (ConfigurationExists(name))
    restored = SUCCEEDED(MicroscopeSettings()->RestoreMicroscopeSettings(CComBSTR(name)));
  else
    AskTools(IDS_CONFIGURATION_MISSING, name, kTypeError);
  AnnounceConfigurations();
  return restored;
}

// ---------------------------------------------------------------- buttons

std::string CMicroscopeCommandGroup::ButtonValue(const char16_t* member, LONG button) {
  VARIANT result;
  VariantInit(&result);
  if (FAILED(LateCall(Tools(), member, DISPATCH_PROPERTYGET, {Long(button)}, &result))) return std::string();
  std::string text;
  if (result.vt == VT_BSTR && result.bstrVal) text = yrel::com::BstrToUtf8(result.bstrVal);
  // The result owns its BSTR, so it is cleared after the text has been copied.
  VariantClear(&result);
  return text;
}

// The button number comes first and the new value last in the argument list, and a property put
// returns no result, hence the null.
bool CMicroscopeCommandGroup::PutButtonValue(const char16_t* member, LONG button, const std::string& text) {
  CComVariant value(text.c_str());
  return SUCCEEDED(LateCall(Tools(), member, DISPATCH_PROPERTYPUT, {Long(button), value}, nullptr));
}

// A successful call is not enough: the method returns true only if the tools object itself reports
// the deletion.
bool CMicroscopeCommandGroup::DeleteButton(LONG button) {
  VARIANT result;
  VariantInit(&result);
  bool deleted = false;
  if (FAILED(LateCall(Tools(), u"MicroscopeConfigButtonDelete", DISPATCH_METHOD, {Long(button)}, &result)))
    return false;
  ResultBool(result, deleted);
  VariantClear(&result);
  return deleted;
}

// The button-configuration list selects the configuration the selected button names.
void CMicroscopeCommandGroup::FollowButton() {
  const std::string named = ButtonValue(u"MicroscopeConfigButtonName", selectedButton_);
  // Reset first, so a button whose configuration is not in the list shows no selection instead of
  // the previous button's. The search then stops at the first match.
  buttonEntry_ = -1;
  for (size_t i = 0; i < configurations_.size(); ++i)
    if (configurations_[i] == named) {
      buttonEntry_ = static_cast<LONG>(i);
      break;
    }
}

BOOL CMicroscopeCommandGroup::RunButton(LONG button) {
  const std::string name = ButtonValue(u"MicroscopeConfigButtonName", button);
  // Pressing an unassigned button does nothing and is no error.
  if (name.empty()) return TRUE;
  if (ConfigurationExists(name)) {
    if (!MicroscopeSettings() || FAILED(MicroscopeSettings()->RestoreMicroscopeSettings(CComBSTR(name)))) return FALSE;
    // Moves the configuration list to the restored entry, so the list and the button agree.
    for (size_t i = 0; i < configurations_.size(); ++i)
      if (configurations_[i] == name) configurationIndex_ = static_cast<LONG>(i);
    FireCommandChanged(kConfigurations);
    return TRUE;
  }
  // The button names a configuration that is gone. The user is told, the assignment is removed so
  // that the message does not come again, and the button is announced because its caption and
  // enabled state depend on it.
  AskTools(IDS_CONFIGURATION_MISSING, name, kTypeError);
  const bool deleted = DeleteButton(button);
  FireCommandChanged(47 + button);
  return deleted;
}

// ---------------------------------------------------------------- actions

bool CMicroscopeCommandGroup::SetSystemState(LONG state) {
  // The call and its done flag must both succeed; a state that was accepted but not carried out
  // counts as failure.
  SHORT done = 0;
  return Info() && SUCCEEDED(Info()->SetSystemState(state, &done)) && done;
}

BOOL CMicroscopeCommandGroup::Execute(LONG id) {
  if (id >= 0 && id <= 3) {
    const LONG wanted = StateOf(id);
    if (!SetSystemState(wanted)) return FALSE;
    // For states 2 and 3 the position is read back. If it is not the wanted one, a motorized
    // slider gets one more attempt, while any other kind fails at once. Info() needs no test here,
    // since SetSystemState has just succeeded through it.
    if (id >= 2) {
      LONG state = 0, kind = 0;
      SHORT done = 0;
      if (FAILED(Info()->GetSystemState(&state, &kind, &done))) return FALSE;
      if (state != wanted && !(kind == kqv7vba::eKindMotorized && SetSystemState(wanted))) return FALSE;
    }
    // The four states exclude one another, so setting one changes the checked state of another and
    // all of them are announced.
    Announce({2, 0, 1, 3});
    return TRUE;
  }
  if (id >= 4 && id <= 6) {
    standKind_ = id;
    return TRUE;
  }
  if (const SwitchCommand* s = SwitchOf(id)) {
    bool on = false;
    // A toggle needs the present value, so nothing is written if it cannot be read. The successful
    // CtlFlag also proves that MicroscopeCtl() is not null before it is used for the write.
    if (!CtlFlag(s->get, on) || FAILED((MicroscopeCtl()->*s->put)(on ? VARIANT_FALSE : VARIANT_TRUE))) return FALSE;
    if (s->announce >= 0) FireCommandChanged(s->announce);
    return TRUE;
  }
  IMicroscopeCtl* ctl = MicroscopeCtl();
  LONG level = 0;
  switch (id) {
    // Both ids toggle instead of choosing their own level: level 1 becomes 2, and any other
    // becomes 1. The lamp intensity, 27, is announced along with the two level commands.
    case 28: case 29:
      if (!ctl || FAILED(ctl->get_RefLightHBOLampActiveLevel(&level)) ||
          FAILED(ctl->put_RefLightHBOLampActiveLevel(level == 1 ? 2 : 1)))
        return FALSE;
      Announce({28, 29, 27});
      return TRUE;
    case 33: case 34:
      if (!ctl || FAILED(ctl->get_TransLightHBOLampActiveLevel(&level)) ||
          FAILED(ctl->put_TransLightHBOLampActiveLevel(level == 1 ? 2 : 1)))
        return FALSE;
      Announce({33, 34, 32});
      return TRUE;
    // These commands are accepted without any action here.
    case 9: case 10: case 18: case 26: case 31: case 36: case 37: case 58: return TRUE;
    case 43: return SaveConfiguration();
    case 44: return DeleteConfiguration();
    case 45: return RestoreConfiguration();
    case 56: {
      // buttonEntry_ is -1 when FollowButton found no match, so a configuration must be chosen
      // before it can be assigned.
      if (selectedButton_ < 0 || buttonEntry_ < 0 || buttonEntry_ >= static_cast<LONG>(configurations_.size()))
        return FALSE;
      const std::string name = configurations_[buttonEntry_];
      // The configuration's name is stored twice: as the name RunButton looks up and as the
      // caption that is shown and enables the button.
      if (!PutButtonValue(u"MicroscopeConfigButtonName", selectedButton_, name) ||
          !PutButtonValue(u"MicroscopeConfigButtonCaption", selectedButton_, name))
        return FALSE;
      FollowButton();
      FireCommandChanged(kButtonConfigurations);
      FireCommandChanged(47 + selectedButton_);
      return TRUE;
    }
    case 57:
      if (!DeleteButton(selectedButton_)) return FALSE;
      // The button no longer names the earlier configuration, so its list entry has to be worked
      // out again before the announcements.
      FollowButton();
      FireCommandChanged(kButtonConfigurations);
      FireCommandChanged(47 + selectedButton_);
      return TRUE;
    default:
      if (id >= 47 && id <= 54) return RunButton(id - 47);
      return FALSE;
  }
}

// ---------------------------------------------------------------- events

void CMicroscopeCommandGroup::MirrorsToEyepiece() {
  // For two channels, selects the beam splitter's filter set and moves it to the filter whose name
  // contains "Mirror". Each step may fail without harm to the other channel, which is still tried.
  if (!Hardware()) return;
  CComPtr<IDispatch> object;
  CComPtr<IKetraFilterSets> sets;
  if (FAILED(Hardware()->KetraFilterSets(&object)) || !object ||
      FAILED(object->QueryInterface(IID_IKetraFilterSets, reinterpret_cast<void**>(&sets.p))))
    return;
  for (LONG channel : {static_cast<LONG>(kqv7vba::eChannelNDD3), static_cast<LONG>(kqv7vba::eTransmissionChannel)}) {
    VARIANT result;
    VariantInit(&result);
    if (FAILED(LateCall(Tools(), u"MakeBeamSplitterName", DISPATCH_METHOD, {Long(channel)}, &result))) continue;
    CComVariant name;
    // Attach takes over the string in result, so name frees it on every way out of the loop body,
    // including the continue below.
    name.Attach(&result);
    VARIANT_BOOL selected = VARIANT_FALSE;
    if (name.vt != VT_BSTR || FAILED(sets->Select(name, &selected)) || !selected) continue;
    LONG count = 0;
    if (FAILED(sets->FilterSetFilterCount(&count))) continue;
    for (LONG i = 0; i < count; ++i) {
      CComBSTR filter;
      LONG position = 0;
      // The search is case-sensitive and matches any part of the name. It does not stop at a
      // match, so with several mirrors the last one's position is the one that remains.
      if (SUCCEEDED(sets->FilterName(i, &filter)) && Text(filter).find("Mirror") != std::string::npos &&
          SUCCEEDED(sets->FilterPosition(i, &position)))
        sets->put_FilterSetPosition(position);
    }
  }
}

void CMicroscopeCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                                      const VARIANT&) {
  switch (eventNumber) {
    case 1:
      FireCommandChanged(40);
      FireCommandListChanged(8);
      Announce({8, 23, 24, 41, 0, 1, 2, 3});
      break;
    case 2:
      if (propertyNumber == 1 || propertyNumber == 2) {
        CComBSTR objective;
        // The recording must have the new objective before id 7 is announced, because the list's
        // current entry is read from the recording.
        if (MicroscopeCtl() && Rec() && SUCCEEDED(MicroscopeCtl()->get_Objective(&objective)))
          Rec()->put_Objective(objective);
        FireCommandListChanged(7);
        FireCommandChanged(7);
      }
      break;
    case 3: Announce({25, 39, 17}); break;
    case 4: Announce({15, 16, 38}); break;
    case 9:
      // The cases below compare the name, and strcasecmp must not be given null.
      if (!objectName) break;
      // Both lamp names are treated alike, so each property announces the commands of reflected
      // and transmitted light together. This may refresh a command that has not changed but does
      // not miss one.
      if (strcasecmp(objectName, "HAL Refl") == 0 || strcasecmp(objectName, "HAL") == 0) {
        switch (propertyNumber) {
          case 3: Announce({21, 13}); break;
          case 4: Announce({20, 12, 19, 11}); break;
          case 5: Announce({19, 11, 20, 12}); break;
          case 1: Announce({22, 14}); break;
          default: break;
        }
      } else if (strcasecmp(objectName, "HBO") == 0) {
        if (propertyNumber == 2) Announce({33, 34, 32, 28, 29, 27});
        else if (propertyNumber == 1) Announce({32, 27});
      }
      break;
    case 19: {
      LONG state = 0, kind = 0;
      SHORT done = 0;
      // If the state cannot be read, the event is dropped: lastState_ keeps its value and nothing
      // is announced.
      if (!Info() || FAILED(Info()->GetSystemState(&state, &kind, &done))) break;
      // Only these two states need the mirrors in the beam path. They are moved before the
      // announcement, so listeners ask after the change is complete.
      if (state == kqv7vba::eSystemVisPos || state == kqv7vba::eSystemTVPos) MirrorsToEyepiece();
      lastState_ = state;
      Announce({0, 1, 2, 3});
      break;
    }
    default: break;
  }
}

}  // namespace frontis
