/*
 * Brings the tracks of the current recording into line after a change, by reading settings from a
 * template track and writing them to the others. Tracks are reached by multiplex order and bound
 * to short-lived wrappers; one that cannot be bound is passed over. UpdateTracksAfterChange
 * spreads timing, sampling and data depth, while CopyChannelSettingsToTracks spreads detector and
 * beam splitter settings and asks FindAcquiringDetectionTrack for its source. An option that is
 * switched off counts as success, with nothing written.
 */
#include "automation/data/TrackUpdates.h"

#include "automation/core/OwnEvents.h"
#include "automation/data/ChannelAcquisition.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/DarvoDataChannel.h"

#include <memory>
#include <vector>

namespace kqv {
namespace {

// Ratio, bleach and lambda tracks neither receive copied settings nor are found as a detector
// source. The track of order 0 is not asked this when it serves as the fallback source or as the
// beam splitter model.
bool IsNormalForCopy(CDarvoTrack& track) { return !track.IsRatioTrack() && !track.IsBleachTrack() && !track.IsLambdaTrack(); }

}  // namespace

BOOL UpdateAfterTrackRemoval(CKqvInterface* owner) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site) return FALSE;
  // The amplifiers are handed out again only when the check of the ratio sources succeeded.
  return CheckRatioSources(owner) && ReassignAmplifiers(owner) ? TRUE : FALSE;
}

BOOL UpdateTracksAfterChange(CKqvInterface* owner, LONG excludedOrder) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site) return FALSE;
  if (!site->GetTrackDataForAll()) return TRUE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG count = recording.GetTrackCount();
  if (count < 2) return TRUE;
  // The tracks by multiplex order.
  std::vector<std::unique_ptr<CDarvoTrack>> tracks;
  for (LONG order = 0; order < count; ++order) {
    BOOL found = FALSE;
    IDispatch* entry = recording.GetTrackByMultiplexOrder(order, &found);
    auto track = std::make_unique<CDarvoTrack>();
    if (found && track->Attach(owner, entry)) tracks.push_back(std::move(track));
    else if (entry) entry->Release();
  }
  // The templates: the first track, and the first that is not a camera track.
  CDarvoTrack *first = nullptr, *scanned = nullptr;
  for (auto& track : tracks) {
    // The excluded track is only barred from being a template; the writing loop below still gives
    // it the settings.
    if (track->GetMultiplexOrder() == excludedOrder) continue;
    if (!first) first = track.get();
    if (!scanned && !track->IsDetectionModeCamera()) scanned = track.get();
  }
  LONG oldType = 0, newType = 0;
  if (first) {
    oldType = first->GetMultiplexType();
    // Only type 2 is replaced; other types are spread as they are.
    newType = oldType == 2 ? 1 : oldType;
  }
  // The template values are all read before the loop that writes them, because that loop writes to
  // the template tracks as well.
  const double sampleTime = scanned ? scanned->GetSampleObservationTime() : 0.0;
  const double between = first ? first->GetTimeBetweenStacks() : 0.0;
  const LONG mode = first ? first->GetSamplingMode() : 0, method = first ? first->GetSamplingMethod() : 0;
  const LONG number = first ? first->GetSamplingNumber() : 0;
  for (auto& track : tracks) {
    // Without a track outside camera mode there is no sample time to spread, but the settings of
    // first are still written.
    if (scanned && !track->IsDetectionModeCamera()) track->SetSampleObservationTime(sampleTime);
    if (!first) continue;
    track->SetTimeBetweenStacks(between);
    track->SetSamplingMode(mode);
    track->SetSamplingMethod(method);
    track->SetSamplingNumber(number);
    track->SetMultiplexType(newType);
  }
  if (first) {
    // The data depth of the template's first acquiring channel, written again through the shared-data
    // writer, spreads to every data channel of every track but the bleach tracks.
    const LONG channels = first->GetDetectionChannelCount();
    for (LONG index = 0; index < channels; ++index) {
      CDarvoDetectionChannel detection;
      if (!detection.Attach(owner, first->GetDetectionChannelByIndex(index), first) || !detection.GetAcquire()) continue;
      CDarvoDataChannel data;
      // The detection channel and its data channel are matched by name. The search ends after the
      // first acquiring channel, even if no data channel could be bound.
      if (data.Attach(owner, first->GetDataChannelByName(detection.GetName()))) data.ApplyBitsPerSample(data.GetBitsPerSample());
      break;
    }
  }
  // The two differ only when the template's type was 2, so another track taking over the
  // template's type raises no event by itself. It comes after the loop, when the tracks already
  // hold the new type.
  if (newType != oldType) ThrowOwnPropertyEvent("MultiplexType", 1, newType);
  return TRUE;
}

