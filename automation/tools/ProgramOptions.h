#pragma once
// CProgramOptions: the program options of the host's application object,
// read from the host's settings ("Vobrin\Settings" below the maker's key)
// when the application starts; each setter keeps the value and writes it
// back at once.
//
// Owner: the application object (made at start-up, deleted at shutdown).
// Threads: the host's main thread.
#include "platform/afx/String.h"

class CProgramOptions {
 public:
  // Loads every option from the settings.
  CProgramOptions();

  // A data channel's bit depth applies to every track (set to 1 at every start).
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
  // The level at which the host's information windows are shown (1 to 19
  // shows them; 0, the default, shows none).
  LONG GetInformationWindowLevel() const { return informationLevel_; }
  // The last used macro project directory.
  const CString& GetProjectFilePath() const { return projectFilePath_; }
  void SetProjectFilePath(LPCSTR directory);

 private:
  BOOL trackDataForAll_ = FALSE;
  BOOL autoColor_ = FALSE;
  BOOL fastTrackSwitch_ = FALSE;
  BOOL noAutoBeamSplitter_ = FALSE;
  BOOL disableStopThread_ = FALSE;
  LONG informationLevel_ = 0;
  CString projectFilePath_;
};
