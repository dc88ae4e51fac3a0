// The tool functions' rules for switching channels on and keeping the
// acquire flags consistent.
#include "automation/data/ChannelAcquisition.h"
#include "automation/data/DarvoRecording.h"
#include "automation/tools/Tools.h"

BOOL CTools::CanEnableChannel(LONG multiplexOrder, LPCSTR name, BOOL switchingOn) {
  return recording_ ? kqv::CanEnableChannel(recording_->GetOwner(), multiplexOrder, name, switchingOn) : FALSE;
}

BOOL CTools::UpdateChannelAcquire() {
  return recording_ && recording_->IsConnected() && kqv::UpdateChannelAcquire(recording_->GetOwner()) ? TRUE : FALSE;
}

void CTools::ReleaseRatioChannel(CDarvoRecording& recording, CDarvoDataChannel& ratio) {
  if (recording_) kqv::ReleaseRatioChannel(recording_->GetOwner(), recording, ratio);
}
