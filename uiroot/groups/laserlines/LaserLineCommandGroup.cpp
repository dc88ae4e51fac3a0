/*
 * Maps a flat range of 54 command ids onto the lines of two tracks, plus two lists, two dialogs
 * and the wavelength range. LineOf splits an id into track, kind and line number, and the handlers
 * use that to find an entry in one of two sorted lists. SetAutomationObjects fetches the laser
 * lines and the bleach track; the edited track follows from shared value 1. Events reselect tracks
 * or rebuild lists before they fire, because the handlers answer from those lists.
 */
#include "uiroot/groups/laserlines/LaserLineCommandGroup.h"

#include <strings.h>

#include <string>

#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"

namespace frontis {

namespace {

// The order must match the first four values of Kind: both this table and LineOf are indexed by
// the same quotient, the local id divided by 6.
constexpr const char* kKindNames[4] = {"Excitation", "Wavelength", "Acquire", "LaserOn"};
// Used by WavelengthRange for a limit the laser lines object cannot supply.
constexpr double kDefaultMinimum = 400, kDefaultMaximum = 750;  // nanometres
constexpr LONG kEventActiveRecording = 5, kEventDataChanged = 1002, kEventTrackNameChanged = 1004;
constexpr LONG kPropertyLaser = 7, kPropertyAom = 26, kPropertyKqv7Vba = 33;

// The name of command `id`.
std::string CommandName(LONG id) {
  // The list ids must be caught before the arithmetic below. Id 24, and id 49 less its base 25,
  // would both give 24 / 6 = 4, one past the end of kKindNames.
  if (id == CLaserLineCommandGroup::kEditedList) return "BeamPath.Laserlines.Wavelength";
  if (id == CLaserLineCommandGroup::kBleachList) return "Bleach.Laserlines.Wavelength";
  switch (id) {
    case CLaserLineCommandGroup::kLaserPower: return "Laserlines.LaserPower";
    case CLaserLineCommandGroup::kSelection: return "Laserlines.Selection";
    case CLaserLineCommandGroup::kRange: return "Laserlines.WavelengthRange";
    case CLaserLineCommandGroup::kBandWidth: return "Laserlines.BandWidth";
    default: break;
  }
  // Example: id 32 is a bleach id, local 7; 7 % 6 + 1 = 2 and 7 / 6 = 1, so the name is
  // "Bleach.Laserlines.Line2.Wavelength".
  const bool bleach = id >= CLaserLineCommandGroup::kBleachBase;
  const LONG local = bleach ? id - CLaserLineCommandGroup::kBleachBase : id;
  return std::string(bleach ? "Bleach" : "BeamPath") + ".Laserlines.Line" + std::to_string(local % 6 + 1) + "." +
         kKindNames[local / 6];
}

// Reads one boolean property of a track. A null track and a failed call both return false and
// leave value untouched, so callers need no null check of their own.
bool Flag(IDarvoTrack* track, HRESULT (STDMETHODCALLTYPE IDarvoTrack::*member)(VARIANT_BOOL*), bool& value) {
  VARIANT_BOOL answer = VARIANT_FALSE;
  if (!track || FAILED((track->*member)(&answer))) return false;
  value = answer != VARIANT_FALSE;
  return true;
}

// A track held only when the call succeeded, reported success and its Acquire can be read.
bool KeepTrack(HRESULT hr, SHORT successful, IDarvoTrack*& track) {
  VARIANT_BOOL acquire = VARIANT_FALSE;
  if (SUCCEEDED(hr) && successful && track && SUCCEEDED(track->get_Acquire(&acquire))) return true;
  // The pointer is passed by reference, so this gives up the caller's own member and a rejected
  // track does not stay selected.
  ReleaseHeld(track);
  return false;
}

}  // namespace

// The distributor is detached first, then the lists are cleared, which releases the channels
// through their CComPtr, and the raw track and laser pointers go last.
void CLaserLineCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  editedLines_.clear();
  bleachLines_.clear();
  ReleaseHeld(edited_);
  ReleaseHeld(bleach_);
  ReleaseHeld(laserLines_);
}

// Ids outside the per-line blocks keep the default kind kOther, which the handlers treat as "not a
// line". Example: id 20 gives 20 / 6 = 3, kLaserOn, and 20 % 6 = 2, the third line of the edited
// track.
CLaserLineCommandGroup::Line CLaserLineCommandGroup::LineOf(LONG id) {
  Line line;
  if (id < 0 || id >= kLaserPower || id == kEditedList || id == kBleachList) return line;
  line.bleach = id >= kBleachBase;
  const LONG local = line.bleach ? id - kBleachBase : id;
  line.kind = static_cast<Kind>(local / kLines);
  line.k = static_cast<int>(local % kLines);
  return line;
}

