// The time-series group's hand-over, name lists, timers, values and commands.
#include "uiroot/groups/timeseries/TimeSeriesCommandGroup.h"

#include <cstring>

#include "platform/com/Bstr.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/scan/TrackFacts.h"

namespace frontis {

namespace {

struct Unit {
  const char* name;
  double seconds;
};
// The index is the unit number held in unit_ and the position in the unit list (command 19), so
// the order must stay 0 min, 1 sec, 2 msec.
constexpr Unit kUnits[3] = {{"min", 60.0}, {"sec", 1.0}, {"msec", 0.001}};

// Hands back a reference that the caller owns and must release, or null when the object is null or
// lacks the interface.
template <class I>
I* QueryFrom(IUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// The VARIANT borrows the string and takes no copy. It must not be cleared, and the owner of the
// text has to outlive the call it is passed to.
VARIANT Text(BSTR text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;
  return v;
}

// Ignores case for A to Z only; other bytes, including those of multi-byte UTF-8 characters, must
// be equal.
bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The time series flag raised for a scope and put back on every way out.
class TimeSeriesRaised {
 public:
  // The old flag is read before it is overwritten. Only if both calls succeed does the destructor
  // write it back, so a failed read cannot put back a made-up value. The recording is not
  // reference-counted here and must outlive the scope.
  explicit TimeSeriesRaised(IDarvoRecording* recording) : recording_(recording) {
    ok_ = recording_ && SUCCEEDED(recording_->get_TimeSeries(&old_)) &&
          SUCCEEDED(recording_->put_TimeSeries(VARIANT_TRUE));
    raised_ = ok_;
  }
  ~TimeSeriesRaised() {
    if (raised_) recording_->put_TimeSeries(old_);
  }
  bool Ok() const { return ok_; }

 private:
  IDarvoRecording* recording_;
  VARIANT_BOOL old_ = VARIANT_FALSE;
  bool ok_ = false, raised_ = false;
};

}  // namespace

// timers_ holds smart pointers and lets go of them by clearing; the raw interface pointers
// obtained through QueryFrom have to be released by hand.
void CTimeSeriesCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  timers_.clear();
  ReleaseHeld(triggers_);
  ReleaseHeld(scan_);
  ReleaseHeld(recording_);
}

HRESULT CTimeSeriesCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                      IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                      IDispatch* options) {
  // A second hand-over must release the earlier objects first, because the assignments below
  // overwrite raw pointers and would leak their references.
  timers_.clear();
  ReleaseHeld(triggers_);
  ReleaseHeld(scan_);
  ReleaseHeld(recording_);
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  recording_ = QueryFrom<IDarvoRecording>(Recording(), IID_IDarvoRecording);
  scan_ = QueryFrom<IKetraScancontrol>(ScanControl(), IID_IKetraScancontrol);
  if (FAILED(hr)) return E_FAIL;
  IDispatch* object = nullptr;
  if (!Hardware() || FAILED(Hardware()->KetraTriggers(&object)) || !object) return E_FAIL;
  triggers_ = QueryFrom<IKetraTriggers>(object, IID_IKetraTriggers);
  // QueryFrom took a reference of its own, so the one that came with the dispatch pointer is
  // returned whether or not the interface was found.
  object->Release();
  if (!triggers_) return E_FAIL;
  FillTriggers(inputs_, true);
  FillTriggers(outputs_, false);
  // Has to come before SyncCurrentTimer, which writes the track's interval into an entry of this
  // list. The results of the fills are not part of the return value: a list that cannot be read
  // does not fail the hand-over.
  FillTimers();
  FillSaved(savedTimers_, true);
  FillSaved(savedMarkers_, false);
  SyncCurrentTimer();
  return hr;
}

// ---------------------------------------------------------------- lists and objects

bool CTimeSeriesCommandGroup::FillTriggers(Names& names, bool input) {
  names.clear();
  CComBSTR nothing;
  if (!Constants() || FAILED(Constants()->GetNothingString(&nothing))) return false;
  // The host's text for "nothing" takes index 0, so the host's trigger i stands at index i + 1 in
  // the list.
  names.push_back(yrel::com::BstrToUtf8(nothing));
  LONG count = 0;
  if (!triggers_ || FAILED(input ? triggers_->GetTriggerInCount(&count) : triggers_->GetTriggerOutCount(&count)))
    return false;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR name;
    if (FAILED(input ? triggers_->GetTriggerInName(i, &name) : triggers_->GetTriggerOutName(i, &name))) return false;
    names.push_back(yrel::com::BstrToUtf8(name));
  }
  return true;
}

