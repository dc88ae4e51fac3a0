/*
 * Keeps the acquire flags of data channels, detection channels and ratio channels in step.
 * UpdateChannelAcquire is the full pass: it lets detection channels follow their data channels,
 * then has CheckRatioSources test the ratio sources, then has ReassignAmplifiers share out the
 * amplifiers. CanEnableChannel is the question asked beforehand, and it changes no flag. The
 * functions hold no state of their own: they reach the current recording through the owner's site
 * and attach short-lived wrappers to its tracks and channels.
 */
#include "automation/data/ChannelAcquisition.h"

#include <cstring>
#include <utility>

#include "automation/core/ChannelNames.h"
#include "automation/core/HostMessages.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/KqvKetra.h"

namespace kqv {
namespace {

// Builds the names of ratio channels 52 to 59 and compares exactly, case included, so the names
// stay defined in one place, MakeRatioChannelName.
bool IsSpectralRatioName(const char* name) {
  for (LONG number = 52; number <= 59; ++number)
    if (std::strcmp(MakeRatioChannelName(number), name) == 0) return true;
  return false;
}

// The track of that multiplex order; false when there is none.
bool AttachTrackByOrder(CKqvInterface* owner, CDarvoRecording& recording, LONG order, CDarvoTrack& track) {
  BOOL found = FALSE;
  IDispatch* entry = recording.GetTrackByMultiplexOrder(order, &found);
  if (found) return track.Attach(owner, entry) != FALSE;
  // An entry can come back even when the order was not found; it is not handed to Attach then, so
  // its reference has to be released here.
  if (entry) entry->Release();
  return false;
}

// Every track of the current recording by index; 0 when one cannot be
// attached or `visit` says so.
template <class Visit>
int ForEachTrack(CKqvInterface* owner, Visit visit) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site) return 0;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG tracks = recording.GetTrackCount();
  for (LONG index = 0; index < tracks; ++index) {
    CDarvoTrack track;
    // The first failure ends the walk, so later tracks are not visited and changes already made to
    // earlier ones remain. A recording without tracks gives 1.
    if (!track.Attach(owner, recording.GetTrackByIndex(index)) || !visit(track, recording)) return 0;
  }
  return 1;
}

// The recording's spectral outputs are in use: its spectral track acquires
// in unmixing mode (spectral detection channel on, its data channel off).
bool SpectralOutputsInUse(CKqvInterface* owner, CDarvoRecording& recording) {
  const LONG tracks = recording.GetTrackCount();
  for (LONG index = 0; index < tracks; ++index) {
    CDarvoTrack track;
    // A track that cannot be attached is passed over here, unlike in ForEachTrack, where it ends
    // the walk with 0.
    if (!track.Attach(owner, recording.GetTrackByIndex(index))) continue;
    // The first spectral track decides; any later one is not looked at.
    if (track.IsLambdaTrack()) return track.GetAcquire() && track.IsLambdaDetectionModeUnmixing();
  }
  return false;
}

// One named source of an acquired ratio channel: false when the ratio
// channel was released.
bool KeepSource(CKqvInterface* owner, CDarvoRecording& recording, bool spectralInUse, CDarvoDataChannel& ratio,
                LONG order, const CString& name) {
  // An empty name means this source is not used, which is no reason to release the ratio channel.
  if (name.IsEmpty()) return true;
  // Must come before the track lookup: a spectral output is accepted by its name alone, whatever
  // its order number says.
  if (spectralInUse && IsSpectralRatioName(name)) return true;
  CDarvoTrack track;
  if (!AttachTrackByOrder(owner, recording, order, track) || !track.GetAcquire()) {
    ReleaseRatioChannel(owner, recording, ratio);
    return false;
  }
  CDarvoDetectionChannel detection;
  // The ratio channel is asked again here because its flag may have changed since the caller
  // tested it.
  if (!detection.Attach(owner, track.GetDetectionChannelByName(name), &track) || !ratio.GetAcquire()) {
    ReleaseRatioChannel(owner, recording, ratio);
    return false;
  }
  if (detection.GetAcquire()) return true;
  // Only a channel that fits the track's detection mode is taken: a
  // descanned source on an NDD or camera track would mix two modes.
  const LONG type = GetChannelTypeFromName(name);
  if (track.IsChannelInDetectionMode(type) && track.CanSwitchOnChannel(type)) {
    detection.SetAcquire(-1);
    return true;
  }
  ReleaseRatioChannel(owner, recording, ratio);
  return false;
}

}  // namespace

