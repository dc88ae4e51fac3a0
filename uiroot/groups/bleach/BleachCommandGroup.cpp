// The bleach group's command table, hand-over, handlers and events.
#include "uiroot/groups/bleach/BleachCommandGroup.h"

#include <strings.h>

#include <algorithm>

#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/scan/TrackFacts.h"

namespace frontis {

namespace {

// One bit for each set of callbacks a command can have. kList and kLong both bind GetLongValue,
// and kSelectionText, kPosition and kState all bind GetStringValue, so a table row may hold only
// one bit from each of these two sets; otherwise the later binding in BuildCommands replaces the
// earlier one.
enum : unsigned {
  kList = 1u << 0,  // size, texts, the selected index, the selection
  kSelectionText = 1u << 1,
  kVisible = 1u << 2,
  kEnabled = 1u << 3,
  kChecked = 1u << 4,
  kExecute = 1u << 5,
  kRange = 1u << 6,  // GetMinimum, GetMaximum
  kLong = 1u << 7,   // GetLongValue, SetLongValue
  kPosition = 1u << 8,
  kState = 1u << 9,  // GetStringValue: what a bleach still needs
};

// One table row: the command's name and the OR of the callback bits it needs.
struct BleachCommand {
  const char* name;
  unsigned callbacks;
};

// The row number is the identifier that the handlers switch on and that Fire sends: "Bleach.Count"
// is row 10, so GetMaximumBleach(10) is its limit. Inserting or moving a row means renumbering
// every case label, id test and Fire list below.
constexpr BleachCommand kCommands[CBleachGroup::kCommandCount] = {
    {"Bleach.SavedSettings", kList | kSelectionText},
    {"Bleach.SaveSetting", kEnabled | kExecute},
    {"Bleach.LoadSetting", kEnabled | kExecute},
    {"Bleach.DeleteSetting", kEnabled | kExecute},
    {"Bleach.TriggerIn", kList},
    {"Bleach.TriggerOut", kList},
    {"Bleach.BleachAfterScanNumber.Enable", kChecked | kExecute},
    {"Bleach.BleachAfterScanNumber.Number", kVisible | kRange | kLong},
    {"Bleach.BleachRepeat.Enable", kEnabled | kChecked | kExecute},
    {"Bleach.BleachRepeat.Number", kVisible | kRange | kLong},
    {"Bleach.Count", kRange | kLong},
    {"Bleach.DefineROI", kVisible | kExecute},
    {"Bleach.Run.Bleach", kVisible | kEnabled | kExecute},
    {"Bleach.Frame", kVisible | kExecute},
    {"Bleach.UsePositionZ", kVisible | kEnabled | kChecked | kExecute},
    {"Bleach.MarkPositionZ", kVisible | kEnabled | kPosition | kExecute},
    {"Bleach.UseSpotBlechPositionXY", kVisible | kEnabled | kChecked | kExecute},
    {"Bleach.State", kState},
};

// Returns a new reference that the caller has to release, or null when the object is null or lacks
// the interface. The reference passed in stays with its owner.
template <class I>
I* QueryFrom(IUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

// A VT_I4 variant owns no memory, so the result can be passed as a temporary argument without
// being cleared.
VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

std::string Narrow(BSTR text) {
  std::string out;
  BstrToText(text, out);
  return out;
}

}  // namespace

// Turns the table's bits into handler pointers. A callback whose bit is missing is left as
// BuildRecord made it, and the build stops with false at the first record that can't be made.
bool CBleachGroup::BuildCommands() {
  using G = CBleachGroup;
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    Record* r = BuildRecord(base, k, kCommands[k].name, k);
    if (!r) return false;
    const unsigned c = kCommands[k].callbacks;
    if (c & kList) {
      r->GetListSize = &G::GetListSizeBleach;
      r->GetListString = &G::GetListStringBleach;
      r->GetLongValue = &G::GetSelectionIndex;
      r->ExecuteListSelection = &G::SelectListBleach;
    }
    if (c & kSelectionText) {
      r->GetStringValue = &G::GetSelectionText;
      r->SetStringValue = &G::SetSelectionText;
    }
    if (c & kVisible) r->IsVisible = &G::IsVisibleBleach;
    if (c & kEnabled) r->IsEnabled = &G::IsEnabledBleach;
    if (c & kChecked) r->IsChecked = &G::IsCheckedBleach;
    if (c & kExecute) r->ExecuteCommand = &G::ExecuteBleach;
    if (c & kRange) {
      r->GetMinimum = &G::GetMinimumBleach;
      r->GetMaximum = &G::GetMaximumBleach;
    }
    if (c & kLong) {
      r->GetLongValue = &G::GetLongBleach;
      r->SetLongValue = &G::SetLongBleach;
    }
    if (c & kState) r->GetStringValue = &G::GetStateText;
    if (c & kPosition) {
      // The position has fixed limits in the record, unlike the kRange commands, which ask a
      // handler each time. No setter is bound: the value changes through ExecuteBleach(15) or a
      // focus move.
      r->Minimum = -10000;
      r->Maximum = 10000;
      r->GetDoubleValue = &G::GetDoubleBleach;
      r->GetStringValue = &G::GetPositionText;
    }
  }
  return true;
}

// ATL calls this when the last reference goes. The three interfaces are raw pointers, so nothing
// else would release them.
void CBleachGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  ReleaseHeld(triggers_);
  ReleaseHeld(focus_);
  ReleaseHeld(recording_);
}

