// CDarvoRecording: counting, finding, adding and removing tracks under the
// instrument's rules, and the lists of lasers, markers and timers.
#include <cstring>
#include <vector>

#include "automation/core/HostMessages.h"
#include "automation/core/OwnEvents.h"
#include "automation/core/ChannelNames.h"
#include "automation/data/CollectionItems.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoObject.h"
#include "automation/data/DarvoLaser.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/TrackUpdates.h"
#include "automation/hardware/KqvKetra.h"
#include "platform/atl/AtlBase.h"

namespace {

// The limits are tested before an addition with >=, so with 4 normal tracks a fifth is refused,
// and a second lambda, ratio or bleach track likewise.
constexpr LONG kMaxNormalTracks = 4;
constexpr LONG kMaxSpecialTracks = 1;

bool IsNormalTrack(CDarvoTrack& track) { return !track.IsRatioTrack() && !track.IsBleachTrack() && !track.IsLambdaTrack(); }

// The own events off and the recording's hardware held for one addition;
// both given back on every way out.
class CTrackAdditionScope {
 public:
  // events_ keeps the switch as it stood before, so an addition made while own events were already
  // off leaves them off afterwards.
  explicit CTrackAdditionScope(CDarvoRecording& recording) : recording_(recording), events_(AreOwnEventsEnabled()) {
    SetOwnEventsEnabled(FALSE);
    // The answer of this call is kept and handed back to LockHardware in the destructor, so it has
    // to be the value that undoes this very call.
    locked_ = recording_.LockHardware(TRUE);
  }
  ~CTrackAdditionScope() {
    // Harmless after an explicit RestoreEvents: the same saved value is set again.
    RestoreEvents();
    try {
      recording_.LockHardware(locked_);
    } catch (CException* e) {
      // An exception leaving a destructor would end the program, so it stops here; an MFC
      // exception caught by pointer must be deleted by its catcher.
      e->Delete();
    }
  }
  // The own events back before the addition's own event.
  void RestoreEvents() { SetOwnEventsEnabled(events_); }

 private:
  CDarvoRecording& recording_;
  BOOL events_;
  BOOL locked_ = FALSE;
};

// Both orders are read before either is written; otherwise the second track would be given back
// its own order and the two would share one.
void ExchangeMultiplexOrders(CDarvoTrack& a, CDarvoTrack& b) {
  const LONG first = a.GetMultiplexOrder(), second = b.GetMultiplexOrder();
  a.SetMultiplexOrder(second);
  b.SetMultiplexOrder(first);
}

}  // namespace

// ---- tracks ------------------------------------------------------------------------

LONG CDarvoRecording::GetTrackCount() { return m_bConnected ? tracks_.get_Count() : 0; }
// The entry found is a reference for the caller, who releases it or passes it to a wrapper's
// Attach.
IDispatch* CDarvoRecording::GetTrackByIndex(LONG index) { return kqv::ItemAt(m_bConnected, tracks_, index); }
IDispatch* CDarvoRecording::GetTrackByName(LPCSTR name) { return kqv::ItemNamed(m_bConnected, tracks_, name); }

// Orders count from 0 here while the server's raw value counts from 1: order 0 finds the track
// whose stored value is 1. The caller owns the returned reference; found may be null.
IDispatch* CDarvoRecording::GetTrackByMultiplexOrder(LONG order, BOOL* found) {
  if (found) *found = FALSE;
  const LONG count = GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    IDispatch* entry = GetTrackByIndex(index);
    if (!entry) continue;
    // The proxy owns the entry, so a track that does not match is released at the end of each
    // pass; DetachDispatch takes the match out of the proxy before that happens.
    CKqvProxy<IOleTrack> track(entry);
    if (track.get_MultiplexOrder() - 1 == order) {
      if (found) *found = TRUE;
      return track.DetachDispatch();
    }
  }
  return nullptr;
}

// Walks the collection from its end, so "last" means the highest index, not the highest multiplex
// order. An entry that is missing or cannot be attached ends the search with null instead of being
// skipped. The caller owns the track returned.
template <class Kind>
IDispatch* CDarvoRecording::FindLast(Kind&& kind) {
  for (LONG index = GetTrackCount() - 1; index >= 0; --index) {
    IDispatch* entry = GetTrackByIndex(index);
    if (!entry) return nullptr;
    // Two references are needed: one goes to the wrapper, which gives it up at the end of the
    // pass, the other is returned to the caller or released below.
    entry->AddRef();
    CDarvoTrack track;
    if (!track.Attach(owner_, entry)) {
      entry->Release();
      return nullptr;
    }
    if (kind(track)) return entry;
    entry->Release();
  }
  return nullptr;
}