// Reads the saved names through late-bound calls, for timers or markers. If a call fails, the
// names read so far stay in the list and the result is false.
bool CTimeSeriesCommandGroup::FillSaved(Names& names, bool timers) {
  names.clear();
  CComVariant count;
  LONG n = 0;
  if (FAILED(LateCall(Tools(), timers ? u"GetSavedTimerSettingNumber" : u"GetSavedMarkerSettingNumber",
                      DISPATCH_METHOD, {}, &count)) ||
      !ResultLong(count, n))
    return false;
  for (LONG i = 0; i < n; ++i) {
    CComVariant name;
    if (FAILED(LateCall(Tools(), timers ? u"GetSavedTimerSettingName" : u"GetSavedMarkerSettingName",
                        DISPATCH_METHOD, {Long(i)}, &name)) ||
        name.vt != VT_BSTR)
      return false;
    names.push_back(yrel::com::BstrToUtf8(name.bstrVal));
  }
  // A host without saved settings yields one empty name, so index 0 is valid after each successful
  // fill.
  if (names.empty()) names.emplace_back();
  return true;
}

bool CTimeSeriesCommandGroup::FillTimers() {
  timers_.clear();
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TimersCount(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    CComPtr<IDarvoTimers> timer;
    if (FAILED(Rec()->TimersObjectByIndex(i, &found, &timer))) return false;
    double interval = 0;
    // The interval is not kept here; reading it checks that the timer answers, and one that does
    // not fails the whole fill.
    if (found && timer && FAILED(timer->get_TimeInterval(&interval))) return false;
    // A timer that was not found leaves a null entry instead of being skipped. Positions therefore
    // stay equal to the host's own indexes, which SelectTimer passes on to TimeIntervalActivated.
    timers_.push_back(found ? timer : CComPtr<IDarvoTimers>());
  }
  return true;
}

// Returns a borrowed pointer, good until timers_ is refilled or cleared. It is null for an index
// out of range and for an empty entry, so each user has to test it.
IDarvoTimers* CTimeSeriesCommandGroup::CurrentTimer() {
  if (currentTimer_ < 0 || currentTimer_ >= static_cast<LONG>(timers_.size())) return nullptr;
  return timers_[static_cast<size_t>(currentTimer_)];
}

// The caller owns the returned reference; the users here take it over with Attach, which adds no
// second one. On failure a pointer that was handed out anyway is released first.
IDarvoTrack* CTimeSeriesCommandGroup::Track0() {
  if (!Rec()) return nullptr;
  SHORT found = 0;
  IDarvoTrack* track = nullptr;
  if (FAILED(Rec()->TrackObjectByMultiplexOrder(0, &found, &track)) || !found) {
    ReleaseHeld(track);
    return nullptr;
  }
  return track;
}

// n counts from 1 while the host's index counts from 0. As with Track0, the caller owns the result
// and null means that there is no such marker.
IDarvoMarkers* CTimeSeriesCommandGroup::Marker(LONG n) {
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->MarkersCount(&count)) || count < n - 1) return nullptr;
  SHORT found = 0;
  IDarvoMarkers* marker = nullptr;
  if (FAILED(Rec()->MarkersObjectByIndex(n - 1, &found, &marker)) || !found) {
    ReleaseHeld(marker);
    return nullptr;
  }
  return marker;
}

// Picks the unit in which the number stays readable. Above kMaxIntervalUnits seconds it is
// minutes, up to kMaxIntervalUnits milliseconds it is milliseconds, and seconds in between; both
// limits themselves belong to the smaller unit.
LONG CTimeSeriesCommandGroup::UnitFor(double seconds) {
  if (seconds > kMaxIntervalUnits * kUnits[1].seconds) return 0;
  if (seconds <= kMaxIntervalUnits * kUnits[2].seconds) return 2;
  return 1;
}

// The track's interval wins: it is copied into the current timer, not the other way round. The
// unit is chosen anew even when there is no current timer.
void CTimeSeriesCommandGroup::SyncCurrentTimer() {
  CComPtr<IDarvoTrack> track;
  track.Attach(Track0());
  double interval = 0;
  if (!track || FAILED(track->get_TimeBetweenStacks(&interval))) return;
  unit_ = UnitFor(interval);
  if (IDarvoTimers* timer = CurrentTimer()) {
    timer->put_TimeInterval(interval);
    Announce({20, 19, 18});
    FireCommandListChanged(17);
  }
}