// The order of the three steps matters. Say a detection channel is on, its data channel is off and
// an acquired ratio channel names it: the first step switches it off, and CheckRatioSources
// switches it on again if its track still acquires and has room. Amplifiers come last, when the
// set of active channels is settled. A step that returns 0 stops the ones after it.
int UpdateChannelAcquire(CKqvInterface* owner) {
  const int followed = ForEachTrack(owner, [owner](CDarvoTrack& track, CDarvoRecording&) {
    if (track.IsBleachTrack() || track.IsLambdaTrack()) return true;
    const LONG channels = track.GetDetectionChannelCount();
    for (LONG c = 0; c < channels; ++c) {
      CDarvoDetectionChannel detection;
      if (!detection.Attach(owner, track.GetDetectionChannelByIndex(c), &track)) return false;
      CDarvoDataChannel data;
      // A detection channel without a data channel of the same name has nothing to follow and
      // keeps its flag.
      if (!data.Attach(owner, track.GetDataChannelByName(detection.GetName()))) continue;
      const SHORT acquire = data.GetAcquire() ? -1 : 0;
      // Both sides are reduced to on or off before comparing, so a nonzero flag other than -1
      // counts as on and is not written again.
      if ((detection.GetAcquire() != 0) != (acquire != 0)) detection.SetAcquire(acquire);
    }
    return true;
  });
  return followed && CheckRatioSources(owner) && ReassignAmplifiers(owner);
}

int CheckRatioSources(CKqvInterface* owner) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site) return 0;
  // Worked out once before the walk, as it is a property of the whole recording and not of the
  // ratio track being visited.
  const bool spectralInUse = SpectralOutputsInUse(owner, site->GetCurrentRecording());
  return ForEachTrack(owner, [owner, spectralInUse](CDarvoTrack& track, CDarvoRecording& recording) {
    if (!track.IsRatioTrack()) return true;
    const LONG channels = track.GetDataChannelCount();
    for (LONG c = 0; c < channels; ++c) {
      CDarvoDataChannel ratio;
      if (!ratio.Attach(owner, track.GetDataChannelByIndex(c))) return false;
      if (!ratio.GetAcquire()) continue;
      // The second source is looked at only if the first was kept, since a release has already
      // cleared both. A release is a normal outcome: the walk goes on and the result can still be
      // 1.
      if (KeepSource(owner, recording, spectralInUse, ratio, ratio.GetRatioTrack1(), ratio.GetRatioChannel1()))
        KeepSource(owner, recording, spectralInUse, ratio, ratio.GetRatioTrack2(), ratio.GetRatioChannel2());
    }
    return true;
  });
}

void ReleaseRatioChannel(CKqvInterface* owner, CDarvoRecording& recording, CDarvoDataChannel& ratio) {
  // Both sources are copied into one array so that the same loop body serves them. A source that
  // cannot be found is skipped, and the ratio channel is still switched off and cleared below.
  const std::pair<LONG, CString> sources[2] = {{ratio.GetRatioTrack1(), ratio.GetRatioChannel1()},
                                               {ratio.GetRatioTrack2(), ratio.GetRatioChannel2()}};
  for (const auto& [order, name] : sources) {
    if (name.IsEmpty()) continue;
    CDarvoTrack track;
    if (!AttachTrackByOrder(owner, recording, order, track)) continue;
    CDarvoDetectionChannel detection;
    CDarvoDataChannel data;
    if (!detection.Attach(owner, track.GetDetectionChannelByName(name), &track)) continue;
    // A missing data channel counts as not acquiring, so its detection channel is switched off
    // too. One whose data channel acquires stays on, because it is still needed without the ratio.
    const bool dataAcquires = data.Attach(owner, track.GetDataChannelByName(name)) && data.GetAcquire();
    if (!dataAcquires && detection.GetAcquire()) detection.SetAcquire(0);
  }
  ratio.SetAcquire(0);
  ratio.SetRatioChannel1("");
  ratio.SetRatioTrack1(0);
  ratio.SetRatioChannel2("");
  ratio.SetRatioTrack2(0);
}

int ReassignAmplifiers(CKqvInterface* owner) {
  return ForEachTrack(owner, [](CDarvoTrack& track, CDarvoRecording&) {
    if (!track.IsRatioTrack() && !track.IsBleachTrack()) track.AssignAmplifiers();
    return true;
  });
}

// Callers pass the ratio channel's acquire flag as switchingOn, so a ratio channel that is off may
// name any source that exists, even on a full track.
BOOL CanEnableChannel(CKqvInterface* owner, LONG multiplexOrder, const char* channel, BOOL switchingOn) {
  CDarvoSite* site = CDarvoSite::Of(owner);
  if (!site) return FALSE;
  if (site->GetHardware().Scancontrol().IsScanning()) return FALSE;
  // A null channel is treated like an empty name and so passes the next test.
  const char* name = channel ? channel : "";
  if (!*name || IsSpectralRatioName(name)) return TRUE;
  CDarvoTrack track;
  if (!AttachTrackByOrder(owner, site->GetCurrentRecording(), multiplexOrder, track)) return FALSE;
  CDarvoDataChannel data;
  CDarvoDetectionChannel detection;
  if (!data.Attach(owner, track.GetDataChannelByName(name)) ||
      !detection.Attach(owner, track.GetDetectionChannelByName(name), &track))
    return FALSE;
  if (detection.GetAcquire() || !switchingOn) return TRUE;
  LONG active = 0;
  track.GetNumberOfActiveChannels(&active);
  // The new channel is not counted yet, so the count must be below the limit: with a limit of 8, 7
  // active channels pass and 8 are refused.
  if (active < site->GetMaxActiveChannelsPerTrack()) return TRUE;
  ShowInformationMessage(
      "Can't enable new channel.\nMaximum number of active channels per track reached!\nDisable a other channel.");
  return FALSE;
}

}  // namespace kqv