bool CLaserLineCommandGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  // The id is also the record's offset from base, so the ids must stay dense from 0 to
  // kCommandCount - 1.
  for (LONG id = 0; id < kCommandCount; ++id) {
    Record* record = BuildRecord(base, static_cast<int>(id), CommandName(id).c_str(), id);
    if (!record) return false;
    const Line line = LineOf(id);
    switch (line.kind) {
      case Kind::kExcitation:
        // The power limits are constants in the record, whereas the wavelength range below needs
        // handlers because its limits come from the installed lasers.
        record->Minimum = 0.05;
        record->Maximum = 100.0;
        record->IsVisible = &CLaserLineCommandGroup::IsVisible;
        record->GetDoubleValue = &CLaserLineCommandGroup::GetDoubleValue;
        record->SetDoubleValue = &CLaserLineCommandGroup::PutDouble;
        break;
      case Kind::kWavelength:
        record->IsVisible = &CLaserLineCommandGroup::IsVisible;
        record->GetStringValue = &CLaserLineCommandGroup::GetStringValue;
        record->GetColor = &CLaserLineCommandGroup::GetColor;
        break;
      case Kind::kAcquire:
        record->IsVisible = &CLaserLineCommandGroup::IsVisible;
        record->IsChecked = &CLaserLineCommandGroup::IsChecked;
        record->ExecuteCommand = &CLaserLineCommandGroup::Execute;
        break;
      case Kind::kLaserOn:
        // The laser state is display only: no ExecuteCommand is set, so it cannot be switched from
        // here.
        record->IsVisible = &CLaserLineCommandGroup::IsVisible;
        record->IsChecked = &CLaserLineCommandGroup::IsChecked;
        break;
      case Kind::kOther:
        if (id == kEditedList || id == kBleachList) {
          record->GetListSize = &CLaserLineCommandGroup::GetListSize;
          record->GetListDoubleValue = &CLaserLineCommandGroup::GetListDoubleValue;
        } else if (id == kLaserPower) {
          record->ExecuteCommand = &CLaserLineCommandGroup::Execute;
        } else if (id == kSelection) {
          record->IsVisible = &CLaserLineCommandGroup::IsVisible;
          record->ExecuteCommand = &CLaserLineCommandGroup::Execute;
        } else if (id == kRange) {
          record->GetMinimum = &CLaserLineCommandGroup::GetMinimum;
          record->GetMaximum = &CLaserLineCommandGroup::GetMaximum;
          record->GetDoubleValue = &CLaserLineCommandGroup::GetDoubleValue;
        } else {
          // The one id left here is kBandWidth, whose value is computed in GetDoubleValue.
          record->Minimum = 0;
          record->Maximum = 0;
          record->GetDoubleValue = &CLaserLineCommandGroup::GetDoubleValue;
        }
        break;
    }
  }
  return true;
}

HRESULT CLaserLineCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                     IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                     IDispatch* options) {
  // The base's result is kept and returned at the end, once the steps below have succeeded.
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  // The earlier laser lines object must be released before QueryInterface writes a new pointer
  // over it. The edited track and its lines are dropped as well, and are selected again when
  // shared value 1 changes or a recording event arrives.
  ReleaseHeld(laserLines_);
  ReleaseHeld(edited_);
  editedLines_.clear();
  if (!Hardware()) return E_FAIL;
  CComPtr<IDispatch> object;
  if (FAILED(Hardware()->KetraLaserLines(&object)) || !object ||
      FAILED(object->QueryInterface(IID_IKetraLaserLines, reinterpret_cast<void**>(&laserLines_))))
    return E_FAIL;
  // The track must be selected before its list is built, as the list is read from bleach_.
  if (!SelectBleachTrack() || !BuildBleachLineList()) return E_FAIL;
  return hr;
}

// Selects the track at the given multiplex order. The held track is released first because the
// call writes straight into edited_; on failure no earlier track remains selected. The line list
// is not touched, so callers must rebuild it afterwards.
bool CLaserLineCommandGroup::SelectEditedTrack(LONG order) {
  ReleaseHeld(edited_);
  CComPtr<IDarvoRecording> recording;
  if (!Recording() ||
      FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p))))
    return false;
  SHORT successful = 0;
  const HRESULT hr = recording->TrackObjectByMultiplexOrder(order, &successful, &edited_);
  return KeepTrack(hr, successful, edited_);
}