HRESULT CBleachGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools,
                                           IKqvInfo* info, IKqvConstants* constants, IDispatch* options) {
  // Everything from an earlier hand-over is dropped first, so a failure further down can't leave
  // old lists or interfaces behind.
  settings_.clear();
  triggersIn_.clear();
  triggersOut_.clear();
  ReleaseHeld(recording_);
  ReleaseHeld(focus_);
  ReleaseHeld(triggers_);
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  if (FAILED(hr) || !Hardware()) return E_FAIL;
  // A null recording does not fail the hand-over. BleachTrack and PointScan test for it, and the
  // handlers then report false or 0.
  recording_ = QueryFrom<IDarvoRecording>(Recording(), IID_IDarvoRecording);
  IDispatch* object = nullptr;
  if (FAILED(Hardware()->KetraFocus(&object)) || !object) return E_FAIL;
  focus_ = QueryFrom<IKetraFocus>(object, IID_IKetraFocus);
  ReleaseHeld(object);
  VARIANT_BOOL selected = VARIANT_FALSE;
  if (!focus_ || FAILED(focus_->IsSelected(&selected)) || !selected) return E_FAIL;
  // This is the starting point for the deltas in OnFocusMoved, so it has to be read before a focus
  // event is handled.
  if (FAILED(focus_->get_Position(&lastFocus_))) return E_FAIL;
  if (FAILED(Hardware()->KetraTriggers(&object)) || !object) return E_FAIL;
  triggers_ = QueryFrom<IKetraTriggers>(object, IID_IKetraTriggers);
  ReleaseHeld(object);
  if (!triggers_) return E_FAIL;
  // The lists come last because they need triggers_ as well as the Constants() and Tools() set by
  // the base. Their results are ignored: a list that can't be filled does not fail the hand-over.
  BuildTriggerList(true);
  BuildTriggerList(false);
  BuildSavedSettingsList();
  return hr;
}

// ---------------------------------------------------------------- host reach

IDarvoTrack* CBleachGroup::BleachTrack() {
  if (!recording_) return nullptr;
  SHORT found = 0;
  IDarvoTrack* track = nullptr;
  // The call can succeed and still report through found that there is no bleach track. In both
  // cases whatever was handed out is released and the caller gets null.
  if (FAILED(recording_->TrackObjectBleach(&found, &track)) || !found) ReleaseHeld(track);
  return track;
}

// The result tells whether the flag could be read, and value holds the flag itself, false on
// failure. Callers test both where an unreadable flag has to count as off.
bool CBleachGroup::TrackFlag(HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(VARIANT_BOOL*), bool& value) {
  IDarvoTrack* track = BleachTrack();
  VARIANT_BOOL flag = VARIANT_FALSE;
  const bool read = track && SUCCEEDED((track->*get)(&flag));
  ReleaseHeld(track);
  value = read && flag == VARIANT_TRUE;
  return read;
}