IDispatch* CDarvoRecording::FindLambdaTrack() { return FindLast([](CDarvoTrack& t) { return t.IsLambdaTrack(); }); }
IDispatch* CDarvoRecording::FindRatioTrack() { return FindLast([](CDarvoTrack& t) { return t.IsRatioTrack(); }); }
IDispatch* CDarvoRecording::FindBleachTrack() { return FindLast([](CDarvoTrack& t) { return t.IsBleachTrack(); }); }
// A lambda track counts as a scan track even in camera mode. This test and the one in
// FindLastCameraTrack are exact opposites, so a track falls under one of them and never both.
IDispatch* CDarvoRecording::FindLastScanTrack() {
  return FindLast([](CDarvoTrack& t) { return t.IsLambdaTrack() || !t.IsDetectionModeCamera(); });
}
IDispatch* CDarvoRecording::FindLastCameraTrack() {
  return FindLast([](CDarvoTrack& t) { return t.IsDetectionModeCamera() && !t.IsLambdaTrack(); });
}

// Tracks that cannot be attached are left out, so the result can be lower than GetTrackCount. The
// limit checks of the Add methods rest on these counts.
template <class Kind>
LONG CDarvoRecording::CountTracks(Kind&& kind) {
  LONG counted = 0;
  const LONG count = GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack track;
    if (track.Attach(owner_, GetTrackByIndex(index)) && kind(track)) ++counted;
  }
  return counted;
}

LONG CDarvoRecording::GetNormalTrackCount() { return CountTracks([](CDarvoTrack& t) { return IsNormalTrack(t); }); }
// Lambda tracks are included here, unlike in GetNormalTrackCount; ratio and bleach tracks are not,
// even when set to acquire.
LONG CDarvoRecording::GetActiveTrackCount() {
  return CountTracks([](CDarvoTrack& t) { return !t.IsRatioTrack() && !t.IsBleachTrack() && t.GetAcquire(); });
}
LONG CDarvoRecording::GetLambdaTrackCount() { return CountTracks([](CDarvoTrack& t) { return t.IsLambdaTrack(); }); }
LONG CDarvoRecording::GetRatioTrackCount() { return CountTracks([](CDarvoTrack& t) { return t.IsRatioTrack(); }); }
LONG CDarvoRecording::GetBleachTrackCount() { return CountTracks([](CDarvoTrack& t) { return t.IsBleachTrack(); }); }

// Sums the active channels of the tracks that are set to acquire. On FALSE, total holds only what
// was added up to the track that failed.
BOOL CDarvoRecording::GetActiveChannelTotal(LONG* total) {
  *total = 0;
  if (!m_bConnected) return FALSE;
  const LONG count = GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner_, GetTrackByIndex(index))) return FALSE;
    // A track that is switched off adds nothing, whatever its channels are set to.
    if (!track.GetAcquire()) continue;
    LONG active = 0;
    const BOOL all = track.GetNumberOfActiveChannels(&active);
    *total += active;
    if (!all) return FALSE;
  }
  return TRUE;
}