// Works like SelectEditedTrack, but asks the recording for its bleach track and so needs no order.
bool CLaserLineCommandGroup::SelectBleachTrack() {
  ReleaseHeld(bleach_);
  CComPtr<IDarvoRecording> recording;
  if (!Recording() ||
      FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p))))
    return false;
  SHORT successful = 0;
  const HRESULT hr = recording->TrackObjectBleach(&successful, &bleach_);
  return KeepTrack(hr, successful, bleach_);
}

// Fills the list from the track's illumination channels. The list is cleared before anything can
// fail, so it holds no channels of an earlier track; after a failure midway it keeps the entries
// read so far, and the caller learns of it from the false result.
bool CLaserLineCommandGroup::BuildLineList(IDarvoTrack* track, std::vector<LineEntry>& list) {
  list.clear();
  bool ratio = false;
  if (!Flag(track, &IDarvoTrack::get_IsRatioTrack, ratio)) return false;
  // A ratio track has no lines to show; an empty list is the right result and counts as success.
  if (ratio) return true;
  LONG count = 0;
  if (FAILED(track->IlluminationChannelCount(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    LineEntry entry;
    SHORT successful = 0;
    if (FAILED(track->IlluminationObjectByIndex(i, &successful, &entry.channel.p)) || !successful || !entry.channel)
      return false;
    if (FAILED(entry.channel->get_WaveLength(&entry.wavelength))) return false;
    // Channels without a positive wavelength take no line number, so line k is not the same as
    // channel index k.
    if (entry.wavelength <= 0) continue;
    // Insertion keeps the list ascending. Channels found as 633, 488, 561 give 633, then 488 633,
    // then 488 561 633. The <= puts an equal wavelength after those already there.
    auto at = list.begin();
    while (at != list.end() && at->wavelength <= entry.wavelength) ++at;
    list.insert(at, std::move(entry));
  }
  return true;
}

// Asks the track for its ratio flag each time instead of relying on the list, which may have been
// built before the flag changed. The returned pointer goes into the vector and is valid until that
// list is next rebuilt.
CLaserLineCommandGroup::LineEntry* CLaserLineCommandGroup::UsableEntry(const Line& line) {
  bool ratio = true;
  if (!Flag(TrackOf(line.bleach), &IDarvoTrack::get_IsRatioTrack, ratio) || ratio) return nullptr;
  std::vector<LineEntry>& list = ListOf(line.bleach);
  return line.k < static_cast<int>(list.size()) ? &list[line.k] : nullptr;
}

// Returns whether the read worked and puts the state in acquired, so callers can tell a failed
// read from a line not in use.
bool CLaserLineCommandGroup::Acquired(const LineEntry& entry, bool& acquired) {
  VARIANT_BOOL value = VARIANT_FALSE;
  if (FAILED(entry.channel->get_Acquire(&value))) return false;
  acquired = value != VARIANT_FALSE;
  return true;
}

// Each limit falls back on its own: if the minimum fails and the maximum reads 633, the range is
// 400 to 633.
void CLaserLineCommandGroup::WavelengthRange(double& minimum, double& maximum) {
  LONG value = 0;
  minimum = laserLines_ && SUCCEEDED(laserLines_->GetPossibleWavelengthMin(&value)) ? value : kDefaultMinimum;
  maximum = laserLines_ && SUCCEEDED(laserLines_->GetPossibleWavelengthMax(&value)) ? value : kDefaultMaximum;
}

int CLaserLineCommandGroup::IsVisible(LONG id) {
  // The selection command is shown as soon as one laser line has more than one wavelength to
  // switch to and reports the status "switchable". A failed read ends the search and hides it.
  if (id == kSelection) {
    LONG count = 0;
    if (!laserLines_ || FAILED(laserLines_->Count(&count))) return FALSE;
    for (LONG i = 0; i < count; ++i) {
      LONG switchable = 0;
      CComBSTR status;
      if (FAILED(laserLines_->SwitchableWavelengthsPerIndex(i, &switchable))) return FALSE;
      if (FAILED(laserLines_->ChannelStatusFromIndex(i, &status))) return FALSE;
      if (switchable > 1 && yrel::com::BstrToUtf8(status) == "switchable") return TRUE;
    }
    return FALSE;
  }
  const Line line = LineOf(id);
  if (line.kind == Kind::kOther || !UsableEntry(line)) return FALSE;
  // The first three kinds are visible whenever their line exists; the laser state is also hidden
  // on a Kaltor laser module, or when the module question cannot be answered.
  if (line.kind != Kind::kLaserOn) return TRUE;
  VARIANT_BOOL module = VARIANT_TRUE;
  return Info() && SUCCEEDED(Info()->IsKaltorLaserModule(&module)) && !module;
}

int CLaserLineCommandGroup::IsChecked(LONG id) {
  const Line line = LineOf(id);
  if (line.kind == Kind::kAcquire) {
    LineEntry* entry = UsableEntry(line);
    bool acquired = false;
    return entry && Acquired(*entry, acquired) && acquired;
  }
  if (line.kind != Kind::kLaserOn || !laserLines_) return FALSE;
  // The laser is looked up by the wavelength stored in the list, not through the channel.
  std::vector<LineEntry>& list = ListOf(line.bleach);
  if (line.k >= static_cast<int>(list.size())) return FALSE;
  VARIANT_BOOL on = VARIANT_FALSE;
  return SUCCEEDED(laserLines_->IsLaserOn(list[line.k].wavelength, &on)) && on;
}

double CLaserLineCommandGroup::GetMinimum(LONG id) {
  if (id != kRange) return 0;
  double minimum = 0, maximum = 0;
  WavelengthRange(minimum, maximum);
  return minimum;
}

double CLaserLineCommandGroup::GetMaximum(LONG id) {
  if (id != kRange) return 0;
  double minimum = 0, maximum = 0;
  WavelengthRange(minimum, maximum);
  return maximum;
}

double CLaserLineCommandGroup::GetDoubleValue(LONG id) {
  if (id == kRange || id == kBandWidth) {
    double minimum = 0, maximum = 0;
    WavelengthRange(minimum, maximum);
    // The range command reports the middle and the band width the full span: for 400 to 750 that
    // is 575 and 350.
    return id == kRange ? minimum + (maximum - minimum) / 2 : maximum - minimum;
  }
  const Line line = LineOf(id);
  LineEntry* entry = line.kind == Kind::kExcitation ? UsableEntry(line) : nullptr;
  double power = 0;
  // Zero also stands for an id of another kind, a line that does not exist and a failed read.
  return entry && SUCCEEDED(entry->channel->get_Power(&power)) ? power : 0;
}

BOOL CLaserLineCommandGroup::PutDouble(LONG id, double value) {
  const Line line = LineOf(id);
  LineEntry* entry = line.kind == Kind::kExcitation ? UsableEntry(line) : nullptr;
  return entry && SUCCEEDED(entry->channel->put_Power(value));
}

BOOL CLaserLineCommandGroup::GetStringValue(LONG id, CCommandText& text) {
  // Emptied first, so that a FALSE return leaves no old text behind.
  text.Empty();
  const Line line = LineOf(id);
  if (line.kind != Kind::kWavelength) return FALSE;
  std::vector<LineEntry>& list = ListOf(line.bleach);
  if (line.k >= static_cast<int>(list.size())) return FALSE;
  return text.Format("%d nm", static_cast<int>(list[line.k].wavelength)) != 0;
}

OLE_COLOR CLaserLineCommandGroup::GetColor(LONG id) {
  const Line line = LineOf(id);
  if (line.kind != Kind::kWavelength) return 0;
  std::vector<LineEntry>& list = ListOf(line.bleach);
  if (line.k >= static_cast<int>(list.size())) return 0;
  LONG color = 0;
  VARIANT result;
  VariantInit(&result);
  VARIANT wavelength;
  VariantInit(&wavelength);
  // The tools object is called late-bound by name, so the wavelength travels in a VARIANT tagged
  // VT_I4 to match its LONG type.
  wavelength.vt = VT_I4;
  wavelength.lVal = list[line.k].wavelength;
  if (FAILED(LateCall(Tools(), u"ColorFromWavelength", DISPATCH_METHOD, {wavelength}, &result))) return 0;
  // The colour must be taken out before VariantClear, which frees whatever the result holds.
  const bool read = ResultLong(result, color);
  VariantClear(&result);
  return read ? static_cast<OLE_COLOR>(color) : 0;
}

BOOL CLaserLineCommandGroup::Execute(LONG id) {
  VARIANT_BOOL shown = VARIANT_FALSE;
  // The shown flag is there for the call's out parameter; success is judged by the HRESULT alone.
  if (id == kLaserPower) return Kqv() && SUCCEEDED(Kqv()->ShowLaserDialog(VARIANT_TRUE, &shown));
  if (id == kSelection) return Kqv() && SUCCEEDED(Kqv()->ShowAOTFSelectDialog(VARIANT_TRUE, &shown));
  const Line line = LineOf(id);
  LineEntry* entry = line.kind == Kind::kAcquire ? UsableEntry(line) : nullptr;
  VARIANT_BOOL acquire = VARIANT_FALSE;
  if (!entry || FAILED(entry->channel->get_Acquire(&acquire))) return FALSE;
  // Reads the line's use and writes back the opposite. Nothing is fired here; listeners are told
  // when the host's events arrive.
  return SUCCEEDED(entry->channel->put_Acquire(acquire == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE));
}

// Counts the lines in use, not all entries. A failed read ends the count at that line, and
// GetListDoubleValue stops at the same point, so indexes below this size find a value as long as
// the channels answer alike.
LONG CLaserLineCommandGroup::GetListSize(LONG id) {
  if (id != kEditedList && id != kBleachList) return 0;
  LONG count = 0;
  for (const LineEntry& entry : ListOf(id == kBleachList)) {
    bool acquired = false;
    if (!Acquired(entry, acquired)) break;
    if (acquired) ++count;
  }
  return count;
}

double CLaserLineCommandGroup::GetListDoubleValue(LONG id, LONG index) {
  if (id != kEditedList && id != kBleachList) return 0;
  LONG n = 0;
  for (const LineEntry& entry : ListOf(id == kBleachList)) {
    bool acquired = false;
    if (!Acquired(entry, acquired)) break;
    // n advances on lines in use alone, so index counts those. With 488 in use, 561 not and 633 in
    // use, index 1 gives 633.
    if (acquired && n++ == index) return entry.wavelength;
  }
  return 0;
}

void CLaserLineCommandGroup::FireRange(LONG first, LONG last) {
  for (LONG id = first; id <= last; ++id) FireCommandChanged(id);
}

void CLaserLineCommandGroup::FireEdited() {
  // Ids 0 to 23 are four kinds of six lines. The list id 24 has a notification of its own, as its
  // size may have changed too.
  FireRange(0, 23);
  FireCommandListChanged(kEditedList);
}

void CLaserLineCommandGroup::FireBleach() {
  // The bleach block runs from 25 to 48, again 24 ids, with its list id 49 announced separately.
  FireRange(kBleachBase, 48);
  FireCommandListChanged(kBleachList);
}

// Announces values without rebuilding the lists; callers whose event may have changed the lines
// must rebuild first.
void CLaserLineCommandGroup::RefreshAll() {
  FireEdited();
  FireBleach();
  FireCommandChanged(kLaserPower);
}

// Shared value 1 is the multiplex order of the edited track. Without it the track is let go. The
// list is rebuilt on both paths, which clears out the channels of the track selected before.
void CLaserLineCommandGroup::ReselectEdited() {
  ULONG order = 0;
  if (GetStore() && GetStore()->GetSharedLong(1, order)) SelectEditedTrack(static_cast<LONG>(order));
  else ReleaseHeld(edited_);
  BuildEditedLineList();
}

void CLaserLineCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  if (eventNumber != kEventActiveRecording && eventNumber != kEventDataChanged && eventNumber != kEventTrackNameChanged)
    return;
  // Both tracks are selected anew and both lists rebuilt before anything is fired, since listeners
  // may read values back through the handlers. If the bleach side fails, nothing is announced.
  if (!SelectBleachTrack() || !BuildBleachLineList()) return;
  ReselectEdited();
  FireBleach();
  FireEdited();
}

void CLaserLineCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG,
                                                     const VARIANT&) {
  if (eventNumber == kPropertyLaser) {
    // A laser change does not alter which lines a track has, so the lists are kept.
    RefreshAll();
  } else if (eventNumber == kPropertyAom) {
    // Both results are stored before they are tested; joining the calls with && would skip the
    // bleach list whenever the edited one fails.
    const bool edited = BuildEditedLineList();
    const bool bleach = BuildBleachLineList();
    if (edited && bleach) RefreshAll();
  } else if (eventNumber == kPropertyKqv7Vba && objectName &&
             (strcasecmp(objectName, "AotfPower") == 0 || strcasecmp(objectName, "AotfAcquire") == 0)) {
    // These two objects change power or use, which are read from the channels when asked, so
    // firing is enough. The name was checked for null before the comparison, which ignores case.
    RefreshAll();
  }
}

void CLaserLineCommandGroup::OnSharedValueChanged(LONG index, const VARIANT&) {
  // The other shared values do not affect the edited track, and the bleach track does not depend
  // on this one, so the edited commands alone are fired.
  if (index != 1) return;
  ReselectEdited();
  FireEdited();
}

}  // namespace frontis