bool CTimeSeriesCommandGroup::PointMode() {
  // The recording holds its scan mode as text, so it is compared with the name that the host's
  // tools give for mode 0.
  std::u16string point;
  ModeName(Tools(), u"MakeScanModeName", 0, point);
  CComBSTR mode;
  return Rec() && SUCCEEDED(Rec()->get_ScanMode(&mode)) && WideText(mode) == point;
}

bool CTimeSeriesCommandGroup::LineMode() {
  std::u16string line;
  ModeName(Tools(), u"MakeScanModeName", 1, line);
  CComBSTR mode;
  return Rec() && SUCCEEDED(Rec()->get_ScanMode(&mode)) && WideText(mode) == line;
}

// Milliseconds and microseconds print with three digits: 2 s 50 ms is "2.050 sec".
bool CTimeSeriesCommandGroup::TimeText(SHORT hours, SHORT minutes, SHORT seconds, SHORT milliseconds,
                                       SHORT microseconds, CCommandText& text) {
  // The first part that is not zero picks the format, and what lies below the second part is
  // dropped: 1 h 5 min 30 s reads "1 h 5 min".
  if (hours > 0) return text.Format("%d h %d min", hours, minutes);
  if (minutes > 0) return text.Format("%d min %d sec", minutes, seconds);
  if (seconds > 0) return text.Format("%d.%03d sec", seconds, milliseconds);
  return text.Format("%d.%03d msec", milliseconds, microseconds);
}

bool CTimeSeriesCommandGroup::IntervalText(double seconds, CCommandText& text) {
  SHORT parts[5] = {};
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = seconds;
  CComVariant ignored;
  // The host splits the seconds into five parts and writes them straight into the array through
  // the by-reference arguments, in the order TimeText takes them.
  if (FAILED(LateCall(Tools(), u"ConvertSeconds", DISPATCH_METHOD,
                      {value, ByRef(VT_I2, &parts[0]), ByRef(VT_I2, &parts[1]), ByRef(VT_I2, &parts[2]),
                       ByRef(VT_I2, &parts[3]), ByRef(VT_I2, &parts[4])},
                      &ignored)))
    return false;
  return TimeText(parts[0], parts[1], parts[2], parts[3], parts[4], text);
}

// ---------------------------------------------------------------- triggers

bool CTimeSeriesCommandGroup::IsTriggerRecord(LONG id) const {
  // Ids 6 to 9 belong to the start and stop of the scan, 21 and 22 to the current timer, and 27 to
  // 40 to the markers.
  return id == 6 || id == 7 || id == 8 || id == 9 || id == 21 || id == 22 || (id >= 27 && id <= 40);
}

// Even where the ids look regular the direction is not: 6 and 8 are inputs, 7 and 9 outputs. Null
// means that the id is no trigger command, which the list callbacks use as their test.
const CTimeSeriesCommandGroup::Names* CTimeSeriesCommandGroup::TriggerList(LONG id) const {
  if (id == 6 || id == 8 || id == 21 || (id >= 27 && id <= 33)) return &inputs_;
  if (id == 7 || id == 9 || id == 22 || (id >= 34 && id <= 40)) return &outputs_;
  return nullptr;
}

bool CTimeSeriesCommandGroup::TriggerName(LONG id, std::string& name) {
  CComBSTR text;
  HRESULT hr = E_FAIL;
  if (!Rec()) return false;
  switch (id) {
    case 6: hr = Rec()->get_StartScanTriggerIn(&text); break;
    case 7: hr = Rec()->get_StartScanTriggerOut(&text); break;
    case 8: hr = Rec()->get_StopScanTriggerIn(&text); break;
    case 9: hr = Rec()->get_StopScanTriggerOut(&text); break;
    case 21: case 22: {
      IDarvoTimers* timer = CurrentTimer();
      if (!timer) return false;
      hr = id == 21 ? timer->get_TriggerIn(&text) : timer->get_TriggerOut(&text);
      break;
    }
    default: {
      CComPtr<IDarvoMarkers> marker;
      // Ids 27 to 33 are the inputs of markers 1 to 7, and 34 to 40 the outputs of the same
      // markers: 30 and 37 both lead to marker 4. The default branch relies on callers passing
      // trigger ids only.
      marker.Attach(Marker(id <= 33 ? id - 26 : id - 33));
      if (!marker) return false;
      hr = id <= 33 ? marker->get_TriggerIn(&text) : marker->get_TriggerOut(&text);
    }
  }
  if (FAILED(hr)) return false;
  name = yrel::com::BstrToUtf8(text);
  return true;
}