// The common path of AddTrack, AddLambdaTrack and AddBleachTrack, which check the connection and
// the limits first. It appends an entry, initializes it, moves it ahead of the special tracks,
// updates the other tracks and then raises the event. lambda and bleach are flags, -1 for set;
// order may be null.
BOOL CDarvoRecording::AddFilledTrack(LPCSTR name, LONG* order, SHORT lambda, SHORT bleach) {
  CTrackAdditionScope scope(*this);
  IDispatch* entry = tracks_.AddNew();
  if (!entry) {
    // Listeners hear of the attempt even when no track could be made.
    scope.RestoreEvents();
    ThrowOwnPropertyEvent("TrackAddNew", 1, name ? name : "");
    return FALSE;
  }
  CDarvoTrack track;
  if (!track.Attach(owner_, entry)) {
    // The new entry is the last one, so removing the last index undoes AddNew and leaves no
    // half-made track behind.
    kqv::RemoveItemAt(m_bConnected, tracks_, GetTrackCount() - 1);
    return FALSE;
  }
  track.SetName(name);
  // The position at the end, counted from 0: with 3 tracks before the addition the count is now 4
  // and given is 3.
  const LONG given = GetTrackCount() - 1;
  if (!track.InitializeNewTrack(lambda, bleach, given)) {
    kqv::RemoveItemAt(m_bConnected, tracks_, GetTrackCount() - 1);
    return FALSE;
  }
  // The special tracks stay behind the normal ones: a new normal track
  // passes the bleach, ratio and lambda tracks, a lambda track the bleach and
  // ratio tracks, a bleach track the ratio track.
  using Finder = IDispatch* (CDarvoRecording::*)();
  std::vector<Finder> behind;
  if (!bleach) behind.push_back(&CDarvoRecording::FindBleachTrack);
  behind.push_back(&CDarvoRecording::FindRatioTrack);
  if (!bleach && !lambda) behind.push_back(&CDarvoRecording::FindLambdaTrack);
  // Each exchange moves the new track forward and the special one back. With lambda at 1, ratio at
  // 2 and a new normal track at 3, the ratio exchange gives new 2 and ratio 3, then the lambda
  // exchange gives new 1 and lambda 2.
  for (Finder find : behind) {
    CDarvoTrack special;
    if (!special.Attach(owner_, (this->*find)())) continue;
    if (kqv::SameServerObject(special.Track().m_lpDispatch, track.Track().m_lpDispatch)) continue;
    if (special.GetMultiplexOrder() < track.GetMultiplexOrder()) ExchangeMultiplexOrders(special, track);
  }
  // Read only after the exchanges, which may have lowered it: in the example above given is 3 and
  // mine is 1. This is the order reported to the caller.
  const LONG mine = track.GetMultiplexOrder();
  kqv::CopyChannelSettingsToTracks(owner_);
  kqv::UpdateTracksAfterChange(owner_, bleach ? given : mine);
  scope.RestoreEvents();
  ThrowOwnPropertyEvent("TrackAddNew", 1, name ? name : "");
  if (order) *order = mine;
  return TRUE;
}

// Two limits apply: the number of normal tracks, and the active channels summed over the acquiring
// tracks. Each refusal shows its message and returns before anything is created.
BOOL CDarvoRecording::AddTrack(LPCSTR name, LONG* order) {
  if (!m_bConnected) return FALSE;
  if (GetNormalTrackCount() >= kMaxNormalTracks) {
    CString text;
    text.Format("Can't add more tracks.\n\nOnly %ld track(s) allowed.", kMaxNormalTracks);
    ShowErrorMessage(text);
    return FALSE;
  }
  CDarvoSite* site = CDarvoSite::Of(owner_);
  // Without a site behind the owner the limit falls back to 8 channels.
  const LONG maximum = site ? site->GetMaxActiveChannels() : 8;
  LONG total = 0;
  GetActiveChannelTotal(&total);
  // Reaching the limit is enough to refuse: with a maximum of 8, a total of 7 still lets a track
  // in and 8 does not.
  if (total >= maximum) {
    CString text;
    text.Format("Can't add more tracks.\n\nOnly %ld active channels allowed.\nDisable a channel or remove a track.",
                maximum);
    ShowErrorMessage(text);
    return FALSE;
  }
  return AddFilledTrack(name, order, 0, 0);
}

BOOL CDarvoRecording::AddLambdaTrack(LPCSTR name, LONG* order) {
  if (!m_bConnected) return FALSE;
  if (GetLambdaTrackCount() >= kMaxSpecialTracks) {
    CString text;
    text.Format("Can't add more lambda tracks.\n\nOnly %ld lambda track(s) allowed.", kMaxSpecialTracks);
    ShowErrorMessage(text);
    return FALSE;
  }
  CDarvoSite* site = CDarvoSite::Of(owner_);
  // A lambda track needs the detector named by MakePmtName(9); without it, or without a site, the
  // refusal comes with no message.
  if (!site || !site->GetHardware().Pmts().Exist(kqv::MakePmtName(9))) return FALSE;
  return AddFilledTrack(name, order, -1, 0);
}

BOOL CDarvoRecording::AddBleachTrack(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  if (GetBleachTrackCount() >= kMaxSpecialTracks) {
    CString text;
    text.Format("Can't add more bleach tracks.\n\nOnly %ld bleachtrack(s) allowed.", kMaxSpecialTracks);
    ShowErrorMessage(text);
    return FALSE;
  }
  return AddFilledTrack(name, nullptr, 0, -1);
}

