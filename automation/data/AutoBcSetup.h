#pragma once
// CAutoBcSetup: the short single-frame set-up the automatic brightness and
// contrast search runs in, and the user's set-up it keeps meanwhile.
// Prepare saves the recording's time-series flag, scan mode, special scan
// mode, scan direction, frame spacing and frames per stack and the track's
// sampling number, then sets one frame of that track (no time series, no
// special mode, a point or z scan as a line, a stack as a plane); Restore
// writes everything back and forgets it.
//
// Owner: the root site object (one block per session). Threads: the host's
// main thread.
#include "platform/afx/String.h"

class CDarvoRecording;

class CAutoBcSetup {
 public:
  // TRUE when the set-up was saved and changed; FALSE (nothing changed)
  // without a connected recording, without a track of that multiplex order
  // or for a bleach or ratio track.
  BOOL Prepare(CDarvoRecording& recording, LONG multiplexOrder);
  // TRUE when everything was written back (the saved set-up is then
  // forgotten); FALSE when nothing is saved or the track of the saved order
  // is gone (the set-up stays saved).
  BOOL Restore(CDarvoRecording& recording);
  BOOL IsSaved() const { return saved_; }

 private:
  BOOL saved_ = FALSE;
  LONG order_ = 0;
  SHORT timeSeries_ = 0;
  CString scanMode_;
  CString specialScanMode_;
  LONG scanDirection_ = 0;
  double frameSpacing_ = 0.0;  // micrometres
  LONG framesPerStack_ = 0;
  LONG samplingNumber_ = 1;
};
