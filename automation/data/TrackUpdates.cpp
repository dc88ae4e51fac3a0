#include "automation/data/TrackUpdates.h"

#include "automation/core/OwnEvents.h"
#include "automation/data/ChannelAcquisition.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"

namespace kqv {
namespace {

bool IsNormalForCopy(CDarvoTrack& track) { return !track.IsRatioTrack() && !track.IsBleachTrack() && !track.IsLambdaTrack(); }

}  // namespace

BOOL UpdateAfterTrackRemoval(CKqvInterface* owner) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site) return FALSE;
  if (!CheckRatioSources(owner)) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG count = recording.GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner, recording.GetTrackByIndex(index))) return FALSE;
    if (!track.IsRatioTrack() && !track.IsBleachTrack()) track.AssignAmplifiers();
  }
  return TRUE;
}

BOOL UpdateTracksAfterChange(CKqvInterface* owner, LONG multiplexOrder) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site || !site->GetTrackDataForAll()) return TRUE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG count = recording.GetTrackCount();
  if (count < 2) return TRUE;
  CDarvoTrack reference;
  for (LONG index = 0; index < count && !reference.IsConnected(); ++index) {
    CDarvoTrack candidate;
    if (!candidate.Attach(owner, recording.GetTrackByIndex(index))) continue;
    const bool fits = multiplexOrder < 0 ? !candidate.IsRatioTrack() && !candidate.IsBleachTrack()
                                         : candidate.GetMultiplexOrder() == multiplexOrder;
    if (fits) reference.Attach(owner, recording.GetTrackByIndex(index));
  }
  if (!reference.IsConnected()) return TRUE;
  const LONG type = reference.GetMultiplexType();
  const LONG mode = reference.GetSamplingMode(), method = reference.GetSamplingMethod();
  const LONG number = reference.GetSamplingNumber();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack other;
    if (!other.Attach(owner, recording.GetTrackByIndex(index))) continue;
    if (other.IsRatioTrack() || other.IsBleachTrack()) continue;
    if (other.GetMultiplexType() != type) {
      other.SetMultiplexType(type);
      ThrowOwnPropertyEvent("MultiplexType", 1, type);
    }
    other.SetSamplingMode(mode);
    other.SetSamplingMethod(method);
    other.SetSamplingNumber(number);
  }
  return TRUE;
}

BOOL CopyChannelSettingsToTracks(CKqvInterface* owner) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site || !site->GetFastTrackSwitch()) return TRUE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG count = recording.GetTrackCount();
  if (count < 2) return TRUE;
  LONG first = -1;
  for (LONG index = 0; index < count && first < 0; ++index) {
    CDarvoTrack track;
    if (track.Attach(owner, recording.GetTrackByIndex(index)) && IsNormalForCopy(track)) first = index;
  }
  if (first < 0) return TRUE;
  CDarvoTrack source;
  if (!source.Attach(owner, recording.GetTrackByIndex(first))) return TRUE;
  for (LONG index = 0; index < count; ++index) {
    if (index == first) continue;
    CDarvoTrack target;
    if (!target.Attach(owner, recording.GetTrackByIndex(index)) || !IsNormalForCopy(target)) continue;
    const LONG channels = source.GetDetectionChannelCount();
    for (LONG c = 0; c < channels; ++c) {
      CDarvoDetectionChannel from, to;
      if (!from.Attach(owner, source.GetDetectionChannelByIndex(c), &source)) continue;
      if (!to.Attach(owner, target.GetDetectionChannelByName(from.GetName()), &target)) continue;
      to.SetDetectorGainFirstImage(from.GetDetectorGainFirstImage());
      to.SetAmplifierGain(from.GetAmplifierGain());
      to.SetAmplifierOffset(from.GetAmplifierOffset());
      to.SetPinholeDiameter(from.GetPinholeDiameter());
      to.SetFilter1(from.GetFilter1());
    }
    const LONG splitters = source.GetBeamSplitterCount();
    for (LONG b = 0; b < splitters; ++b) {
      CDarvoBeamSplitter from, to;
      if (!from.Attach(owner, source.GetBeamSplitterByIndex(b))) continue;
      if (to.Attach(owner, target.GetBeamSplitterByName(from.GetName()))) to.SetFilter(from.GetFilter());
    }
  }
  ThrowOwnEvent(1002);
  return TRUE;
}

}  // namespace kqv