// Does not use AddFilledTrack: a ratio track belongs behind the normal ones, so it keeps the last
// position and no orders are exchanged.
BOOL CDarvoRecording::AddRatioTrack(LPCSTR name) {
  if (!m_bConnected) return FALSE;
  if (GetRatioTrackCount() >= kMaxSpecialTracks) {
    CString text;
    text.Format("Can't add more ratio tracks.\n\nOnly %ld ratio track(s) allowed.", kMaxSpecialTracks);
    ShowErrorMessage(text);
    return FALSE;
  }
  CTrackAdditionScope scope(*this);
  IDispatch* entry = tracks_.AddNew();
  if (!entry) {
    // Listeners hear of the attempt even when no track could be made.
    scope.RestoreEvents();
    ThrowOwnPropertyEvent("TrackAddNew", 1, name ? name : "");
    return FALSE;
  }
  CDarvoTrack track;
  if (!track.Attach(owner_, entry)) {
    kqv::RemoveItemAt(m_bConnected, tracks_, GetTrackCount() - 1);
    return FALSE;
  }
  const LONG order = GetTrackCount() - 1;
  track.InitializeRatioTrack(order);
  track.SetName(name);
  kqv::UpdateTracksAfterChange(owner_, order);
  scope.RestoreEvents();
  ThrowOwnPropertyEvent("TrackAddNew", 1, name ? name : "");
  return TRUE;
}

// Removes the entry and raises the event only when that succeeded. The multiplex orders of the
// other tracks are left alone; RemoveTrack closes the gap.
BOOL CDarvoRecording::RemoveTrackAt(LONG index) {
  if (!kqv::RemoveItemAt(m_bConnected, tracks_, index)) return FALSE;
  ThrowOwnPropertyEvent("TrackRemove", 1, index);
  return TRUE;
}

BOOL CDarvoRecording::RemoveTrack(LONG index) {
  if (!m_bConnected || index < 0 || index > GetTrackCount() - 1) return FALSE;
  LONG removed = 0;
  const LONG count = GetTrackCount();
  {
    // The order must be read while the track still exists. The block drops the wrapper before the
    // entry is removed.
    CDarvoTrack track;
    if (!track.Attach(owner_, GetTrackByIndex(index))) return FALSE;
    removed = track.GetMultiplexOrder();
  }
  if (!RemoveTrackAt(index)) return FALSE;
  // Closes the gap, with count taken before the removal. With 4 tracks and order 1 removed, k runs
  // from 1 to 2: order 2 becomes 1, then 3 becomes 2. Going upwards keeps the orders unique, since
  // place k is free whenever the next track moves into it.
  for (LONG k = removed; k <= count - 2; ++k) {
    CDarvoTrack next;
    if (!next.Attach(owner_, GetTrackByMultiplexOrder(k + 1))) return FALSE;
    next.SetMultiplexOrder(k);
  }
  kqv::UpdateAfterTrackRemoval(owner_);
  return TRUE;
}

BOOL CDarvoRecording::RemoveTrackByMultiplexOrder(LONG order) {
  const LONG count = GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner_, GetTrackByIndex(index))) return FALSE;
    if (track.GetMultiplexOrder() == order) {
      // The wrapper lets go of the track before RemoveTrack attaches its own and deletes the
      // entry.
      track.Detach();
      // The removal's own answer: a removal the data server refused is not
      // reported as done.
      return RemoveTrack(index);
    }
  }
  return FALSE;
}

BOOL CDarvoRecording::RemoveAllTracks() {
  LONG count = GetTrackCount();
  if (count < 1) return FALSE;
  // Going from the end keeps the remaining indexes valid. No TrackRemove event is raised and no
  // orders are rewritten on this path.
  for (LONG index = count - 1; index >= 0; --index)
    if (!kqv::RemoveItemAt(m_bConnected, tracks_, index)) return FALSE;
  return TRUE;
}

// Starts at the count plus one and goes up past names in use: if Track1 was removed from Track1 to
// Track3, the count is 2, Track3 is taken and the answer is Track4.
CString CDarvoRecording::MakeNewTrackName() {
  CString name;
  for (LONG n = GetTrackCount() + 1;; ++n) {
    name.Format("Track%ld", n);
    IDispatch* found = GetTrackByName(name);
    if (!found) return name;
    // Only the existence matters, so the reference from the lookup is given back at once.
    found->Release();
  }
}

