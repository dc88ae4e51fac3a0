// The scan group's hand-over, its reach into the host (tool functions,
// modes, tracks) and its announcements.
#include "uiroot/groups/scan/ScanCommandGroup.h"

#include <cstdarg>
#include <cstdio>

#include "platform/base/Module.h"
#include "platform/base/Clock.h"
#include "platform/base/Resources.h"
#include "platform/win/WinUser.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"

namespace frontis {

namespace {

// Connects the scan commands to the host: it takes over the host's objects, translates between
// mode texts and enumerators, finds tracks, waits for a scan to end and announces changed
// commands. SetAutomationObjects has to run first, because the other methods work through the
// recording, scan control and tool object it obtains. The objects kept here are raw counted
// pointers, given back by ReleaseScanObjects. The recording holds its modes as text, so reading
// one means comparing it with names the host makes. Queries answer false, null or -1 when a host
// call fails.
template <class I>
I* QueryFrom(IUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

// A VT_I4 holds its number in place, so arguments made here need no VariantClear.
VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

}  // namespace

void CScanCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  ReleaseScanObjects();
}

// The snapshot goes first because it was built on recording_ and scan_. The five pointers after it
// are raw and would leak if a new hand-over overwrote them or the group died without this call.
void CScanCommandGroup::ReleaseScanObjects() {
  settings_.reset();
  ReleaseHeld(currentTrack_);
  ReleaseHeld(focus_);
  ReleaseHeld(revolver_);
  ReleaseHeld(scan_);
  ReleaseHeld(recording_);
}

HRESULT CScanCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools,
                                                IKqvInfo* info, IKqvConstants* constants, IDispatch* options) {
  ReleaseScanObjects();
  // The base stores the links first; Recording(), ScanControl() and Hardware() below read what it
  // stored.
  HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  recording_ = QueryFrom<IDarvoRecording>(Recording(), IID_IDarvoRecording);
  scan_ = QueryFrom<IKetraScancontrol>(ScanControl(), IID_IKetraScancontrol);
  bool ok = SUCCEEDED(hr);
  // Every step runs, so that the group serves what it can; any failure is reported.
  if (Hardware()) {
    IDispatch* object = nullptr;
    // QueryFrom takes a reference of its own, so the host's object is released straight after it,
    // and the same variable then serves the focus.
    if (SUCCEEDED(Hardware()->KetraObjectiveRevolver(&object)) && object)
      revolver_ = QueryFrom<IKetraObjectiveRevolver>(object, IID_IKetraObjectiveRevolver);
    ReleaseHeld(object);
    VARIANT_BOOL selected = VARIANT_FALSE;
    // A revolver that is present but not selected makes the hand-over report E_FAIL, yet the
    // pointer stays held.
    if (!revolver_ || FAILED(revolver_->IsSelected(&selected)) || !selected) ok = false;
    if (SUCCEEDED(Hardware()->KetraFocus(&object)) && object) focus_ = QueryFrom<IKetraFocus>(object, IID_IKetraFocus);
    ReleaseHeld(object);
    if (!focus_) ok = false;
  } else {
    ok = false;
  }
  // The result is not counted: a recording without a current track does not fail the hand-over.
  FetchCurrentTrack();
  // The build call stands left of && so that it runs even when ok is already false; the other way
  // round, the first failure would skip the remaining lists.
  ok = BuildAverageModes() && ok;
  ok = BuildAverageMethods() && ok;
  ok = BuildAverageNumbers() && ok;
  ok = BuildLineSteps() && ok;
  ok = BuildCameraFormats() && ok;
  settings_ = std::make_unique<CScanSettingsSnapshot>(recording_, scan_);
  return ok ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------- tool functions

bool CScanCommandGroup::ModeText(const char16_t* member, LONG value, std::u16string& text) {
  return ModeName(Tools(), member, value, text);
}

// The wait of the host's tool functions; while the host hands out no tool
// object, the same stop and wait through the scan control itself.
bool CScanCommandGroup::WaitForScanEnd(bool stop, LONG seconds) {
  if (!Tools()) return WaitThroughScanControl(stop, seconds);
  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = stop ? VARIANT_TRUE : VARIANT_FALSE;
  CComVariant result;
  bool ended = false;
  // True needs three things: the call succeeded, its result reads as a boolean, and that boolean
  // is true. A failed call therefore looks like a scan that did not end in time.
  return SUCCEEDED(LateCall(Tools(), u"WaitForScanEnd", DISPATCH_METHOD, {flag, Long(seconds)}, &result)) &&
         ResultBool(result, ended) && ended;
}

// Stops the scan (then 50 ms), and polls every 10 ms until none is active, at
// most `seconds` (8 at least); the loop's messages go on meanwhile, so that
// the data server's scan job can end.
bool CScanCommandGroup::WaitThroughScanControl(bool stop, LONG seconds) {
  if (!Scan()) return false;
  if (stop) {
    if (FAILED(Scan()->StopScan())) return false;
    PumpFor(kStopSettleMs);
  }
  // A request for 3 seconds becomes 8000 ms here, one for 20 seconds 20000 ms.
  const DWORD limit = static_cast<DWORD>(seconds < kStopWaitSeconds ? kStopWaitSeconds : seconds) * 1000;
  const DWORD start = GetTickCount();
  for (;;) {
    bool scanning = true;
    // An unreadable state ends the wait with false instead of being taken for a finished scan.
    if (!IsScanningNow(scanning)) return false;
    if (!scanning) return true;
    // The unsigned difference stays right when the tick count wraps to zero between the two
    // readings.
    if (GetTickCount() - start >= limit) return false;
    PumpFor(kScanPollMs);
  }
}

// Empties the message queue, sleeps 1 ms and repeats until the time is up; even ms = 0 makes one
// pass. Dispatched messages can run other handlers on this thread before the call returns, so
// state read beforehand may be stale afterwards.
void CScanCommandGroup::PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(1);
  } while (GetTickCount() - start < ms);
}

