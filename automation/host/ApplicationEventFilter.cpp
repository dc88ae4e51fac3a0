/*
 * Looks at events before other listeners and acts through the root object's tools, hardware and
 * current recording. Bind must come first: without a root both filters return FALSE and touch
 * nothing, and that test also guards the application pointer, which Unbind leaves set. Only the
 * laser dialog request is consumed.
 */
#include "automation/host/ApplicationEventFilter.h"

#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/Kqv.h"
#include "automation/host/KqvVbaApp.h"
#include "automation/tools/ProgramOptions.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

void CApplicationEventFilter::Bind(CKqvVbaApp* application, CKqv* root) {
  application_ = application;
  root_ = root;
}

BOOL CApplicationEventFilter::FilterEvent(LONG eventNumber, const VARIANT&) {
  if (!root_) return FALSE;
  switch (eventNumber) {
    case kqv7vba::eEventDarvoActiveRecChanged:
      // The event is passed on even when the change was answered with the beep.
      ActiveRecordingChanged();
      return FALSE;
    case kqv7vba::eEventDisplayLaserDlg:
      root_->GetTools().ShowLaserDialog();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CApplicationEventFilter::FilterPropertyEvent(LONG eventNumber, const char*, LONG, const VARIANT&) {
  if (!root_) return FALSE;
  if (eventNumber == kqv7vba::eEventAutoDdsOk || eventNumber == kqv7vba::eEventAutoDdsFailedIntensity ||
      eventNumber == kqv7vba::eEventAutoDdsFailedRange)
    root_->GetTools().ShowScanMessages();
  return FALSE;
}

void CApplicationEventFilter::ActiveRecordingChanged() {
  CKetraScancontrol& scan = root_->GetHardware().Scancontrol();
  if (scan.IsScanning() || scan.IsBleaching()) {
    MessageBeep(MB_ICONHAND);
    return;
  }
  CProgramOptions* options = application_ ? application_->GetProgramOptions() : nullptr;
  // Without an application or its options this step is skipped, but the record check below still
  // runs.
  if (options && options->GetFastTrackSwitch()) {
    CDarvoRecording& recording = root_->GetCurrentRecording();
    const LONG count = recording.GetTrackCount();
    bool ruledOut = count == 0;
    for (LONG i = 0; i < count && !ruledOut; ++i) {
      CDarvoTrack track;
      if (!track.Attach(root_, recording.GetTrackByIndex(i))) {
        ruledOut = true;
        break;
      }
      // One plain frame-multiplexed track is enough: with a bleach, a ratio and a plain frame
      // track, the third ends the loop and the switch goes off. An empty recording or a track that
      // can't be attached counts the same.
      ruledOut = !track.IsBleachTrack() && !track.IsRatioTrack() && track.GetMultiplexType() == kqv7vba::eMultiplexTypeFrame;
    }
    if (ruledOut) options->SetFastTrackSwitch(FALSE);
  }
  // The beep path returns above this pair, so it never leaves own events off.
  SetOwnEventsEnabled(FALSE);
  root_->GetTools().CheckRecordData();
  SetOwnEventsEnabled(TRUE);
}
