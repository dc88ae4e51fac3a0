#pragma once
// CDarvoSite: what the data objects' rules ask of the root site object that
// owns them (the data-server connection, the main hardware-server
// connection, the current recording and the program options). The root site
// object implements it; a data object finds it from its owner pointer.
//
// Owner: the root site object. Threads: the host's main thread.
#include "platform/base/WinTypes.h"

struct IMicroscopeController;
class CDarvoRecording;
class CDarvoTrack;
class CKqvDarvo;
class CKqvInterface;
class CKqvKetra;
class CTools;

class CDarvoSite {
 public:
  virtual CKqvDarvo& GetDarvo() = 0;
  virtual CKqvKetra& GetHardware() = 0;
  virtual CDarvoRecording& GetCurrentRecording() = 0;
  // Detector gain, pinhole and first emission filter (and a beam splitter's
  // filter) go to the same-named channel of every track.
  virtual BOOL GetFastTrackSwitch() const = 0;
  // A data channel's bit depth goes to every track.
  virtual BOOL GetTrackDataForAll() const = 0;
  // A pinhole diameter goes to every channel of its track.
  virtual BOOL IsKaltor() const = 0;
  // The limits of acquired channels per track (the scan controller's
  // detectors per track) and in all tracks.
  virtual LONG GetMaxActiveChannelsPerTrack() = 0;
  virtual LONG GetMaxActiveChannels() const = 0;
  // The automatic beam-splitter choice is skipped.
  virtual BOOL GetNoAutoBeamSplitter() const = 0;
  // While set, a track's time between stacks is not written.
  virtual BOOL IsTimeSeriesPaused() const = 0;
  // The tool functions' track configurations and their dialog (mode 1).
  virtual BOOL SaveTrackConfiguration(CDarvoTrack& track, LPCSTR name) = 0;
  virtual BOOL LoadTrackConfiguration(CDarvoTrack& track, LPCSTR name) = 0;
  virtual BOOL ShowLoadConfiguration(LONG mode, CDarvoTrack* track) = 0;
  // The tool functions' marker and timer settings of a recording (FALSE
  // where the site has no tool functions).
  virtual BOOL SaveMarkerSetting(CDarvoRecording&, LPCSTR) { return FALSE; }
  virtual BOOL LoadMarkerSetting(CDarvoRecording&, LPCSTR) { return FALSE; }
  virtual BOOL SaveTimerSetting(CDarvoRecording&, LPCSTR) { return FALSE; }
  virtual BOOL LoadTimerSetting(CDarvoRecording&, LPCSTR) { return FALSE; }
  // The one tool functions instance (null where the site has none).
  virtual CTools* GetToolFunctions() { return nullptr; }
  // The stand controller (not a new reference), or null.
  virtual IMicroscopeController* GetMicroscopeController() const = 0;

  // The site behind an owner pointer, or null.
  static CDarvoSite* Of(CKqvInterface* owner);

 protected:
  ~CDarvoSite() = default;
};