// Loads a printf-style format from the resources, fills it and has the host show it. The arguments
// must match the placeholders in the resource text, which the compiler cannot check. A missing
// resource or a failed formatting shows no box.
void CScanCommandGroup::ShowMessage(UINT resource, ...) {
  char format[512] = {};
  if (LoadStringA(YREL_THIS_MODULE(), resource, format, sizeof format) <= 0) return;
  CCommandText text;
  va_list args;
  va_start(args, resource);
  const int made = text.FormatV(format, args);
  va_end(args);
  if (!made) return;
  CComBSTR message(std::string_view(static_cast<const char*>(text)));
  VARIANT line;
  VariantInit(&line);
  line.vt = VT_BSTR;
  // The variant borrows the string and is not cleared; message owns it and must outlive the call
  // below.
  line.bstrVal = message;
  CComVariant answer;
  LateCall(Tools(), u"DisplayMessage", DISPATCH_METHOD, {Long(1), line}, &answer);  // 1: an error box
}

bool CScanCommandGroup::SliderDialog(LONG position) {
  CComVariant result;
  bool confirmed = false;
  return SUCCEEDED(LateCall(Tools(), u"ShowTubusSliderDialog", DISPATCH_METHOD, {Long(position)}, &result)) &&
         ResultBool(result, confirmed) && confirmed;
}

// ---------------------------------------------------------------- modes

int CScanCommandGroup::ScanMode() {
  CComBSTR present;
  if (!Rec() || FAILED(Rec()->get_ScanMode(&present))) return -1;
  const std::u16string text = WideText(present);
  for (int mode = kPoint; mode <= kZScan; ++mode) {
    std::u16string name;
    ModeText(u"MakeScanModeName", mode, name);
    if (name == text) return mode;
  }
  return -1;
}