// The counterpart of TriggerName with the same mapping of ids; a change to one has to be made in
// the other. The name goes out as it stands in the list, including the host's text for "nothing".
bool CTimeSeriesCommandGroup::WriteTrigger(LONG id, const std::string& name) {
  CComBSTR text(name);
  if (!Rec()) return false;
  switch (id) {
    case 6: return SUCCEEDED(Rec()->put_StartScanTriggerIn(text));
    case 7: return SUCCEEDED(Rec()->put_StartScanTriggerOut(text));
    case 8: return SUCCEEDED(Rec()->put_StopScanTriggerIn(text));
    case 9: return SUCCEEDED(Rec()->put_StopScanTriggerOut(text));
    case 21: case 22: {
      IDarvoTimers* timer = CurrentTimer();
      return timer && SUCCEEDED(id == 21 ? timer->put_TriggerIn(text) : timer->put_TriggerOut(text));
    }
    default: {
      CComPtr<IDarvoMarkers> marker;
      marker.Attach(Marker(id <= 33 ? id - 26 : id - 33));
      return marker && SUCCEEDED(id <= 33 ? marker->put_TriggerIn(text) : marker->put_TriggerOut(text));
    }
  }
}

// ---------------------------------------------------------------- cycles

bool CTimeSeriesCommandGroup::Cycles(LONG& n) {
  n = 0;
  TimeSeriesRaised raised(Rec());
  // The count is read while the flag is up; the guard lowers it after the result has been worked
  // out.
  return raised.Ok() && SUCCEEDED(Rec()->get_StacksPerRecord(&n));
}

bool CTimeSeriesCommandGroup::SetCycles(LONG n) {
  if (!Rec()) return false;
  // Only a count of 1 is written with the time series flag raised for the moment; any other count
  // is written with the flag as it is.
  if (n != 1) return SUCCEEDED(Rec()->put_StacksPerRecord(n));
  TimeSeriesRaised raised(Rec());
  return raised.Ok() && SUCCEEDED(Rec()->put_StacksPerRecord(1));
}

// The limit depends on the scan mode: 50000 for mode 0 (point), 100000 for mode 1 (line) and 10000
// for the rest. If the mode or one of the names cannot be read, the maximum is 0.
double CTimeSeriesCommandGroup::CyclesMaximum() {
  CComBSTR mode;
  std::u16string point, line;
  if (!Rec() || FAILED(Rec()->get_ScanMode(&mode)) || !ModeName(Tools(), u"MakeScanModeName", 0, point) ||
      !ModeName(Tools(), u"MakeScanModeName", 1, line))
    return 0.0;
  if (WideText(mode) == point) return 50000.0;
  if (WideText(mode) == line) return 100000.0;
  return 10000.0;
}

// Outside point mode, or when the pixel count cannot be read, the factor is 1. IsVisibleSeries
// hides command 59 at exactly that value.
LONG CTimeSeriesCommandGroup::CycleFactor() {
  if (!PointMode()) return 1;
  LONG pixels = 0;
  return scan_ && SUCCEEDED(scan_->GetPixelsXForPointScan(&pixels)) ? pixels : 1;
}

// ---------------------------------------------------------------- timers and units

bool CTimeSeriesCommandGroup::SelectTimer(LONG index) {
  if (index < 0 || index >= static_cast<LONG>(timers_.size()) || !timers_[static_cast<size_t>(index)]) return false;
  double interval = 0;
  CComPtr<IDarvoTrack> track;
  track.Attach(Track0());
  // The order of the tests matters: a track implies that Rec() is not null, so the last call may
  // use it unchecked. The members below change only after the track and the host have accepted the
  // interval, so a refused timer leaves the selection as it was.
  if (FAILED(timers_[static_cast<size_t>(index)]->get_TimeInterval(&interval)) || !track ||
      FAILED(track->put_TimeBetweenStacks(interval)) || FAILED(Rec()->TimeIntervalActivated(index)))
    return false;
  currentTimer_ = index;
  unit_ = UnitFor(interval);
  Announce({19, 18, 20, 21, 22});
  return true;
}

bool CTimeSeriesCommandGroup::ChangeUnit(LONG unit) {
  IDarvoTimers* timer = CurrentTimer();
  if (!timer || unit < 0 || unit > 2) return false;
  double interval = 0;
  if (FAILED(timer->get_TimeInterval(&interval))) return false;
  // Keeps the number shown and changes the time behind it: 5 sec switched to min becomes 5 * 60 /
  // 1 = 300 s, which is shown as 5 min.
  const double rescaled = interval * kUnits[unit].seconds / kUnits[unit_].seconds;
  CComPtr<IDarvoTrack> track;
  track.Attach(Track0());
  if (FAILED(timer->put_TimeInterval(rescaled)) || !track || FAILED(track->put_TimeBetweenStacks(rescaled)))
    return false;
  // Must come after the calculation, which needs the old unit, and after both writes, so that a
  // refused change keeps the old unit.
  unit_ = unit;
  FireCommandListChanged(17);
  Announce({20});
  return true;
}

