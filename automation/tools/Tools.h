#pragma once
// CTools: the tool functions of the root object: the registry functions,
// the boot-progress window, and the recording and beam-path steps of the
// log-in, the log-out and the event filter. It listens to the host's events
// while it is bound (the handler list of the event route).
//
// The recording and beam-path steps (ResetRecordData,
// ApplyStartupConfiguration, ApplyBeampathState, CheckRecordData,
// ShowScanMessages, ShowLaserDialog, UpdateTracksFromHardware,
// RefreshLaserDialog) come with the tool functions' own work:
// until then each is recorded in Calls() and answers what Answers() holds
// (TRUE by default), reading what it needs of the options as it will. The
// log-out's laser step is done in full.
//
// Owner: the root object. Threads: the host's main thread.
#include <string>
#include <vector>

#include "automation/core/EventHandler.h"
#include "automation/core/KqvBase.h"
#include "platform/afx/String.h"

class CDarvoRecording;
class CDarvoTrack;
class CEventRoute;
class CInitDialog;
class CLaserDialog;
class CStageControlDialog;
class CSplashWindow;
class CKqvDarvo;
class CKqvKetra;
class CKqvServices;
class COptions;

class CTools : public CKqvBase, public CEventHandler {
 public:
  struct StepAnswers {
    BOOL resetRecordData = TRUE;
    BOOL applyStartupConfiguration = TRUE;
    BOOL applyBeampathState = TRUE;
    BOOL checkRecordData = TRUE;
    BOOL showScanMessages = TRUE;
  };

  CTools();
  ~CTools() override;

  // Binds the root's connections and joins the event route.
  BOOL Bind(CKqvServices* application, CKqvDarvo* darvo, CKqvKetra* hardware, COptions* options,
            CDarvoRecording* recording);
  // Leaves the event route and forgets the bindings; the boot window goes.
  void Unbind();

  // The boot-progress window for a boot mode (a new window each time), and its end.
  void ShowInitDialog(SHORT bootMode);
  void HideInitDialog();
  CInitDialog* GetInitDialog() const { return initDialog_; }
  // The laser control window: made once, then enabled, shown and raised;
  // FALSE closes it. Showing answers whether it was visible before (so the
  // first showing answers FALSE); closing answers TRUE. FALSE when it cannot
  // be made.
  BOOL ShowLaserWindow(BOOL show);
  CLaserDialog* GetLaserDialog() const { return laserDialog_; }
  // The stage control window, the same way.
  BOOL ShowStageWindow(BOOL show);
  CStageControlDialog* GetStageDialog() const { return stageDialog_; }
  // The splash window: FALSE and nothing shown while the data server's
  // option not to show the logo is set or a splash window exists; else the
  // new window's answer.
  BOOL ShowSplashScreen(BOOL wait);
  BOOL IsSplashScreen() const { return splash_ != nullptr; }
  // TRUE when an attenuator channel of the hardware carries more than one laser line.
  BOOL CanShowAotfSelection();
  // The host's tool windows closed (laser control, stage control, splash, boot progress).
  void CloseToolWindows();

  // Before a scan: FALSE with "No tracks exists.\n" or "No active tracks
  // exists.\n" (error boxes) when nothing would be scanned; else every acquired
  // track is checked against the hardware (a failing check shows its report
  // and answers FALSE; findings are shown in one information box), the
  // acquired laser lines take their tracks' powers, TRUE.
  BOOL CheckTracksBeforeScan();
  // The track updates of the current recording (TrackUpdates.h).
  BOOL UpdateAfterTrackRemoval();
  BOOL UpdateTracksAfterChange(LONG multiplexOrder);
  BOOL CopyChannelSettingsToTracks();
  // 1 at once without a scan; else (stop: the scan halted first) waits
  // while the scan runs, at most max(seconds, 8) seconds on the platform
  // clock: 0 on time-out, else 1.
  LONG WaitForScanEnd(BOOL stop, LONG seconds);
  // The recording's markers (description and triggers) and timers (every
  // value) kept under a setting name in the host's settings, and put back.
  // FALSE when the recording is not bound or nothing is kept under the name.
  BOOL SaveMarkerSetting(CDarvoRecording& recording, LPCSTR name);
  BOOL LoadMarkerSetting(CDarvoRecording& recording, LPCSTR name);
  BOOL SaveTimerSetting(CDarvoRecording& recording, LPCSTR name);
  BOOL LoadTimerSetting(CDarvoRecording& recording, LPCSTR name);

  // The stored configurations (recording ones for mode 0, track ones for
  // mode 1): until the store comes each call is recorded in Calls(); the
  // names are none and the track saves and loads answer TRUE.
  std::vector<CString> GetConfigurationNames(LONG mode);
  BOOL SaveTrackConfiguration(CDarvoTrack& track, LPCSTR name);
  BOOL LoadTrackConfiguration(CDarvoTrack& track, LPCSTR name);
  BOOL LoadRecordingConfiguration(LPCSTR name);
  // The configuration dialog, modal, in that mode over the track wrapper
  // (mode 1), with the user interface's window as parent; TRUE once shown.
  BOOL ShowLoadConfiguration(LONG mode, CDarvoTrack* track);

  // Steps of the log-in, the log-out and the event filter.
  BOOL ResetRecordData();
  BOOL ApplyStartupConfiguration();
  BOOL ApplyBeampathState(BOOL scanning, LONG state);
  BOOL CheckRecordData();
  BOOL ShowScanMessages();
  void ShowLaserDialog();
  // After the hardware took changed values: the current recording's tracks
  // follow the hardware, and the laser dialog, when open, redraws.
  BOOL UpdateTracksFromHardware();
  void RefreshLaserDialog();
  // The data server's option "ShutdownLaserOffOnExit" to the lasers'
  // switch-off-on-exit setting, through the main hardware connection.
  void ApplyLaserOffOnExit();

  // The registry functions (below the maker's key).
  static DWORD GetRegistryDword(LPCSTR section, LPCSTR name);
  static void SetRegistryDword(LPCSTR section, LPCSTR name, DWORD value);
  static double ReadRegistryDouble(LPCSTR section, LPCSTR name);
  static void WriteRegistryDouble(LPCSTR section, LPCSTR name, double value);

  // The 16 macro buttons (0 to 15): each names a project file and a macro,
  // kept under the settings section "Vobrin\MacroButtons".
  static constexpr LONG kMacroButtons = 16;
  CString GetMacroButtonFile(LONG index) const;
  CString GetMacroButtonName(LONG index) const;
  void SetMacroButton(LONG index, LPCSTR caption, LPCSTR file, LPCSTR macro);
  // Empties the button's caption, file and macro and raises event 1003.
  void ClearMacroButton(LONG index);
  // Clears every button that runs this macro of this project file.
  void ClearMacroButtonsOf(LPCSTR projectFile, LPCSTR macro);

  StepAnswers& Answers() { return answers_; }
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  void Initialize() override;

 private:
  void Record(std::string call) { calls_.push_back(std::move(call)); }

  CKqvServices* application_ = nullptr;
  CKqvDarvo* darvo_ = nullptr;
  CKqvKetra* hardware_ = nullptr;
  COptions* options_ = nullptr;
  CDarvoRecording* recording_ = nullptr;
  CEventRoute* route_ = nullptr;
  CInitDialog* initDialog_ = nullptr;
  CLaserDialog* laserDialog_ = nullptr;
  CStageControlDialog* stageDialog_ = nullptr;
  CSplashWindow* splash_ = nullptr;
  StepAnswers answers_;
  std::vector<std::string> calls_;
};
