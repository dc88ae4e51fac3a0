#pragma once
// CTools: the tool functions of the root object: the registry store, the
// stored track, recording, bleach, marker and timer configurations, the
// tool windows and small tools, and the recording and beam-path steps of
// the log-in, the log-out and the event filter. It listens to the host's
// events while it is bound (the handler list of the event route). The
// steps of the log-in and the event filter are noted in Calls() as they run.
//
// Owner: the root object. Threads: the host's main thread.
#include <functional>
#include <string>
#include <vector>

#include "automation/core/EventHandler.h"
#include "automation/core/KqvBase.h"
#include "automation/tools/TileScan.h"
#include "platform/afx/String.h"
#include "platform/registry/Registry.h"  // the store's member names follow its macros

class CDarvoRecording;
struct IMicroscopeSettings;
class CDarvoTrack;
class CDarvoDetectionChannel;
class CDarvoDataChannel;
class CEventRoute;
class CInitDialog;
class CLaserDialog;
class CLaserDialogKaltor;
class CSpectraDialog;
class CAOTFSelectDlg;
class CStageControlDialog;
class CSplashWindow;
class CKqvDarvo;
class CKqvKetra;
class CKqvServices;
class COptions;

class CTools : public CKqvBase, public CEventHandler {
 public:
  CTools();
  ~CTools() override;

  // Binds the root's connections and joins the event route.
  BOOL Bind(CKqvServices* application, CKqvDarvo* darvo, CKqvKetra* hardware, COptions* options,
            CDarvoRecording* recording);
  // Leaves the event route and forgets the bindings; every tool window goes,
  // the splash window too.
  void Unbind();

  // The boot-progress window, shown and closed as the laser window below;
  // made with the boot mode of the call that makes it (a window that is
  // still open keeps its mode). HideInitDialog closes it.
  BOOL ShowInitDialog(BOOL show, SHORT bootMode);
  void HideInitDialog();
  CInitDialog* GetInitDialog() const { return initDialog_; }
  // The laser control window: made once, then enabled, shown and raised;
  // FALSE closes it. Showing answers whether it was visible before (so the
  // first showing answers FALSE); closing answers TRUE. FALSE when it cannot
  // be made.
  BOOL ShowLaserWindow(BOOL show);
  CLaserDialog* GetLaserDialog() const { return laserDialog_; }
  // The stage control window, the same way; the spectra window (with the
  // track of a multiplex order shown) and the laser-line selection window
  // (made without a parent) too. With the KALTOR laser module the laser
  // window is its edition's (GetKaltorLaserDialog).
  BOOL ShowStageWindow(BOOL show);
  BOOL ShowSpectraDialog(BOOL show);
  void SetSpectraDialogDisplayTrack(LONG multiplexOrder);
  BOOL ShowAOTFSelectDialog(BOOL show);
  CSpectraDialog* GetSpectraDialog() const { return spectraDialog_; }
  CAOTFSelectDlg* GetAOTFSelectDialog() const { return aotfSelectDialog_; }
  CLaserDialogKaltor* GetKaltorLaserDialog() const { return kaltorLaserDialog_; }
  // The modal scanner calibration (a running correlation measurement is
  // stopped first); TRUE when it ended with OK.
  BOOL ShowScannerCalibDialog();
  CStageControlDialog* GetStageDialog() const { return stageDialog_; }
  // The stage window's tile scan on the hardware's stage and scan control,
  // one frame scan per tile started as the host starts scans.
  CTileScan::Devices TileScanDevices();
  // The splash window: FALSE and nothing shown while the data server's
  // option not to show the logo is set or a splash window exists; else the
  // new window's answer.
  BOOL ShowSplashScreen(BOOL wait);
  BOOL IsSplashScreen() const { return splash_ != nullptr; }
  CSplashWindow* GetSplashScreen() const { return splash_; }
  // TRUE when an attenuator channel of the hardware carries more than one laser line.
  BOOL CanShowAotfSelection();
  // The host's tool windows closed (laser control, spectra, laser-line
  // selection, stage control, boot progress); the splash window closes itself.
  void CloseToolWindows();

