#pragma once
// CKqv: the root of the host's object model inside the library and the site
// behind the root automation object. It owns the connections to the data
// server (from Initialize to UnInitialize) and to the hardware server (a
// private one only while Initialize reads the system facts; the main one
// bound after log-in to the data server's own hardware-server document), the
// stand controller (from the first Initialize to its end), the system facts,
// and the service objects every automation object reaches through it:
// options, tool functions, calibration, information, constants, the
// current recording and the application's event filter.
//
// Session order: Initialize, LoginEx (log-in and hardware boot through the
// data server, then AttachHardware), Logout, UnInitialize. While a log-in
// waits for the boot (pumping messages), Initialize, Logout and UnInitialize
// answer FALSE and touch no connection.
//
// Owner: the application object (one per library). Threads: the host's main thread.
#include <functional>

#include "automation/core/KqvInterface.h"
#include "automation/data/AutoBcSetup.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/KqvDarvo.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/host/ApplicationEventFilter.h"
#include "automation/host/Constants.h"
#include "automation/host/Fcs.h"
#include "automation/host/Info.h"
#include "automation/host/SystemFacts.h"
#include "automation/tools/Calibration.h"
#include "automation/tools/Options.h"
#include "automation/tools/Tools.h"

struct IMicroscopeController;
class CKqvPeer;
class CKqvVbaApp;
class CRecorderOutput;

class CKqv : public CKqvInterface, public CDarvoSite {
 public:
  explicit CKqv(CKqvVbaApp* application);
  ~CKqv() override;

  // database: the hardware configuration database's path (ANSI) or null.
  BOOL Initialize(LPCSTR database);
  // bootMode 0 boots the hardware, 1 a dummy system.
  BOOL LoginEx(SHORT bootMode, LPCSTR database);
  BOOL AttachHardware();
  BOOL Logout();
  // Detaches the current recording and every wrapper of the main connection.
  void Disconnect() override;
  BOOL UnInitialize();

  BOOL IsLoggedIn() const { return darvo_.IsLoggedIn(); }
  SHORT GetBootMode() const { return darvo_.GetBootMode(); }
  BOOL IsHardwareAttached() const { return m_bInterfaceConnected; }
  // Set by the first successful Initialize for the life of the object (one
  // per loaded library: a later host in the process starts without it).
  BOOL IsInitDone() const { return initDone_; }

  CKqvDarvo& GetDarvo() override { return darvo_; }
  CKqvKetra& GetHardware() override { return hardware_; }
  IMicroscopeController* GetMicroscopeController() const override { return stand_; }
  COptions& GetOptions() { return options_; }
  CTools& GetTools() { return tools_; }
  CTools* GetToolFunctions() override { return &tools_; }
  CCalibration& GetCalibration() { return calibration_; }
  CInfo& GetInfo() { return info_; }
  CConstants& GetConstants() { return constants_; }
  CDarvoRecording& GetCurrentRecording() override { return recording_; }
  // The program options the data objects' rules read (FALSE without them).
  BOOL GetFastTrackSwitch() const override;
  BOOL GetTrackDataForAll() const override;
  BOOL GetNoAutoBeamSplitter() const override;
  BOOL SaveTrackConfiguration(CDarvoTrack& track, LPCSTR name) override {
    return tools_.SaveTrackConfiguration(track, name);
  }
  BOOL LoadTrackConfiguration(CDarvoTrack& track, LPCSTR name) override {
    return tools_.LoadTrackConfiguration(track, name);
  }
  BOOL ShowLoadConfiguration(LONG mode, CDarvoTrack* track) override { return tools_.ShowLoadConfiguration(mode, track); }
  BOOL SaveMarkerSetting(CDarvoRecording& recording, LPCSTR name) override {
    return tools_.SaveMarkerSetting(&recording, name);
  }
  BOOL LoadMarkerSetting(CDarvoRecording& recording, LPCSTR name) override {
    return tools_.LoadMarkerSetting(&recording, name);
  }
  BOOL SaveTimerSetting(CDarvoRecording& recording, LPCSTR name) override {
    return tools_.SaveTimerSetting(&recording, name);
  }
  BOOL LoadTimerSetting(CDarvoRecording& recording, LPCSTR name) override {
    return tools_.LoadTimerSetting(&recording, name);
  }
  BOOL IsKaltor() const override { return info_.IsKaltor(); }
  LONG GetMaxActiveChannelsPerTrack() override { return constants_.GetMaxActiveChannelsPerTrack(&darvo_); }
  LONG GetMaxActiveChannels() const override { return CConstants::kMaxActiveChannels; }
  CFcs& GetFcs() { return fcs_; }
  CApplicationEventFilter& GetEventFilter() { return filter_; }
  const CSystemFacts& Facts() const { return facts_; }

  // The root automation object's dispatch (a reference for the caller).
  IDispatch* GetRootDispatch();
  // The application's line writer, or null.
  CRecorderOutput* GetRecorder();

  // The scan start: nothing unless logged in, the pre-scan check passed and
  // the beam path switched for scanning; then the scan-control event 1200
  // with eventParameter (none when negative), the data server's start, and
  // the scan controller's messages. The data server's answer (owned), or null.
  IDispatch* StartScanWith(const std::function<IDispatch*(CKqvProxy<IDarvo>&)>& start, SHORT eventParameter);
  // The automatic brightness and contrast search on the track of that
  // multiplex order (the data server asked with order + 1), or on every
  // track (the track of order 0 set up, the data server asked with 0): a
  // running scan stopped first, the track's one-frame set-up made, and the
  // user's set-up written back on every way out once it was made. Null
  // when logged out, without such a track, for a bleach or ratio track or
  // when the start fails.
  IDispatch* StartAutoBC(LONG multiplexOrder, BOOL allTracks);
  const CAutoBcSetup& GetAutoBcSetup() const { return autoBc_; }
  // The first track's time between stacks: -2 pauses, a time resumes. The
  // pause flag is set only when the pause was written to a track.
  void PauseTimeSeries();
  void ResumeTimeSeries(double interval);
  BOOL IsTimeSeriesPaused() const override { return timeSeriesPause_; }

  void Initialize() override;

 private:
  // A running scan stopped and its end awaited, at most kAutoBcStopWaitSeconds.
  void StopScanAndWait();
  // The saved set-up written back; a failure leaves it saved.
  void RestoreAfterAutoBc();
  static constexpr LONG kAutoBcStopWaitSeconds = 8;

  // The time between stacks of the track of multiplex order 0 (of every
  // track with "TrackDataForAll"); FALSE without such a track.
  BOOL SetFirstTrackInterval(double interval);

  void ReadSystemFacts(CKetraSystem& system);
  BOOL Busy() const { return darvo_.IsBusy(); }

  CKqvVbaApp* application_;
  CKqvDarvo darvo_;
  CKqvKetra hardware_;
  CAutoBcSetup autoBc_;
  CKqvKetra systemInfo_;
  CFcs fcs_;
  IMicroscopeController* stand_ = nullptr;
  COptions options_;
  CTools tools_;
  CCalibration calibration_;
  CInfo info_;
  CApplicationEventFilter filter_;
  CConstants constants_;
  CDarvoRecording recording_;
  CSystemFacts facts_;
  CKqvPeer* peer_ = nullptr;  // one reference; detached at the end
  BOOL timeSeriesPause_ = FALSE;
  BOOL initDone_ = FALSE;
};