// ---------------------------------------------------------------- saved settings

bool CTimeSeriesCommandGroup::SettingName(bool timers, std::string& name) {
  const LONG selected = timers ? selectedTimer_ : selectedMarker_;
  const Names& names = timers ? savedTimers_ : savedMarkers_;
  // -1 stands for a name the user typed, which SetStringSeries stores apart from the list. Any
  // other index is checked here, as SelectListSeries stores it unchecked.
  if (selected == -1) {
    name = timers ? typedTimer_ : typedMarker_;
    return true;
  }
  if (selected < 0 || selected >= static_cast<LONG>(names.size())) return false;
  name = names[static_cast<size_t>(selected)];
  return true;
}

bool CTimeSeriesCommandGroup::SettingAction(LONG id) {
  // Ids 14 to 16 act on timer settings and 24 to 26 on marker settings, in the order save, load,
  // delete. The references below let both kinds share the code.
  const bool timers = id >= 14 && id <= 16;
  std::string name;
  if (!SettingName(timers, name) || !Rec()) return false;
  CComBSTR text(name);
  VARIANT_BOOL done = VARIANT_FALSE;
  Names& names = timers ? savedTimers_ : savedMarkers_;
  LONG& selected = timers ? selectedTimer_ : selectedMarker_;
  const LONG list = timers ? 13 : 23;
  // Finds the saved name in the list that was just read again, so a typed name turns into an
  // ordinary selection. If the host stored it under a different spelling, the selection stays as
  // it was.
  auto reselect = [&] {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) {
        selected = static_cast<LONG>(i);
        break;
      }
  };
  switch (id) {
    case 14: case 24: {
      const HRESULT hr = timers ? Rec()->SaveTimerSetting(text, &done) : Rec()->SaveMarkerSetting(text, &done);
      if (FAILED(hr) || (timers && !done)) return false;
      if (!FillSaved(names, timers)) return false;
      reselect();
      FireCommandListChanged(list);
      Announce({list});
      return true;
    }
    case 15: {
      if (FAILED(Rec()->LoadTimerSetting(text, &done))) return false;
      // Loading continues with the first timer, whose interval thereby reaches the track. The
      // command still succeeds if that selection or the refresh of the list fails, since the
      // setting itself has been loaded.
      SelectTimer(0);
      if (FillSaved(names, true)) {
        FireCommandListChanged(13);
        Announce({13});
        FireCommandListChanged(17);
        Announce({17});
        FireCommandListChanged(21);
        Announce({21});
        FireCommandListChanged(22);
        Announce({22});
      }
      return true;
    }
    case 25: {
      if (FAILED(Rec()->LoadMarkerSetting(text, &done)) || !done) return false;
      if (!FillSaved(names, false)) return false;
      FireCommandListChanged(23);
      Announce({23});
      // Covers the markers' triggers (27 to 40) and their descriptions (41 to 47), all of which a
      // loaded setting can change.
      AnnounceRange(27, 47);
      return true;
    }
    case 16: case 26: {
      CComVariant answer;
      bool deleted = false;
      if (FAILED(LateCall(Tools(), timers ? u"DeleteTimerSetting" : u"DeleteMarkerSetting", DISPATCH_METHOD,
                          {Text(text)}, &answer)))
        return false;
      if (timers && (!ResultBool(answer, deleted) || !deleted)) return false;
      // The deleted entry's index may now lie past the end or name another setting, so the
      // selection returns to the first entry.
      selected = 0;
      FillSaved(names, timers);
      FireCommandListChanged(list);
      Announce({list});
      if (timers)
        Announce({14, 15, 16});
      else
        Announce({24, 25, 26});
      return true;
    }
    default: return false;
  }
}

// Asks the host for the state at each call and keeps none of its own. Resuming hands over the
// current timer's interval, so it fails when no timer is selected, whereas pausing does not need
// one.
bool CTimeSeriesCommandGroup::PauseOrResume() {
  VARIANT_BOOL paused = VARIANT_FALSE;
  if (!Kqv() || FAILED(Kqv()->GetIsTimeSeriesPause(&paused))) return false;
  if (!paused) return SUCCEEDED(Kqv()->PauseTimeSeries());
  IDarvoTimers* timer = CurrentTimer();
  double interval = 0;
  return timer && SUCCEEDED(timer->get_TimeInterval(&interval)) && SUCCEEDED(Kqv()->ResumeTimeSeries(interval));
}