// Because of the loop's order, a recording written with kZScanner reads back as kZfinStep when the
// two names are equal; callers cannot tell them apart.
int CScanCommandGroup::SpecialScanMode() {
  CComBSTR present;
  if (!Rec() || FAILED(Rec()->get_SpecialScanMode(&present))) return -1;
  const std::u16string text = WideText(present);
  // ZfinStep first: the host names ZScanner and ZfinStep alike.
  for (int mode : {kNoSpecial, kFocusStep, kOnTheFly, kZfinStep, kZScanner}) {
    std::u16string name;
    ModeText(u"MakeSpecialScanModeName", mode, name);
    if (name == text) return mode;
  }
  return -1;
}

// An unreadable mode is -1 and matches none of the enumerators, so a negated test is true for it
// as well.
bool CScanCommandGroup::ModeIs(std::initializer_list<int> modes) {
  const int mode = ScanMode();
  for (int m : modes)
    if (m == mode) return true;
  return false;
}

bool CScanCommandGroup::WriteScanMode(int mode) {
  std::u16string name;
  ModeText(u"MakeScanModeName", mode, name);
  CComBSTR text(static_cast<int>(name.size()), name.c_str());
  return Rec() && SUCCEEDED(Rec()->put_ScanMode(text));
}

bool CScanCommandGroup::WriteSpecialScanMode(int mode) {
  std::u16string name;
  ModeText(u"MakeSpecialScanModeName", mode, name);
  CComBSTR text(static_cast<int>(name.size()), name.c_str());
  return Rec() && SUCCEEDED(Rec()->put_SpecialScanMode(text));
}

// ---------------------------------------------------------------- tracks

IDarvoTrack* CScanCommandGroup::TrackByOrder(LONG order) {
  if (!Rec()) return nullptr;
  SHORT found = 0;
  IDarvoTrack* track = nullptr;
  if (FAILED(Rec()->TrackObjectByMultiplexOrder(order, &found, &track)) || !found) {
    ReleaseHeld(track);
    return nullptr;
  }
  return track;
}

IDarvoTrack* CScanCommandGroup::FirstScanningTrack() {
  if (!Rec()) return nullptr;
  LONG count = 0;
  if (FAILED(Rec()->TrackCount(&count))) return nullptr;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    IDarvoTrack* track = nullptr;
    if (FAILED(Rec()->TrackObjectByIndex(i, &found, &track)) || !found || !track) {
      ReleaseHeld(track);
      continue;
    }
    LONG mode = -1;
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Lambda detection is enough by itself; otherwise the detection mode must be readable and
    // differ from 6. The chosen track leaves with its reference, a rejected one is released below.
    if (HasLambdaDetection(track) || (SUCCEEDED(track->GetDetectionMode(&mode, &ok)) && ok && mode != 6))
      return track;
    track->Release();
  }
  return nullptr;
}

bool CScanCommandGroup::FetchCurrentTrack() {
  // The old track goes before the new one is looked up, so after a failure currentTrack_ is null
  // and not a track of the previous recording.
  ReleaseHeld(currentTrack_);
  ULONG order = 0;
  if (!GetStore() || !GetStore()->GetSharedLong(1, order)) order = 0;  // the first track until one is chosen
  currentTrack_ = TrackByOrder(static_cast<LONG>(order));
  return currentTrack_ != nullptr;
}

bool CScanCommandGroup::AnyAcquiredCameraTrack() {
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    // Declared inside the loop, so that each pass starts with a null pointer and releases its
    // track at the end, also on continue.
    CComPtr<IDarvoTrack> track;
    if (FAILED(Rec()->TrackObjectByIndex(i, &found, &track)) || !found || !track) continue;
    if (IsAcquired(track) && IsCameraTrack(track)) return true;
  }
  return false;
}

// Looks at acquired tracks alone; an acquired track that is not a camera track counts as scanning.
bool CScanCommandGroup::MixOfCameraAndScanning() {
  LONG count = 0;
  if (!Rec() || FAILED(Rec()->TrackCount(&count))) return false;
  bool camera = false, scanning = false;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    if (FAILED(Rec()->TrackObjectByIndex(i, &found, &track)) || !found || !track || !IsAcquired(track)) continue;
    (IsCameraTrack(track) ? camera : scanning) = true;
  }
  return camera && scanning;
}