// Reads the flag and writes back its opposite on the same track reference. If the read fails,
// nothing is written.
bool CBleachGroup::ToggleFlag(HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(VARIANT_BOOL*),
                              HRESULT (STDMETHODCALLTYPE IDarvoTrack::*put)(VARIANT_BOOL)) {
  IDarvoTrack* track = BleachTrack();
  VARIANT_BOOL flag = VARIANT_FALSE;
  const bool ok = track && SUCCEEDED((track->*get)(&flag)) &&
                  SUCCEEDED((track->*put)(flag == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE));
  ReleaseHeld(track);
  return ok;
}

bool CBleachGroup::ScanModeName(LONG mode, std::u16string& name) { return ModeName(Tools(), u"MakeScanModeName", mode, name); }

// Compares the recording's scan mode text with the host's own name for mode 0. A failure at any
// step gives false, so an unknown mode is handled like an area scan and the region controls stay
// visible.
bool CBleachGroup::PointScan() {
  CComBSTR mode;
  std::u16string point;
  return recording_ && SUCCEEDED(recording_->get_ScanMode(&mode)) && ScanModeName(0, point) && WideText(mode) == point;
}

bool CBleachGroup::BuildSavedSettingsList() {
  settings_.clear();
  CComVariant result;
  LONG count = 0;
  if (FAILED(LateCall(Tools(), u"GetSavedBleachSettingNumber", DISPATCH_METHOD, {}, &result)) ||
      !ResultLong(result, count))
    return false;
  for (LONG i = 0; i < count; ++i) {
    CComVariant name;
    // A name of another type ends the build with false; the names read so far stay in the list.
    if (FAILED(LateCall(Tools(), u"GetSavedBleachSettingName", DISPATCH_METHOD, {Long(i)}, &name)) ||
        name.vt != VT_BSTR)
      return false;
    settings_.push_back(Narrow(name.bstrVal));
  }
  // With no saved settings the list still gets one blank entry. It gives index 0 something to
  // refer to, so SetSelectionText can put a name there for saving.
  if (settings_.empty()) settings_.emplace_back();
  return true;
}

bool CBleachGroup::BuildTriggerList(bool in) {
  std::vector<std::string>& list = in ? triggersIn_ : triggersOut_;
  list.clear();
  CComBSTR nothing;
  if (!Constants() || FAILED(Constants()->GetNothingString(&nothing))) return false;
  // Entry 0 is the host's text for no trigger, so the host's trigger i sits at list index i + 1.
  // GetSelectionIndex also falls back to this entry.
  list.push_back(Narrow(nothing));
  LONG count = 0;
  if (!triggers_ || FAILED(in ? triggers_->GetTriggerInCount(&count) : triggers_->GetTriggerOutCount(&count)))
    return false;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR name;
    if (FAILED(in ? triggers_->GetTriggerInName(i, &name) : triggers_->GetTriggerOutName(i, &name))) return false;
    list.push_back(Narrow(name));
  }
  return true;
}

// Lowers the stored count when the scan mode's limit has dropped. A count of 50000 set for a point
// scan becomes 2048 once a frame is scanned; a count within the limit is not written.
void CBleachGroup::ClampBleachCount() {
  IDarvoTrack* track = BleachTrack();
  LONG count = 0;
  const LONG most = static_cast<LONG>(GetMaximumBleach(10));
  if (track && SUCCEEDED(track->get_BleachCount(&count)) && count > most) track->put_BleachCount(most);
  ReleaseHeld(track);
}

bool CBleachGroup::ReadUsePositionZ() {
  IDarvoTrack* track = BleachTrack();
  double z = 0;
  const bool read = track && SUCCEEDED(track->get_BleachPositionZ(&z));
  ReleaseHeld(track);
  // The flag is not stored on the track but derived from the offset: 0 means off, anything else
  // means on. A failed read leaves the flag as it was.
  if (read) usePositionZ_ = z != 0;
  return read;
}

// The track stores Z as an offset below the focus, so the marked position is focus minus offset.
// For kind 0 the offset follows the move and the mark stays put: with focus 100 and offset 5 the
// mark is 95; moving to 110 makes the offset 15, and the mark is still 95. For other kinds the
// offset stays, and the mark moves with the focus.
void CBleachGroup::OnFocusMoved(LONG kind, double position) {
  const double delta = position - lastFocus_;
  if (kind == 0 && usePositionZ_) {
    IDarvoTrack* track = BleachTrack();
    double z = 0;
    if (track && SUCCEEDED(track->get_BleachPositionZ(&z))) track->put_BleachPositionZ(z + delta);
    ReleaseHeld(track);
  }
  // Updated for every kind and even when the flag is off, or the next delta would include this
  // move again.
  lastFocus_ = position;
}