// order may be null when only the answer matters, and it is left untouched on FALSE.
BOOL FindAcquiringDetectionTrack(CDarvoRecording& recording, LONG channel, LONG* order) {
  CKqvInterface* owner = recording.GetOwner();
  const LONG count = recording.GetTrackCount();
  for (LONG m = 0; m < count; ++m) {
    BOOL found = FALSE;
    IDispatch* entry = recording.GetTrackByMultiplexOrder(m, &found);
    CDarvoTrack track;
    if (!found || !track.Attach(owner, entry)) {
      if (!found && entry) entry->Release();
      continue;
    }
    if (!IsNormalForCopy(track)) continue;
    CDarvoDetectionChannel detection;
    if (!detection.Attach(owner, track.GetDetectionChannelByIndex(channel), &track) || !detection.GetAcquire()) continue;
    if (order) *order = track.GetMultiplexOrder();
    return TRUE;
  }
  return FALSE;
}

BOOL CopyChannelSettingsToTracks(CKqvInterface* owner) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG count = recording.GetTrackCount();
  if (!site->GetFastTrackSwitch() || count <= 1) return TRUE;
  // The former state is kept rather than assumed, so a caller that had events off gets them back
  // off.
  const BOOL events = AreOwnEventsEnabled();
  SetOwnEventsEnabled(FALSE);
  auto byOrder = [&](LONG order, CDarvoTrack& track) {
    BOOL found = FALSE;
    IDispatch* entry = recording.GetTrackByMultiplexOrder(order, &found);
    if (found && track.Attach(owner, entry)) return true;
    if (!found && entry) entry->Release();
    return false;
  };
  // Detector settings: from the first normal track whose channel at that index acquires.
  for (LONG m = 0; m < count; ++m) {
    CDarvoTrack target;
    if (!byOrder(m, target) || !IsNormalForCopy(target)) continue;
    const LONG channels = target.GetDetectionChannelCount();
    for (LONG c = 0; c < channels; ++c) {
      LONG sourceOrder = 0;
      // If channel 0 acquires only in track 1, track 0 takes its settings from track 1, and track
      // 1 is its own source. With no acquiring track, order 0 supplies them.
      if (!FindAcquiringDetectionTrack(recording, c, &sourceOrder)) sourceOrder = 0;
      CDarvoTrack source;
      if (!byOrder(sourceOrder, source)) continue;
      CDarvoDetectionChannel from, to;
      if (!from.Attach(owner, source.GetDetectionChannelByIndex(c), &source)) continue;
      // The source channel is taken by index but the target's by name, since the same channel may
      // sit at another index there; a target without that name is skipped.
      if (!to.Attach(owner, target.GetDetectionChannelByName(from.GetName()), &target)) continue;
      // A spectral channel's gain and pinhole go to all eight of the track, as a client's write would.
      to.SetFilter1(from.GetFilter1());
      to.ApplyDetectorGainToGroup(from.GetDetectorGainFirstImage());
      to.ApplyPinholeDiameterToGroup(from.GetPinholeDiameter());
    }
  }
  // Beam splitters: those of the track of order 0.
  CDarvoTrack model;
  if (byOrder(0, model)) {
    // Starts at 1 because the track of order 0 is the model itself.
    for (LONG m = 1; m < count; ++m) {
      CDarvoTrack target;
      if (!byOrder(m, target) || !IsNormalForCopy(target)) continue;
      const LONG splitters = model.GetBeamSplitterCount();
      for (LONG b = 0; b < splitters; ++b) {
        CDarvoBeamSplitter from, to;
        if (!from.Attach(owner, model.GetBeamSplitterByIndex(b))) continue;
        if (to.Attach(owner, target.GetBeamSplitterByName(from.GetName()))) to.SetFilter(from.GetFilter());
      }
    }
  }
  // Restored before event 1002, so that this one event is not held back along with the single
  // changes.
  SetOwnEventsEnabled(events);
  ThrowOwnEvent(1002);
  return TRUE;
}

}  // namespace kqv
