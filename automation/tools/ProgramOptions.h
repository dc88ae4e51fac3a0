#pragma once
// CProgramOptions: the host's own settings ("Vobrin\Settings" below the
// maker's key), read by Load when the application starts; each setter keeps
// the value and writes it back at once. No later reload.
//
// Owner: the application object (made at start-up, deleted at shutdown).
// Threads: the host's main thread.
#include "platform/afx/String.h"

class CProgramOptions {
 public:
  CProgramOptions() = default;
  virtual ~CProgramOptions() = default;

  // Reads every setting; a DialogDisplayTime of 0 becomes 3 (also stored). TRUE.
  BOOL Load();
  // Each reads its value (0 or empty when missing or of another type),
  // keeps it and answers it.
  BOOL ReadAutoStart();
  CString ReadProjectFilePath();
  BOOL ReadTrackDataForAll();
  BOOL ReadFastTrackSwitch();
  BOOL ReadAutoColor();
  LONG ReadDialogDisplayTime();
  BOOL ReadNoAutoBeamSplitter();
  BOOL ReadDisableStopThread();
  // "AutoStart", kept and answered.
  CString LoadAutoStartMacroName();

  // After a macro project is opened its "AutoStart" macro runs while this is set.
  BOOL GetAutoStart() const { return autoStart_; }
  const CString& GetAutoStartMacroName() const { return autoStartMacroName_; }
  // A data channel's bit depth and the tracks' timing apply to every track (set to 1 at every start).
  BOOL GetTrackDataForAll() const { return trackDataForAll_; }
  void SetTrackDataForAll(BOOL on);
  // Automatic channel colours (set to 0 at every start).
  BOOL GetAutoColor() const { return autoColor_; }
  void SetAutoColor(BOOL on);
  // Detector gain, pinhole and first emission filter apply to the channel of
  // the same name in every track.
  BOOL GetFastTrackSwitch() const { return fastTrackSwitch_; }
  void SetFastTrackSwitch(BOOL on);
  // The automatic beam-splitter choice of a track is skipped.
  BOOL GetNoAutoBeamSplitter() const { return noAutoBeamSplitter_; }
  void SetNoAutoBeamSplitter(BOOL on);
  // Non-zero: the host starts no stop-macro thread (read only).
  BOOL GetDisableStopThread() const { return disableStopThread_; }
  // Seconds an information window stays; windows are shown only for 1 to 19.
  LONG GetDialogDisplayTime() const { return dialogDisplayTime_; }
  void SetDialogDisplayTime(LONG seconds);
  // The last used macro project path; an empty one removes the value.
  const CString& GetProjectFilePath() const { return projectFilePath_; }
  void SetProjectFilePath(LPCSTR directory);

 private:
  BOOL autoStart_ = FALSE;
  BOOL trackDataForAll_ = FALSE;
  BOOL fastTrackSwitch_ = FALSE;
  CString projectFilePath_;
  CString autoStartMacroName_;
  BOOL autoColor_ = FALSE;
  LONG dialogDisplayTime_ = 0;
  BOOL noAutoBeamSplitter_ = FALSE;
  BOOL disableStopThread_ = FALSE;
};
