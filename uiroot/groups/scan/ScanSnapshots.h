#pragma once
// The scan group's two snapshots of the recording.
// - CFrameGeometrySnapshot: rotation, zoom X and Y, sample 0 X and Y; valid
//   only when all five were read. Restoring writes them back in that order.
// - CScanSettingsSnapshot: the settings a fast scan replaces, as a saved and
//   an applied copy: scan mode and special scan mode (texts), samples per
//   line, lines per frame, frames per stack and, of the first scanning
//   track, its sampling number and speed. Restoring writes a saved value
//   back only where the recording still holds the applied one, then
//   forgets both copies.
//
// Owner: the scan command group. Main thread only.
#include <string>

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraScancontrol.h"

namespace frontis {

class CFrameGeometrySnapshot {
 public:
  bool Save(IDarvoRecording* recording);
  // Nothing when not valid; true when every write succeeded.
  bool Restore(IDarvoRecording* recording);
  void Invalidate() { valid_ = false; }
  bool IsValid() const { return valid_; }

 private:
  double rotation_ = 0, zoomX_ = 0, zoomY_ = 0, sample0X_ = 0, sample0Y_ = 0;  // degrees, factors, µm
  bool valid_ = false;
};

class CScanSettingsSnapshot {
 public:
  CScanSettingsSnapshot(IDarvoRecording* recording, IKetraScancontrol* scanControl);
  CScanSettingsSnapshot(const CScanSettingsSnapshot&) = delete;
  CScanSettingsSnapshot& operator=(const CScanSettingsSnapshot&) = delete;
  ~CScanSettingsSnapshot();

  bool SaveSaved() { return Save(saved_); }
  bool SaveApplied() { return Save(applied_); }
  // Nothing without a saved copy; both copies are forgotten afterwards.
  bool Restore();
  bool HasSaved() const { return saved_.valid; }

 private:
  struct Copy {
    std::u16string scanMode, specialScanMode;
    LONG samplesPerLine = 0, linesPerFrame = 0, framesPerStack = 0, samplingNumber = 0, speed = 0;
    bool valid = false;
  };
  bool Save(Copy& copy);
  // The first track that is not a camera track, else the first track; null without tracks.
  IDarvoTrack* ScanningTrack(bool& scanning);

  IDarvoRecording* recording_;
  IKetraScancontrol* scanControl_;
  Copy saved_, applied_;
};

}  // namespace frontis