bool CBleachGroup::SettingCall(const char16_t* member) {
  // SelectListBleach stores the list index as given, so the range is tested wherever current_ is
  // used as a subscript.
  if (current_ < 0 || current_ >= static_cast<LONG>(settings_.size())) return false;
  CComVariant name;  // owns the made text (a variant built from a BSTR would copy it)
  name.vt = VT_BSTR;
  name.bstrVal = yrel::com::BstrFromUtf8(settings_[current_].c_str());
  CComVariant result;
  bool done = false;
  // Three things must hold: the call went through, its result converts to a bool, and that bool is
  // true.
  return SUCCEEDED(LateCall(Tools(), member, DISPATCH_METHOD, {name}, &result)) && ResultBool(result, done) && done;
}

void CBleachGroup::Fire(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

// ---------------------------------------------------------------- handlers

BOOL CBleachGroup::ExecuteBleach(LONG id) {
  switch (id) {
    case 1: {
      if (current_ < 0 || current_ >= static_cast<LONG>(settings_.size())) return FALSE;
      // A copy, because the rebuild below clears settings_. The name is then searched for again,
      // since saving may have changed its place in the list.
      const std::string name = settings_[current_];
      if (!SettingCall(u"SaveBleachSetting")) return FALSE;
      BuildSavedSettingsList();
      const auto found = std::find(settings_.begin(), settings_.end(), name);
      if (found != settings_.end()) current_ = static_cast<LONG>(found - settings_.begin());
      FireCommandListChanged(0);
      Fire({0});
      return TRUE;
    }
    case 2:
      // Loading can change any bleach parameter on the track, so the Z flag is read again and the
      // dependent controls are announced afterwards.
      if (!SettingCall(u"LoadBleachSetting") || !BuildSavedSettingsList() || !ReadUsePositionZ()) return FALSE;
      FireCommandListChanged(0);
      Fire({0, 6, 7, 8, 9, 4, 5, 10, 14, 15, 16, 11, 14});
      return TRUE;
    case 3:
      if (!SettingCall(u"DeleteBleachSetting")) return FALSE;
      // Reset before the rebuild, because the old index may now lie past the end: deleting entry 2
      // of three leaves only 0 and 1.
      current_ = 0;
      if (!BuildSavedSettingsList()) return FALSE;
      FireCommandListChanged(0);
      Fire({0, 1, 2, 3});
      return TRUE;
    case 6:
      if (!ToggleFlag(&IDarvoTrack::get_IsBleachAfterScanNumber, &IDarvoTrack::put_IsBleachAfterScanNumber))
        return FALSE;
      // The number field (7) is visible only while this flag is set, and the state text (17) names
      // the flag when it is off.
      Fire({7, 17});
      return TRUE;
    case 8:
      if (!ToggleFlag(&IDarvoTrack::get_EnableBleachRepeat, &IDarvoTrack::put_EnableBleachRepeat)) return FALSE;
      Fire({9});
      return TRUE;
    case 11: {
      VARIANT_BOOL done = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->DefineBleachRoisModlessDialog(&done)) && done;
    }
    case 12: {
      VARIANT_BOOL done = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->Bleach(0, &done)) && done;
    }
    case 13: {
      // The whole frame of the next scan becomes the bleach region; the data
      // server announces the region's validity (event 13).
      CComPtr<IDispatch> darvo;
      CComVariant done;
      bool made = false;
      if (!Kqv() || FAILED(Kqv()->ExternalDarvoObject(&darvo)) || !darvo ||
          FAILED(LateCall(darvo, u"SetBleachRegionFrame", DISPATCH_METHOD, {}, &done)) || !ResultBool(done, made) ||
          !made)
        return FALSE;
      Fire({12, 17});
      return TRUE;
    }
    case 14: {
      usePositionZ_ = !usePositionZ_;
      // Switching off also clears the stored offset, since ReadUsePositionZ would otherwise take a
      // nonzero offset as on. Switching on writes nothing, so the mark starts at the current focus
      // if the offset is 0.
      if (!usePositionZ_) {
        IDarvoTrack* track = BleachTrack();
        const bool reset = track && SUCCEEDED(track->put_BleachPositionZ(0.0));
        ReleaseHeld(track);
        if (!reset) return FALSE;
      }
      Fire({15});
      return TRUE;
    }
    case 15: {
      IDarvoTrack* track = BleachTrack();
      // An offset of 0 puts the mark at the present focus position, which later kind 0 moves then
      // hold in place.
      const bool done = track && SUCCEEDED(track->put_BleachPositionZ(0.0));
      ReleaseHeld(track);
      return done;
    }
    case 16:
      return ToggleFlag(&IDarvoTrack::get_EnableSpotBleachPosition, &IDarvoTrack::put_EnableSpotBleachPosition);
    default:
      return FALSE;
  }
}