// ---------------------------------------------------------------- callbacks

int CTimeSeriesCommandGroup::IsVisibleSeries(LONG id) {
  LONG event = -1;
  switch (id) {
    // The trigger and the time of day share a place: start event 3 shows the trigger (6) and 4 the
    // time (10). For the stop, event 1 shows 8 and event 2 shows 11.
    case 6: case 10: return Rec() && SUCCEEDED(Rec()->get_StartScanEvent(&event)) && event == (id == 6 ? 3 : 4);
    case 8: case 11: return Rec() && SUCCEEDED(Rec()->get_StopScanEvent(&event)) && event == (id == 8 ? 1 : 2);
    case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: {
      CComBSTR mode;
      return Rec() && SUCCEEDED(Rec()->get_ScanMode(&mode)) && !PointMode();
    }
    case 57: case 58: {
      CComVariant option;
      bool interval = false;
      if (PointMode() || FAILED(LateCall(Options(), u"TimeIntervalInsteadOfCycleDelay", DISPATCH_PROPERTYGET, {},
                                         &option)) ||
          !ResultBool(option, interval))
        return FALSE;
      // Exactly one of 57 and 58 is visible, depending on the host's option; both are hidden in
      // point mode or when the option cannot be read.
      return interval == (id == 57);
    }
    case 59: return CycleFactor() != 1;
    default: return TRUE;
  }
}

int CTimeSeriesCommandGroup::IsEnabledSeries(LONG id) {
  switch (id) {
    case 12: {
      VARIANT_BOOL scanning = VARIANT_TRUE;
      return scan_ && SUCCEEDED(scan_->IsScanning(&scanning)) && !scanning;
    }
    // A successful FillSaved leaves at least an empty name, so these commands are disabled only
    // after the list could not be read.
    case 14: case 15: case 16: return !savedTimers_.empty();
    case 24: case 25: case 26: return !savedMarkers_.empty();
    default: return TRUE;
  }
}

int CTimeSeriesCommandGroup::IsCheckedSeries(LONG id) {
  LONG event = -1;
  switch (id) {
    case 0: case 1: case 2: {
      // The three start commands stand for host events 0, 3 and 4, so a table is needed;
      // ExecuteSeries holds the same one. The stop commands 3 to 5 map to events 0 to 2 by
      // subtraction.
      static constexpr LONG kStart[] = {0, 3, 4};
      return Rec() && SUCCEEDED(Rec()->get_StartScanEvent(&event)) && event == kStart[id];
    }
    case 3: case 4: case 5: return Rec() && SUCCEEDED(Rec()->get_StopScanEvent(&event)) && event == id - 3;
    case 56: {
      VARIANT_BOOL paused = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->GetIsTimeSeriesPause(&paused)) && paused;
    }
    default: return FALSE;
  }
}

double CTimeSeriesCommandGroup::GetMaximumSeries(LONG id) { return id == 12 ? CyclesMaximum() : 0; }

double CTimeSeriesCommandGroup::GetDoubleSeries(LONG id) {
  DATE time = 0;
  switch (id) {
    case 10: return Rec() && SUCCEEDED(Rec()->get_StartScanTime(&time)) ? time : 0;
    case 11: return Rec() && SUCCEEDED(Rec()->get_StopScanTime(&time)) ? time : 0;
    case 18: {
      IDarvoTimers* timer = CurrentTimer();
      double interval = 0;
      // Converted from seconds to the unit shown: 90 s reads 1.5 in min and 90000 in msec.
      return timer && SUCCEEDED(timer->get_TimeInterval(&interval)) ? interval / kUnits[unit_].seconds : 0;
    }
    default: return 0;
  }
}

BOOL CTimeSeriesCommandGroup::SetDoubleSeries(LONG id, double value) {
  switch (id) {
    case 10: return Rec() && SUCCEEDED(Rec()->put_StartScanTime(value));
    case 11: return Rec() && SUCCEEDED(Rec()->put_StopScanTime(value));
    case 18: {
      IDarvoTimers* timer = CurrentTimer();
      // The inverse of GetDoubleSeries. The unit stays as the user chose it, even if UnitFor would
      // pick another for the new value.
      const double seconds = value * kUnits[unit_].seconds;
      if (!timer || FAILED(timer->put_TimeInterval(seconds))) return FALSE;
      CComPtr<IDarvoTrack> track;
      track.Attach(Track0());
      if (!track || FAILED(track->put_TimeBetweenStacks(seconds))) return FALSE;
      Announce({20});
      FireCommandListChanged(17);
      return TRUE;
    }
    default: return FALSE;
  }
}