  // Before every scan of the current recording: FALSE with an error box
  // when it has no tracks, no acquired track other than a ratio track, or an
  // acquired track without acquiring channels (all lines found so far in the
  // box). Then the recording's lasers follow the hardware's (added where
  // missing; on with the laser's power, or off with power 0), the notes of
  // lasers that are off go to the information window, TRUE.
  BOOL CheckActiveTracks();
  // One track's channels: FALSE (with a line) when it has no acquiring
  // channel and is no bleach track; a line for each acquired illumination
  // channel whose laser is off (not with the KALTOR laser module).
  BOOL CheckTrackChannels(CDarvoTrack& track, CString& text);
  // The track updates of the current recording (TrackUpdates.h).
  BOOL UpdateAfterTrackRemoval();
  // The track coupling of the program options (TrackUpdates.h): the shared
  // track data with a track that is no template (-1: none), the fast track
  // switch, and the source of a detection channel's settings.
  BOOL ApplyTrackDataForAll(LONG excludedOrder);
  BOOL ApplyFastTrackSwitch();
  static BOOL FindAcquiringDetectionTrack(CDarvoRecording& recording, LONG channel, LONG* order);
  // Whether a data channel of the track of that order may be switched (on):
  // never during a scan (no message); always for no name and the spectral
  // outputs RS1 to RS8; FALSE without the track or either channel of the
  // name; switching a channel on past the track's maximum of active channels
  // says so in an information box and answers FALSE.
  BOOL CanEnableChannel(LONG multiplexOrder, LPCSTR name, BOOL switchingOn);
  // The acquire flags of the current recording made consistent
  // (ChannelAcquisition.h); FALSE when a track or channel cannot be bound.
  BOOL UpdateChannelAcquire();
  // A ratio channel switched off with its sources cleared; source detection
  // channels whose data channels do not acquire are switched off.
  void ReleaseRatioChannel(CDarvoRecording& recording, CDarvoDataChannel& ratio);
  // The scan-end wait: the stage window's tile scan stopped first (stop),
  // then the scan control's stop-and-wait: 1 at once without a scan, else
  // (stop: the scan halted first) the platform clock's sleeps while the scan
  // runs, at most max(seconds, 8) seconds: 0 on time-out, else 1.
  LONG WaitForScanEnd(BOOL stop, LONG seconds);
  // Every acquiring channel of the acquired normal tracks gets the pinhole
  // whose optical section is twice the recording's z-step; own event 1001.
  void CalculateOptimalPinholes();
  // The bisection for a wanted section thickness (set, to a spectral
  // channel's whole group) or Airy size (returned).
  static void SetOptimalPinhole(CDarvoDetectionChannel& channel, double thickness);
  static double CalcPinholeDiameterFromAiry(CDarvoDetectionChannel* channel, double airy);