int CBleachGroup::IsVisibleBleach(LONG id) {
  bool flag = false;
  switch (id) {
    case 7: return TrackFlag(&IDarvoTrack::get_IsBleachAfterScanNumber, flag) && flag;
    case 9: return TrackFlag(&IDarvoTrack::get_EnableBleachRepeat, flag) && flag;
    // Point scans and area scans show opposite controls: the spot position (16) for a point, the
    // region dialog (11) and Z controls (14, 15) for the rest.
    case 11: case 14: return !PointScan();
    case 16: return PointScan();
    case 15: return !PointScan() && usePositionZ_;
    case 12: {
      // Starts as true and also requires success, so a query that fails hides the command.
      // Commands 12 and 13 ask two different host questions.
      VARIANT_BOOL kaltor = VARIANT_TRUE;
      return Info() && SUCCEEDED(Info()->IsKaltorLaserModule(&kaltor)) && !kaltor;
    }
    case 13: {
      VARIANT_BOOL kaltor = VARIANT_TRUE;
      return Info() && SUCCEEDED(Info()->IsKaltor(&kaltor)) && !kaltor;
    }
    default: return 1;
  }
}

int CBleachGroup::IsEnabledBleach(LONG id) {
  switch (id) {
    case 1: case 2: case 3: return !settings_.empty();
    case 12: {
      LONG active = 0;
      if (!recording_ || FAILED(recording_->GetActiveTrackCount(&active)) || active < 1) return 0;
      // A point scan has no region to define, so an active track is enough. Other modes also need
      // the host to confirm a valid region.
      if (PointScan()) return 1;
      VARIANT_BOOL valid = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->IsValidBleachRoi(&valid)) && valid;
    }
    case 15: return usePositionZ_;
    case 16: return PointScan();
    default: return 1;
  }
}

int CBleachGroup::IsCheckedBleach(LONG id) {
  bool flag = false;
  switch (id) {
    case 6: return TrackFlag(&IDarvoTrack::get_IsBleachAfterScanNumber, flag) && flag;
    case 8: return TrackFlag(&IDarvoTrack::get_EnableBleachRepeat, flag) && flag;
    case 14: return usePositionZ_;
    case 16: return TrackFlag(&IDarvoTrack::get_EnableSpotBleachPosition, flag) && flag;
    default: return 0;
  }
}

double CBleachGroup::GetMinimumBleach(LONG /*id*/) { return 0; }

// The limit for the count (10) depends on the scan mode: 100000 for point and line, 2048 for other
// modes, and 0 when the mode or either name can't be read.
double CBleachGroup::GetMaximumBleach(LONG id) {
  if (id == 7) return 10000;
  if (id == 9) return 64000;
  if (id != 10) return 0;
  CComBSTR mode;
  std::u16string point, line;
  if (!recording_ || FAILED(recording_->get_ScanMode(&mode)) || !ScanModeName(0, point) || !ScanModeName(1, line))
    return 0;
  const std::u16string text = WideText(mode);
  return text == point || text == line ? 100000 : 2048;
}

LONG CBleachGroup::GetLongBleach(LONG id) {
  IDarvoTrack* track = BleachTrack();
  LONG value = 0;
  if (track) {
    if (id == 7) track->get_BleachScanNumber(&value);
    else if (id == 9) track->get_BleachRepeat(&value);
    else if (id == 10) track->get_BleachCount(&value);
  }
  ReleaseHeld(track);
  return value;
}