LONG CTimeSeriesCommandGroup::GetLongSeries(LONG id) {
  if (IsTriggerRecord(id)) {
    std::string name;
    const Names* names = TriggerList(id);
    if (!names || !TriggerName(id, name)) return 0;
    // Yields the position in the trigger list. A name that the list lacks or that cannot be read
    // gives 0, which is the entry for "nothing".
    for (size_t i = 0; i < names->size(); ++i)
      if (SameNoCase((*names)[i], name)) return static_cast<LONG>(i);
    return 0;
  }
  switch (id) {
    case 12: {
      LONG n = 0;
      return Cycles(n) ? n : 0;
    }
    case 59: return CycleFactor();
    case 13: return selectedTimer_;
    case 23: return selectedMarker_;
    case 17: return currentTimer_;
    case 19: return unit_;
    default: return 0;
  }
}

BOOL CTimeSeriesCommandGroup::SetLongSeries(LONG id, LONG value) { return id == 12 && SetCycles(value); }

BOOL CTimeSeriesCommandGroup::GetStringSeries(LONG id, CCommandText& text) {
  if (IsTriggerRecord(id)) {
    const Names* names = TriggerList(id);
    const LONG index = GetLongSeries(id);
    // GetLongSeries does not return a negative index for a trigger, so the upper bound is enough.
    // It also catches an empty list, where the index is 0.
    if (!names || index >= static_cast<LONG>(names->size())) return FALSE;
    return text.Assign((*names)[static_cast<size_t>(index)].c_str()) != 0;
  }
  switch (id) {
    case 13: case 23: {
      const bool timers = id == 13;
      std::string name;
      if (!SettingName(timers, name)) return FALSE;
      return text.Assign(name.c_str()) != 0;
    }
    case 20: {
      IDarvoTimers* timer = CurrentTimer();
      double interval = 0;
      return timer && SUCCEEDED(timer->get_TimeInterval(&interval)) && IntervalText(interval, text);
    }
    case 55: {
      static constexpr const char* kStates[] = {"", "Scanning", "Bleaching", "Waiting for Trigger",
                                                "Waiting for Start Time", "Pause"};
      if (scanState_ >= 0 && scanState_ <= 5) return text.Assign(kStates[scanState_]) != 0;
      // Less than one second left is shown as 0.0, so the display goes from 1.0 straight to 0.0.
      if (scanState_ == 6) return text.Format("Wait Interval: %.1f sec", remainingWait_ >= 1.0 ? remainingWait_ : 0.0);
      return TRUE;  // no text for a state the host does not name
    }
    case 56: {
      VARIANT_BOOL paused = VARIANT_FALSE;
      if (!Kqv() || FAILED(Kqv()->GetIsTimeSeriesPause(&paused))) return FALSE;
      return text.Assign(paused ? "Resume" : "Pause") != 0;
    }
    default: {
      if (id < 41 || id > 47) return FALSE;
      CComPtr<IDarvoMarkers> marker;
      // Ids 41 to 47 are the descriptions of markers 1 to 7; SetStringSeries uses the same offset.
      marker.Attach(Marker(id - 40));
      CComBSTR description;
      if (!marker || FAILED(marker->get_Description(&description))) return FALSE;
      return text.Assign(yrel::com::BstrToUtf8(description).c_str()) != 0;
    }
  }
}

BOOL CTimeSeriesCommandGroup::SetStringSeries(LONG id, const char* text) {
  // Null is taken as an empty text, which for a saved name or a description is an ordinary value.
  const std::string value = text ? text : "";
  if (id == 13 || id == 23) {
    (id == 13 ? typedTimer_ : typedMarker_) = value;
    (id == 13 ? selectedTimer_ : selectedMarker_) = -1;
    return TRUE;
  }
  if (id < 41 || id > 47) return FALSE;
  CComPtr<IDarvoMarkers> marker;
  marker.Attach(Marker(id - 40));
  // The first 30 characters (not bytes) of the description.
  const std::u16string wide = WideText(CComBSTR(value));
  // The cut is made after the conversion to UTF-16, so it cannot split a multi-byte UTF-8
  // sequence.
  CComBSTR cut(static_cast<int>(std::min<size_t>(wide.size(), 30)), wide.c_str());
  return marker && SUCCEEDED(marker->put_Description(cut));
}