// Numbers the acquired channels through all tracks in multiplex order and returns the one at the
// given rank. If the first track has channels on, off, on and the second has one on, order 2 is
// the second track's channel. The caller owns the channel and, when asked for, the track.
IDispatch* CDarvoRecording::GetDetectionChannelOfActiveOrder(LONG order, BOOL* found, IDispatch** track) {
  *found = FALSE;
  if (track) *track = nullptr;
  const LONG count = GetTrackCount();
  if (count < 1 || order < 0 || order >= GetNumberOfChannels()) return nullptr;
  LONG rank = -1;
  for (LONG m = 0; m < count; ++m) {
    // Needs orders without gaps from 0; a missing one ends the search with null.
    IDispatch* entry = GetTrackByMultiplexOrder(m);
    if (!entry) return nullptr;
    entry->AddRef();
    CDarvoTrack wrapper;
    if (!wrapper.Attach(owner_, entry)) {
      entry->Release();
      return nullptr;
    }
    const LONG channels = wrapper.GetDetectionChannelCount();
    for (LONG c = 0; c < channels; ++c) {
      IDispatch* channel = wrapper.GetDetectionChannelByIndex(c);
      if (!channel) {
        entry->Release();
        return nullptr;
      }
      CKqvProxy<IOleDetectionChannel> proxy(channel);
      // The rank rises only for acquired channels, because && skips the increment for the others.
      // It starts at -1 so that the first one gets rank 0.
      if (proxy.get_Acquire() && ++rank == order) {
        *found = TRUE;
        // The extra reference taken above either passes to the caller with the track or is
        // released here.
        if (track) *track = entry;
        else entry->Release();
        return proxy.DetachDispatch();
      }
    }
    entry->Release();
  }
  return nullptr;
}

BOOL CDarvoRecording::IsLambdaTrackAcquired() {
  CDarvoTrack lambda;
  return lambda.Attach(owner_, FindLambdaTrack()) && lambda.GetAcquire();
}

// ---- lasers, markers, timers ---------------------------------------------------------

LONG CDarvoRecording::GetLaserCount() { return m_bConnected ? lasers_.get_Count() : 0; }
IDispatch* CDarvoRecording::GetLaserByIndex(LONG index) { return kqv::ItemAt(m_bConnected, lasers_, index); }
IDispatch* CDarvoRecording::GetLaserByName(LPCSTR name) { return kqv::ItemNamed(m_bConnected, lasers_, name); }
BOOL CDarvoRecording::RemoveLaser(LONG index) { return kqv::RemoveItemAt(m_bConnected, lasers_, index); }
BOOL CDarvoRecording::LaserExists(LPCSTR name) {
  IDispatch* found = GetLaserByName(name);
  if (!found) return FALSE;
  found->Release();
  return TRUE;
}
// The callback holds the step particular to lasers; AddMarkers and AddTimers share the same helper
// and pass their own default setters.
BOOL CDarvoRecording::AddLaser(LPCSTR name) {
  return kqv::AddNamedItem<CDarvoLaser>(m_bConnected, lasers_, owner_, name, [](auto& laser) { laser.ApplyHardwareDefaults(); });
}

LONG CDarvoRecording::GetMarkersCount() { return m_bConnected ? markers_.get_Count() : 0; }
IDispatch* CDarvoRecording::GetMarkersByIndex(LONG index) { return kqv::ItemAt(m_bConnected, markers_, index); }
IDispatch* CDarvoRecording::GetMarkersByName(LPCSTR name) { return kqv::ItemNamed(m_bConnected, markers_, name); }
BOOL CDarvoRecording::RemoveMarkers(LONG index) { return kqv::RemoveItemAt(m_bConnected, markers_, index); }
BOOL CDarvoRecording::AddMarkers(LPCSTR name) {
  return kqv::AddNamedItem<CDarvoMarkers>(m_bConnected, markers_, owner_, name, [](auto& marker) { marker.ResetToDefaults(); });
}

LONG CDarvoRecording::GetTimerCount() { return m_bConnected ? timers_.get_Count() : 0; }
IDispatch* CDarvoRecording::GetTimersByIndex(LONG index) { return kqv::ItemAt(m_bConnected, timers_, index); }
IDispatch* CDarvoRecording::GetTimersByName(LPCSTR name) { return kqv::ItemNamed(m_bConnected, timers_, name); }
BOOL CDarvoRecording::RemoveTimers(LONG index) { return kqv::RemoveItemAt(m_bConnected, timers_, index); }
BOOL CDarvoRecording::AddTimers(LPCSTR name) {
  return kqv::AddNamedItem<CDarvoTimers>(m_bConnected, timers_, owner_, name, [](auto& timer) { timer.InitNewTimer(); });
}

// An index outside the timer list is ignored without a call to the server.
void CDarvoRecording::TimeIntervalActivated(LONG timerIndex) {
  if (m_bConnected && timerIndex >= 0 && timerIndex < GetTimerCount()) recording_.TimeIntervalActivated(timerIndex);
}
