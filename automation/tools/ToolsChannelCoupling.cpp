// The tool functions' rules for switching channels on and keeping the
// acquire flags consistent.
#include "automation/core/ChannelNames.h"
#include "automation/core/HostMessages.h"
#include "automation/data/ChannelAcquisition.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/Tools.h"

BOOL CTools::CanEnableChannel(LONG multiplexOrder, LPCSTR name, BOOL switchingOn) {
  if (hardware_ && hardware_->Scancontrol().IsScanning()) return FALSE;
  const CString channel = name ? name : "";
  if (channel.IsEmpty()) return TRUE;
  for (LONG number = 52; number <= 59; ++number)
    if (channel == kqv::MakeRatioChannelName(number)) return TRUE;
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  CKqvInterface* owner = recording_->GetOwner();
  BOOL found = FALSE;
  IDispatch* entry = recording_->GetTrackByMultiplexOrder(multiplexOrder, &found);
  CDarvoTrack track;
  if (!found || !track.Attach(owner, entry)) {
    if (!found && entry) entry->Release();
    return FALSE;
  }
  CDarvoDataChannel data;
  CDarvoDetectionChannel detection;
  if (!data.Attach(owner, track.GetDataChannelByName(channel)) ||
      !detection.Attach(owner, track.GetDetectionChannelByName(channel), &track))
    return FALSE;
  if (!detection.GetAcquire() && switchingOn) {
    LONG active = 0;
    track.GetNumberOfActiveChannels(&active);
    CDarvoSite* site = CDarvoSite::Of(owner);
    const LONG maximum = site ? site->GetMaxActiveChannelsPerTrack() : 0;
    if (active < maximum) return TRUE;
    ShowInformationMessage(
        "Can't enable new channel.\nMaximum number of active channels per track reached!\nDisable a other channel.");
    return FALSE;
  }
  return TRUE;
}

BOOL CTools::UpdateChannelAcquire() {
  return recording_ && recording_->IsConnected() && kqv::UpdateChannelAcquire(recording_->GetOwner()) ? TRUE : FALSE;
}

void CTools::ReleaseRatioChannel(CDarvoRecording& recording, CDarvoDataChannel& ratio) {
  if (recording_) kqv::ReleaseRatioChannel(recording_->GetOwner(), recording, ratio);
}