BOOL CBleachGroup::SetLongBleach(LONG id, LONG value) {
  // Values out of range are clamped, not refused: for the repeat number (9), 70000 is stored as
  // 64000 and -3 as 0. The maximum is applied first, so the minimum wins if the two ever cross.
  value = std::min(value, static_cast<LONG>(GetMaximumBleach(id)));
  value = std::max(value, static_cast<LONG>(GetMinimumBleach(id)));
  IDarvoTrack* track = BleachTrack();
  HRESULT hr = E_FAIL;
  if (track) {
    if (id == 7) hr = track->put_BleachScanNumber(value);
    else if (id == 9) hr = track->put_BleachRepeat(value);
    else if (id == 10) hr = track->put_BleachCount(value);
  }
  ReleaseHeld(track);
  return SUCCEEDED(hr);
}

double CBleachGroup::GetDoubleBleach(LONG /*id*/) {
  IDarvoTrack* track = BleachTrack();
  double z = 0;
  const bool read = track && SUCCEEDED(track->get_BleachPositionZ(&z));
  ReleaseHeld(track);
  // Turns the stored offset into a position, the reverse of what OnFocusMoved maintains. 0 is
  // returned when the track can't be read.
  return read ? lastFocus_ - z : 0;
}

BOOL CBleachGroup::GetPositionText(LONG id, CCommandText& text) {
  return text.Format("%.2lf \xC2\xB5m", GetDoubleBleach(id));
}

LONG CBleachGroup::GetListSizeBleach(LONG id) {
  if (id == 0) return static_cast<LONG>(settings_.size());
  if (id == 4) return static_cast<LONG>(triggersIn_.size());
  if (id == 5) return static_cast<LONG>(triggersOut_.size());
  return 0;
}

BOOL CBleachGroup::GetListStringBleach(LONG id, LONG index, CCommandText& text) {
  const std::vector<std::string>* list = id == 0 ? &settings_ : id == 4 ? &triggersIn_ : id == 5 ? &triggersOut_ : nullptr;
  if (!list || index < 0 || index >= static_cast<LONG>(list->size())) return FALSE;
  return text.Assign((*list)[index].c_str());
}

// The track holds a trigger by name, so the index is found by searching the list, ignoring case.
// An unreadable or unlisted name gives 0, the entry for no trigger.
LONG CBleachGroup::GetSelectionIndex(LONG id) {
  if (id == 0) return current_;
  if (id != 4 && id != 5) return 0;
  IDarvoTrack* track = BleachTrack();
  CComBSTR trigger;
  const bool read = track && SUCCEEDED(id == 4 ? track->get_TriggerIn(&trigger) : track->get_TriggerOut(&trigger));
  ReleaseHeld(track);
  if (!read) return 0;
  const std::string name = Narrow(trigger);
  const std::vector<std::string>& list = id == 4 ? triggersIn_ : triggersOut_;
  for (size_t i = 0; i < list.size(); ++i)
    if (strcasecmp(list[i].c_str(), name.c_str()) == 0) return static_cast<LONG>(i);
  return 0;
}

BOOL CBleachGroup::GetSelectionText(LONG id, CCommandText& text) {
  if (id != 0 || current_ < 0 || current_ >= static_cast<LONG>(settings_.size())) return FALSE;
  return text.Assign(settings_[current_].c_str());
}

BOOL CBleachGroup::SetSelectionText(LONG id, const char* text) {
  if (id != 0 || !text || current_ < 0 || current_ >= static_cast<LONG>(settings_.size())) return FALSE;
  // Only the local entry changes. The host learns the name when command 1 sends it, and a rebuild
  // of the list before that discards it.
  settings_[current_] = text;
  FireCommandListChanged(0);
  return TRUE;
}

BOOL CBleachGroup::SelectListBleach(LONG id, LONG index) {
  if (id == 0) {
    current_ = index;
    return TRUE;
  }
  if (id != 4 && id != 5) return FALSE;
  const std::vector<std::string>& list = id == 4 ? triggersIn_ : triggersOut_;
  if (index < 0 || index >= static_cast<LONG>(list.size())) return FALSE;
  IDarvoTrack* track = BleachTrack();
  CComBSTR name(list[index].c_str());
  // The entry's text is written, not its index; choosing entry 0 therefore writes the host's text
  // for no trigger.
  const bool done = track && SUCCEEDED(id == 4 ? track->put_TriggerIn(name) : track->put_TriggerOut(name));
  ReleaseHeld(track);
  return done;
}