  // Stored configurations (below the maker's key). Every save writes the
  // new configuration under a staging key and puts it in the old one's
  // place only when complete: a failed save keeps the old one and says so.
  // A stored track under a key (any kind), its parts, and the readers.
  BOOL SaveTrackSettings(CDarvoTrack& track, LPCSTR key);
  BOOL SaveBeamSplitters(CDarvoTrack& track, LPCSTR key);
  BOOL SaveIlluminationChannels(CDarvoTrack& track, LPCSTR key);
  BOOL SaveTransmissionBeampath(CDarvoTrack& track, LPCSTR key);
  BOOL LoadBeamSplitters(CDarvoTrack& track, LPCSTR key);
  BOOL LoadIlluminationChannels(CDarvoTrack& track, LPCSTR key);
  BOOL LoadTransmissionBeampath(CDarvoTrack& track, LPCSTR key);
  // Kinds: 0 normal track of a recording, 1 and 4 ratio, 2 bleach of a
  // recording, 3 track configuration, 5 bleach setting.
  BOOL LoadTrackSettings(CDarvoTrack& track, LPCSTR key, LONG kind);
  // Named track configurations ("UI\Settings").
  BOOL SaveConfigurationSetting(CDarvoTrack* track, LPCSTR name);
  BOOL LoadConfigurationSetting(CDarvoTrack* track, LPCSTR name);
  // The program options' start-up configuration into the first track.
  BOOL LoadDefaultConfiguration();
  // Recording configurations ("UI\RecordSettings").
  BOOL SaveRecording(LPCSTR name);
  BOOL LoadRecording(LPCSTR name);
  // The last session's recording ("UI\LastSession"), kept at the log-out
  // as a recording configuration, every track with its own channels, lines,
  // powers and gains, with the recording's name, its scan mode (of the scan
  // buttons) and the stack's interval;
  // after the next log-in it replaces the default recording unless a
  // start-up configuration is chosen (FALSE then, and when none is kept or
  // it does not suit the recording's mode).
  BOOL KeepLastSession();
  BOOL RestoreLastSession();
  // Bleach settings ("UI\BleachSettings") of the recording's bleach track.
  BOOL LoadBleachSetting(LPCSTR name);
  BOOL SaveBleachSetting(LPCSTR name);
  BOOL DeleteBleachSetting(LPCSTR name);
  static LONG GetSavedBleachSettingNumber();
  static CString GetSavedBleachSettingName(LONG index);
  // Marker and timer settings ("UI\Marker", "UI\Timer"): every marker
  // saved under its name; loading sets "Marker1" up to the recording's count.
  BOOL SaveMarkerSetting(CDarvoRecording* recording, LPCSTR name);
  BOOL LoadMarkerSetting(CDarvoRecording* recording, LPCSTR name);
  BOOL DeleteMarkerSetting(LPCSTR name);
  static LONG GetSavedMarkerSettingNumber();
  static CString GetSavedMarkerSettingName(LONG index);
  BOOL SaveTimerSetting(CDarvoRecording* recording, LPCSTR name);
  BOOL LoadTimerSetting(CDarvoRecording* recording, LPCSTR name);
  BOOL DeleteTimerSetting(LPCSTR name);
  static LONG GetSavedTimerSettingNumber();
  static CString GetSavedTimerSettingName(LONG index);

  // The configuration dialog's names (recording ones for mode 0, track
  // ones for mode 1) and its two calls.
  std::vector<CString> GetConfigurationNames(LONG mode);
  BOOL SaveTrackConfiguration(CDarvoTrack& track, LPCSTR name) { return SaveConfigurationSetting(&track, name); }
  BOOL LoadTrackConfiguration(CDarvoTrack& track, LPCSTR name) { return LoadConfigurationSetting(&track, name); }
  BOOL LoadRecordingConfiguration(LPCSTR name) { return LoadRecording(name); }
  // Removes a stored configuration (recording ones for mode 0, track ones
  // otherwise), asking first; TRUE when it is gone.
  BOOL DeleteConfiguration(LONG mode, LPCSTR name);
  // The current recording acquires with a lambda track.
  BOOL InLambdaMode();
  // The configuration dialog, modal, in that mode over the track wrapper
  // (mode 1), with the user interface's window as parent; TRUE once shown.
  BOOL ShowLoadConfiguration(LONG mode, CDarvoTrack* track);