OLE_COLOR CTimeSeriesCommandGroup::GetColorSeries(LONG id) {
  if (id == 20) return kButtonFace;
  static constexpr OLE_COLOR kColours[] = {0xC0C0C0, 0xFFFFFF, 0x00FF00, 0xFFC080, 0xFFFF80, 0xFF8080, 0x404040};
  // Indexed by scan state 0 to 6, the same numbers as the texts of command 55; a state outside
  // that range gets the grey of state 0.
  return scanState_ >= 0 && scanState_ <= 6 ? kColours[scanState_] : 0xC0C0C0;
}

LONG CTimeSeriesCommandGroup::GetListSizeSeries(LONG id) {
  if (const Names* names = TriggerList(id)) return static_cast<LONG>(names->size());
  switch (id) {
    case 13: return static_cast<LONG>(savedTimers_.size());
    case 23: return static_cast<LONG>(savedMarkers_.size());
    case 17: return static_cast<LONG>(timers_.size());
    case 19: return 3;
    default: return 0;
  }
}

BOOL CTimeSeriesCommandGroup::GetListStringSeries(LONG id, LONG index, CCommandText& text) {
  const Names* names = TriggerList(id);
  // TriggerList returns null for 13 and 23, so these two lines replace nothing and one range check
  // serves all the name lists.
  if (id == 13) names = &savedTimers_;
  if (id == 23) names = &savedMarkers_;
  if (names) {
    if (index < 0 || index >= static_cast<LONG>(names->size())) return FALSE;
    return text.Assign((*names)[static_cast<size_t>(index)].c_str()) != 0;
  }
  if (id == 19) return index >= 0 && index < 3 && text.Assign(kUnits[index].name);
  if (id == 17) {
    // Empty entries keep their place in the list but have no text.
    if (index < 0 || index >= static_cast<LONG>(timers_.size()) || !timers_[static_cast<size_t>(index)]) return FALSE;
    double interval = 0;
    return SUCCEEDED(timers_[static_cast<size_t>(index)]->get_TimeInterval(&interval)) && IntervalText(interval, text);
  }
  return FALSE;
}

BOOL CTimeSeriesCommandGroup::SelectListSeries(LONG id, LONG index) {
  if (const Names* names = TriggerList(id)) {
    if (index < 0 || index >= static_cast<LONG>(names->size())) return FALSE;
    return WriteTrigger(id, (*names)[static_cast<size_t>(index)]);
  }
  switch (id) {
    // An index of -1 is let through and selects the typed name; SettingName rejects other values
    // that are out of range.
    case 13: selectedTimer_ = index; return TRUE;
    case 23: selectedMarker_ = index; return TRUE;
    case 17: return SelectTimer(index);
    case 19: return ChangeUnit(index);
    default: return FALSE;
  }
}

BOOL CTimeSeriesCommandGroup::ExecuteSeries(LONG id) {
  switch (id) {
    case 0: case 1: case 2: {
      static constexpr LONG kStart[] = {0, 3, 4};
      if (!Rec() || FAILED(Rec()->put_StartScanEvent(kStart[id]))) return FALSE;
      // Commands 6 and 10 are announced along with the three choices because their visibility
      // depends on the start event.
      Announce({0, 1, 2, 6, 10});
      return TRUE;
    }
    case 3: case 4: case 5:
      if (!Rec() || FAILED(Rec()->put_StopScanEvent(id - 3))) return FALSE;
      Announce({3, 4, 5, 8, 11});
      return TRUE;
    case 14: case 15: case 16: case 24: case 25: case 26: return SettingAction(id);
    // Nothing to carry out, yet the command counts as handled.
    case 57: case 58: return TRUE;
    case 56: return PauseOrResume();
    default: {
      if (id < 48 || id > 54 || !Kqv()) return FALSE;
      VARIANT_BOOL set = VARIANT_FALSE;
      // Ids 48 to 54 become 0 to 6 here, since SetMarker is called with an index from 0, unlike
      // Marker(), which counts from 1.
      return SUCCEEDED(Kqv()->SetMarker(id - 48, &set)) && set;
    }
  }
}

void CTimeSeriesCommandGroup::Announce(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

void CTimeSeriesCommandGroup::AnnounceRange(LONG first, LONG last) {
  // Both ends are included.
  for (LONG id = first; id <= last; ++id) FireCommandChanged(id);
}

}  // namespace frontis