// Whether the bleach track lights a line: one ticked at a power above 0.
bool CBleachGroup::BleachLineOn() {
  IDarvoTrack* track = BleachTrack();
  LONG count = 0;
  bool on = false;
  if (track && SUCCEEDED(track->IlluminationChannelCount(&count)))
    for (LONG i = 0; i < count && !on; ++i) {
      SHORT found = 0;
      // Declared inside the loop, so each channel is released before the next is fetched. A
      // channel that can't be read counts as dark, and the search ends at the first lit one.
      CComPtr<IDarvoIlluminationChannel> line;
      VARIANT_BOOL acquire = VARIANT_FALSE;
      double power = 0;
      on = SUCCEEDED(track->IlluminationObjectByIndex(i, &found, &line)) && found && line &&
           SUCCEEDED(line->get_Acquire(&acquire)) && acquire && SUCCEEDED(line->get_Power(&power)) && power > 0;
    }
  ReleaseHeld(track);
  return on;
}

// What the user still has to set before "Bleach" (and "Time Series +
// Bleach") can start, in the order the controls are met; the greyed starts
// themselves cannot say it.
std::string CBleachGroup::MissingForBleach() {
  LONG active = 0;
  // This test and the region test below match those in IsEnabledBleach for command 12; change them
  // together, or the text will disagree with the greyed button.
  if (!recording_ || FAILED(recording_->GetActiveTrackCount(&active)) || active < 1)
    return "To bleach, a track must scan: tick one in \"Channels and Tracks\".";
  if (!PointScan()) {
    VARIANT_BOOL valid = VARIANT_FALSE;
    if (!Kqv() || FAILED(Kqv()->IsValidBleachRoi(&valid)) || !valid)
      return "To bleach, give the region: \"Define Region...\" or \"Whole frame\".";
  }
  if (!BleachLineOn()) return "To bleach, tick a line below and give it a power.";
  bool after = false;
  if (!TrackFlag(&IDarvoTrack::get_IsBleachAfterScanNumber, after) || !after)
    return "Ready to bleach. \"Time Series + Bleach\" needs \"Bleach after scan\".";
  return "Ready to bleach.";
}

BOOL CBleachGroup::GetStateText(LONG /*id*/, CCommandText& text) { return text.Assign(MissingForBleach().c_str()); }

// ---------------------------------------------------------------- events

void CBleachGroup::OnEvent(LONG eventNumber, const VARIANT& /*value*/) {
  switch (eventNumber) {
    case 5:
      // Read before the controls are announced, because the visibility, enabling and check mark of
      // 14 and 15 depend on this flag.
      ReadUsePositionZ();
      Fire({4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 11});
      [[fallthrough]];
    case 1002: case 1004:
      Fire({12, 17});
      // Event 5 falls through to here as well. The count (10) is announced after the clamp, so
      // listeners read the lowered value.
      ClampBleachCount();
      Fire({10});
      return;
    case 13:
      Fire({12, 17});
      return;
    default:
      return;
  }
}

void CBleachGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                           const VARIANT& value) {
  const char* name = objectName ? objectName : "";
  if (eventNumber == 5) {
    // The object name must match exactly and the value must be a double, as dblVal is read without
    // conversion.
    if (std::string(name) != "Focus" || value.vt != VT_R8) return;
    if (propertyNumber == 1) {
      OnFocusMoved(0, value.dblVal);
    } else if (propertyNumber == 2) {
      OnFocusMoved(1, value.dblVal);
      // Property 2 moves the focus without adjusting the offset, so the displayed mark changes and
      // has to be announced. Property 1 with the flag on keeps the mark where it was.
      Fire({15});
    }
  } else if (eventNumber == 33) {
    Fire({12, 17});
    // A new scan mode changes the count limit and swaps the point and area controls, so the clamp
    // runs before all of them are announced.
    if (strcasecmp(name, "ScanMode") == 0) {
      ClampBleachCount();
      Fire({12, 16, 11, 14, 15, 10});
    }
  }
}

void CBleachGroup::OnSharedValueChanged(LONG index, const VARIANT& /*value*/) {
  // Only shared value 4 matters here; it triggers the same check of the count against its limit as
  // a scan mode change.
  if (index != 4) return;
  ClampBleachCount();
  Fire({10});
}

}  // namespace frontis