  // Steps of the log-in, the log-out and the event filter.
  // The current recording emptied and filled with the default scan
  // parameters, the hardware's lasers, seven markers, six timers and the
  // tracks "Track", "Lambda", "Bleach1" and "Ratio1" (those the rules
  // allow), own events off meanwhile and 1002 raised at the end. FALSE only
  // without a current recording.
  BOOL ResetRecordData();
  // The log-in's start-up configuration (LoadDefaultConfiguration).
  BOOL ApplyStartupConfiguration();
  // The light path: the stand's microscope mode and the scan controller's
  // reflected and transmitted beam-path locks for a scan (scanning) or
  // none, at a tube slider state (0: the current one), by the beam-path
  // lock. FALSE, nothing called, without the scan controller, the stand or
  // the slider's state; else FALSE at the first call that fails.
  BOOL ApplyBeampathState(BOOL scanning, LONG state);
  // Keeps the lock and switches the light path for the scan state as it is.
  BOOL LockBeampath(BOOL lock);
  BOOL GetBeampathLock() const { return beampathLock_; }
  // The stand's laser-scanning settings into every track that is not
  // camera-only (nothing with the slider at the camera; nothing, TRUE, at
  // the other positions), own event 1020 after; FALSE when the stand cannot
  // be read.
  BOOL UpdateCondensorAperture();
  BOOL UpdateCondensorFrontlens();
  BOOL UpdateCondensorFilter();
  BOOL UpdateFieldStop();
  BOOL UpdateTransmissionFilter();
  BOOL UpdateTubeLens();
  BOOL UpdateHalogenLamp();
  BOOL UpdateHboLamp();
  // The hardware server's property events: the stand's changes follow into
  // the tracks, a scan end of "Dsp1" and a state change switch the light
  // path, an attenuator change checks the recording.
  void OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG* propertyNumber,
                       const VARIANT* parameter) override;
  // The current recording checked against the hardware and repaired:
  // objective, lasers (and their powers to the hardware), markers, timers,
  // tracks, attenuator lines, triggers and the first track's speed; then the
  // tracks coupled. Repairs in one information window, a failure in the
  // error box " CheckRecording failed!" (FALSE). A recording without tracks
  // is rebuilt (FALSE).
  BOOL CheckRecordData();
  // The light check after the attenuators changed: every track's
  // illumination channels against the hardware's lines, own event 1002.
  BOOL CheckTracks();
  // The attenuator lines the acquired illumination channels ask for: a
  // switchable channel switched, a tunable one tuned. FALSE when a track or
  // channel cannot be bound.
  BOOL CheckLaserLines(CDarvoRecording& recording);
  // The scan controller's pending messages in the information window; TRUE.
  BOOL ShowScanMessages();
  // The data server's request for the laser window: shown as ShowLaserWindow(TRUE).
  void ShowLaserDialog();
  // After the hardware took changed values: the current recording's tracks
  // follow the hardware, and the laser dialog, when open, redraws.
  BOOL UpdateTracksFromHardware();
  void RefreshLaserDialog();
  // The data server's option "ShutdownLaserOffOnExit" to the lasers'
  // switch-off-on-exit setting, through the main hardware connection.
  void ApplyLaserOffOnExit();

  // Small tools: seconds split into hours to microseconds (nothing
  // written unless all five are given); the colour 0x00BBGGRR of a
  // wavelength (0 outside 101 to 1199 nm); whether a file (not a folder)
  // opens for reading (mode 1: reading and writing).
  static void ConvertSeconds(double seconds, SHORT* hours, SHORT* minutes, SHORT* secs, SHORT* milliseconds,
                             SHORT* microseconds);
  static LONG ColorFromWavelength(LONG nanometres);
  static BOOL IsFileExist(LPCSTR name, SHORT mode);
  // The service-password gate: TRUE without a question while "UI"
  // "DisableServicePassword" is set or the run was granted; else the
  // password question (CPasswordDlg), TRUE when it ended with OK.
  BOOL DoPasswordCheckDialog();
  // Tests: the run's grant forgotten.
  static void ForgetServicePasswordGrant();
  // The data server's tube slider dialog (its member 101).
  BOOL ShowTubusSliderDialog(LONG position);

  // The registry functions (below the maker's key).
  static DWORD GetRegistryDword(LPCSTR section, LPCSTR name);
  static void SetRegistryDword(LPCSTR section, LPCSTR name, DWORD value);
  static double ReadRegistryDouble(LPCSTR section, LPCSTR name);
  static void WriteRegistryDouble(LPCSTR section, LPCSTR name, double value);

  // The registry store: keys relative to the maker's key of the current
  // user (SettingsRegistry.h). Readers and writers of values create a
  // missing key; a value of another type than asked reads as missing.
  static BOOL RegExistKey(LPCSTR key);
  static BOOL RegCreateKey(LPCSTR key);
  static BOOL RegValueExists(LPCSTR key, LPCSTR name);
  static CString GetRegStringValue(LPCSTR key, LPCSTR name);
  // Empty text deletes the value.
  static void SetRegStringValue(LPCSTR key, LPCSTR name, LPCSTR text);
  static LONG GetRegLongValue(LPCSTR key, LPCSTR name);
  static void SetRegLongValue(LPCSTR key, LPCSTR name, LONG value);
  // Kept as "%le" text, read back as its first number.
  static double GetRegDoubleValue(LPCSTR key, LPCSTR name);
  static void SetRegDoubleValue(LPCSTR key, LPCSTR name, double value);
  static LONG RegCountSubKeys(LPCSTR key);
  static CString RegSubkeyName(LPCSTR key, LONG index);
  // The key and every key below it; the empty path is refused (FALSE).
  static BOOL RegDeleteKey(LPCSTR key);
  // "LastBootMode" in "UI"; both TRUE (a missing mode reads 0).
  static BOOL SaveHardwareBootMode(LONG bootMode);
  static BOOL LoadHardwareBootMode(LONG* bootMode);
  // "Top" and "Left" in "UI\WindowPositions\<name>" (0 when missing).
  static void SaveWindowPosition(LPCSTR name, LONG top, LONG left);
  static void LoadWindowPosition(LPCSTR name, LONG* top, LONG* left);

  // Channel types and the names made from them (ChannelNames.h, ModeNames.h).
  static LONG GetChannelTypeFromName(LPCSTR name);
  static CString MakeChannelName(LONG type);
  static CString MakeFilterSetName(LONG type);
  static CString MakePmtName(LONG type);
  static CString MakePinholeName(LONG type);
  static CString MakeAmplifierName(LONG type);
  static CString MakeIntegratorName(LONG type);
  static CString MakeBeamSplitterName(LONG type);
  static CString MakeMonitorFilterSetName(LONG channel);
  static CString MakeRatioChannelName(LONG number);
  static CString MakeScanModeName(LONG mode);
  static CString MakeSpecialScanModeName(LONG mode);
  static CString MakeMarkerName(LONG number);
  static CString MakeTimerName(LONG number);
  // The illumination channel of a hardware laser line (1-based): "%ld", or
  // "%ld (%ld-%ld)" for a tunable line; empty when the line cannot be read.
  CString MakeIlluminationChannelName(LONG line);
  // TRUE when the hardware has that filter set and it holds that filter;
  // the filter set stays selected in the hardware wrapper.
  BOOL IsFilterInFilterSet(LPCSTR filterSet, LPCSTR filter);

  // The relative keys of the user interface's settings (below the maker's
  // key), and the maker's key itself with its closing backslash.
  static CString GetSettingKey();
  static CString GetBleachConfigurationKey();
  static CString GetRecordConfigurationKey();
  static CString GetLastSessionKey();
  static CString GetMacroButtonKey();
  static CString GetMicroscopeConfigButtonKey();
  static CString GetDisplayKey();
  static CString GetWindowPositionKey();
  static CString GetMarkerKey();
  static CString GetTimerKey();
  static CString GetUiKey();
  static CString GetMakerKey();
  // HOMEDRIVE followed by HOMEPATH; empty when either is missing.
  static CString GetUserPath();
  // The user's macro buttons ("Macro%ld", "Macro%ldFile", "Macro%ldName")
  // and microscope configuration buttons ("Configuration%ld",
  // "Configuration%ldName"); empty text removes a value. Deleting removes
  // the button's values and raises own event 1003 or 1008; TRUE.
  static CString GetMacroButtonCaption(LONG index);
  static void SetMacroButtonCaption(LONG index, LPCSTR text);
  static CString GetMacroButtonPath(LONG index);
  static void SetMacroButtonPath(LONG index, LPCSTR text);
  static CString GetMacroButtonName(LONG index);
  static void SetMacroButtonName(LONG index, LPCSTR text);
  static BOOL MacroButtonDelete(LONG index);
  // The 16 macro buttons (0 to 15); deletes every one that runs this macro
  // of this project file.
  static constexpr LONG kMacroButtons = 16;
  static void ClearMacroButtonsOf(LPCSTR projectFile, LPCSTR macro);
  static CString GetMicroscopeConfigButtonCaption(LONG index);
  static void SetMicroscopeConfigButtonCaption(LONG index, LPCSTR text);
  static CString GetMicroscopeConfigButtonName(LONG index);
  static void SetMicroscopeConfigButtonName(LONG index, LPCSTR text);
  static BOOL MicroscopeConfigButtonDelete(LONG index);

  // The default recording's parts added to a recording: the hardware laser
  // at an index or of a name, "Marker<index + 1>", "Timer<index + 1>", and
  // the tracks "Track", "Lambda", "Ratio1" and "Bleach1" (FALSE when refused).
  BOOL AddLaserByIndex(CDarvoRecording& recording, LONG index);
  BOOL AddLaser(CDarvoRecording& recording, LPCSTR name);
  static BOOL AddMarker(CDarvoRecording& recording, LONG index);
  static BOOL AddTimer(CDarvoRecording& recording, LONG index);
  static BOOL AddNormalTrack(CDarvoRecording& recording);
  static BOOL AddLambdaTrack(CDarvoRecording& recording);
  static BOOL AddRatioTrack(CDarvoRecording& recording);
  static BOOL AddBleachTrack(CDarvoRecording& recording);
  // The tracks' multiplex orders made unique and gap-free (the ratio
  // sources follow); FALSE without a recording or when a track cannot be
  // bound.
  static BOOL RenumberMultiplexOrder(CDarvoRecording* recording);

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  void Initialize() override;

 private:
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  // A configuration written under the staging key of key and put in its
  // place; FALSE (the old one kept, the error shown) when anything failed.
  BOOL SaveStaged(const CString& key, const std::function<BOOL(LPCSTR)>& write);
  // The current recording as a recording configuration under key, and such
  // a configuration into the current recording (named name, unless null).
  BOOL StoreRecording(const CString& key);
  BOOL LoadStoredRecording(const CString& key, LPCSTR name);
  // Whether a load replaces the part that program option names (every part
  // while the last session comes back).
  BOOL LoadsPart(SHORT (COptions::*option)());
  BOOL SaveMarkersOrTimers(CDarvoRecording* recording, LPCSTR name, bool timers);
  BOOL LoadMarkersOrTimers(CDarvoRecording* recording, LPCSTR name, bool timers);
  BOOL DeleteSetting(const CString& folder, LPCSTR name);
  // The track wrapper of the recording's last track of a kind.
  BOOL AttachTrack(CDarvoTrack& track, IDispatch* dispatch);
  BOOL IsHardwareScanning();
  // CheckRecordData's steps inside its hardware lock; FALSE on a failure.
  BOOL RepairRecording(CDarvoRecording& recording, CString& text);
  BOOL CheckTracksIllumination();
  // An acquired camera-only track in the current recording.
  BOOL HasAcquiredCameraTrack();
  BOOL UpdateTracksFromStand(const std::function<BOOL(IMicroscopeSettings*)>& read,
                             const std::function<BOOL(CDarvoTrack&)>& write);
  // The default recording's content (ResetRecordData's steps inside its lock).
  void BuildDefaultRecording(CDarvoRecording& recording);

  CKqvServices* application_ = nullptr;
  CKqvDarvo* darvo_ = nullptr;
  CKqvKetra* hardware_ = nullptr;
  COptions* options_ = nullptr;
  CDarvoRecording* recording_ = nullptr;
  BOOL everyPart_ = FALSE;  // while the last session is loaded
  CEventRoute* route_ = nullptr;
  CInitDialog* initDialog_ = nullptr;
  CLaserDialog* laserDialog_ = nullptr;
  CStageControlDialog* stageDialog_ = nullptr;
  CSplashWindow* splash_ = nullptr;
  CLaserDialogKaltor* kaltorLaserDialog_ = nullptr;
  CSpectraDialog* spectraDialog_ = nullptr;
  CAOTFSelectDlg* aotfSelectDialog_ = nullptr;
  BOOL beampathLock_ = FALSE;
  // A stored-configuration error already shown during this save.
  BOOL storeErrorShown_ = FALSE;
  std::vector<std::string> calls_;
};