bool CScanCommandGroup::Track0Long(HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(LONG*), LONG& value) {
  CComPtr<IDarvoTrack> track;
  // Attach takes over the reference from TrackByOrder without adding one; plain assignment would
  // leak it.
  track.Attach(TrackByOrder(0));
  // The ->* operator needs the raw pointer, hence track.p.
  return track && SUCCEEDED((track.p->*get)(&value));
}

// Zero and unreadable both give false.
bool CScanCommandGroup::Track0SamplingNonZero() {
  LONG number = 0;
  return Track0Long(&IDarvoTrack::get_SamplingNumber, number) && number != 0;
}

bool CScanCommandGroup::BitsPerSample(LONG& bits) {
  CComPtr<IDarvoTrack> track;
  track.Attach(TrackByOrder(0));
  LONG count = 0;
  if (!track || FAILED(track->DataChannelCount(&count)) || count <= 0) return false;
  SHORT found = 0;
  CComPtr<IDarvoDataChannel> channel;
  if (FAILED(track->DataChannelObjectByIndex(0, &found, &channel)) || !found || !channel) return false;
  return SUCCEEDED(channel->get_BitsPerSample(&bits));
}

// Writes the first data channel of the track with order 0; this call leaves the other channels
// alone.
bool CScanCommandGroup::SetBitsPerSample(LONG bits) {
  CComPtr<IDarvoTrack> track;
  track.Attach(TrackByOrder(0));
  LONG count = 0;
  if (!track || FAILED(track->DataChannelCount(&count)) || count <= 0) return false;
  SHORT found = 0;
  CComPtr<IDarvoDataChannel> channel;
  if (FAILED(track->DataChannelObjectByIndex(0, &found, &channel)) || !found || !channel) return false;
  return SUCCEEDED(channel->put_BitsPerSample(bits));
}

// False means the state is unknown, and scanning is then left as the caller set it. Callers preset
// it to true, so that unknown does not pass for idle.
bool CScanCommandGroup::IsScanningNow(bool& scanning) {
  VARIANT_BOOL answer = VARIANT_FALSE;
  if (!Scan() || FAILED(Scan()->IsScanning(&answer))) return false;
  scanning = answer != VARIANT_FALSE;
  return true;
}

bool CScanCommandGroup::NotScanning() {
  bool scanning = true;
  return IsScanningNow(scanning) && !scanning;
}

bool CScanCommandGroup::BleachConfigured() {
  if (!Track0SamplingNonZero() || !Rec()) return false;
  SHORT found = 0;
  CComPtr<IDarvoTrack> bleach;
  if (FAILED(Rec()->TrackObjectBleach(&found, &bleach)) || !found || !bleach) return false;
  VARIANT_BOOL after = VARIANT_FALSE;
  if (FAILED(bleach->get_IsBleachAfterScanNumber(&after)) || !after) return false;
  // A point scan needs no bleach region; in the other modes the host must confirm a valid one.
  if (ModeIs({kPoint})) return true;
  VARIANT_BOOL valid = VARIANT_FALSE;
  return Kqv() && SUCCEEDED(Kqv()->IsValidBleachRoi(&valid)) && valid;
}

// ---------------------------------------------------------------- announcements

void CScanCommandGroup::Announce(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

// Both ends are included: 33 to 40 announces eight ids.
void CScanCommandGroup::AnnounceRange(LONG first, LONG last) {
  for (LONG id = first; id <= last; ++id) FireCommandChanged(id);
}

void CScanCommandGroup::AnnounceBackupFailure() { Announce({3, 4, 17, 56}); }

// Also sent by OnObjectPropertyChanged when a scan has ended, since the same commands change then.
void CScanCommandGroup::AnnounceScanStart() {
  Announce({62, 27, 26});
  AnnounceRange(33, 40);
  Announce({31, 32, 64, 57, 58, 59, 22, 23, 24, 25, 11, 65, 52, 54, 55, 56, 39, 40});
}

}  // namespace frontis
