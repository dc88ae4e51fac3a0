#pragma once
// FakeAutomationHost: the automation host's application class
// Kqv7Application as its clients meet it, in two modes.
// - Scripted: the entry object answers from a script (InitDone TRUE after n
//   polls or never; the answers or error HRESULTs of Initialize, LoginEx,
//   IsLoggedIn, Logout and the other members a client calls at start, login,
//   configuration changes and shutdown); the information, constants and FCS
//   objects answer scripted facts; events are raised on request.
// - Forwarding: every member goes to the real "Kqv7Vba.Application" (its
//   events are raised again to this object's clients; the tool object's
//   calls are logged as the scripted ones), except the tool object when the
//   script asks for the scripted one (its answers are the real host's, the
//   scan-end wait on the real scan control), and the dialog and window
//   members the real host does not
//   serve yet (E_NOTIMPL: splash screen, dialog visibility, closing the
//   dialogs and the image windows), which it answers as done.
// Every call a client makes is logged by name; the script can make some fail.
//
// Register the class object for the process (RegisterFactory) and create by
// CLSID_Kqv7Application. Owner: the client (COM references); the script and
// the log belong to the test. Main thread only.
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "interfaces/automation/IKqvApplication.h"
#include "platform/com/DispatchInterface.h"

namespace yrel::hardware::testing {
class FakeHardwareServer;
}

// The tool functions' members the user-interface root and its command
// groups call, by name.
#define IFAKEKQVTOOLS_MEMBERS(M)                                                                                  \
  M(METHOD, 1, LoadHardwareBootMode, (LONG * BootMode, RETVAL VARIANT_BOOL * result))                               \
  M(METHOD, 2, SaveHardwareBootMode, (LONG BootMode, RETVAL VARIANT_BOOL * result))                                 \
  M(METHOD, 3, MakeScanModeName, (LONG Mode, RETVAL BSTR * text))                                                   \
  M(METHOD, 4, MakeSpecialScanModeName, (LONG Mode, RETVAL BSTR * text))                                            \
  M(METHOD, 5, WaitForScanEnd, (VARIANT_BOOL Stop, LONG Seconds, RETVAL VARIANT_BOOL * ended))                      \
  M(METHOD, 6, DisplayMessage, (LONG Type, BSTR Text, RETVAL LONG * answer))                                        \
  M(METHOD, 7, ConvertSeconds,                                                                                      \
    (DOUBLE Seconds, SHORT * Hours, SHORT * Minutes, SHORT * WholeSeconds, SHORT * Milliseconds, SHORT * Microseconds)) \
  M(METHOD, 8, ShowTubusSliderDialog, (LONG Position, RETVAL VARIANT_BOOL * confirmed))                             \
  YREL_DISP_RW(M, 9, FastTrackSwitch, SHORT)                                                                       \
  M(METHOD, 10, GetSavedTimerSettingNumber, (RETVAL LONG * count))                                                  \
  M(METHOD, 11, GetSavedTimerSettingName, (LONG Index, RETVAL BSTR * name))                                          \
  M(METHOD, 12, GetSavedMarkerSettingNumber, (RETVAL LONG * count))                                                 \
  M(METHOD, 13, GetSavedMarkerSettingName, (LONG Index, RETVAL BSTR * name))                                         \
  M(METHOD, 14, DeleteTimerSetting, (BSTR Name, RETVAL VARIANT_BOOL * deleted))                                      \
  M(METHOD, 15, DeleteMarkerSetting, (BSTR Name, RETVAL VARIANT_BOOL * deleted))                                     \
  M(METHOD, 16, CalculateOptimalPinholes, ())                                                                       \
  M(PROPGET, 17, MicroscopeConfigButtonName, (LONG Index, RETVAL BSTR * text))                                      \
  M(PROPPUT, 17, MicroscopeConfigButtonName, (LONG Index, BSTR text))                                               \
  M(PROPGET, 18, MicroscopeConfigButtonCaption, (LONG Index, RETVAL BSTR * text))                                   \
  M(PROPPUT, 18, MicroscopeConfigButtonCaption, (LONG Index, BSTR text))                                            \
  M(METHOD, 19, MicroscopeConfigButtonDelete, (LONG Index, RETVAL VARIANT_BOOL * deleted))                          \
  M(METHOD, 20, MakeBeamSplitterName, (LONG Channel, RETVAL BSTR * name))                                           \
  M(PROPGET, 21, MacroButtonCaption, (LONG Index, RETVAL BSTR * text))                                              \
  M(PROPPUT, 21, MacroButtonCaption, (LONG Index, BSTR text))                                                       \
  M(PROPGET, 22, MacroButtonPath, (LONG Index, RETVAL BSTR * text))                                                 \
  M(PROPPUT, 22, MacroButtonPath, (LONG Index, BSTR text))                                                          \
  M(PROPGET, 23, MacroButtonName, (LONG Index, RETVAL BSTR * text))                                                 \
  M(PROPPUT, 23, MacroButtonName, (LONG Index, BSTR text))                                                          \
  M(METHOD, 24, MacroButtonDelete, (LONG Index, RETVAL VARIANT_BOOL * deleted))                                        \
  M(METHOD, 25, MakePmtName, (LONG Channel, RETVAL BSTR * name))                                                    \
  M(METHOD, 26, ColorFromWavelength, (LONG Nanometres, RETVAL LONG * color))                                       \
  M(METHOD, 27, GetSavedBleachSettingNumber, (RETVAL LONG * count))                                                 \
  M(METHOD, 28, GetSavedBleachSettingName, (LONG Index, RETVAL BSTR * name))                                        \
  M(METHOD, 29, SaveBleachSetting, (BSTR Name, RETVAL VARIANT_BOOL * saved))                                        \
  M(METHOD, 30, LoadBleachSetting, (BSTR Name, RETVAL VARIANT_BOOL * loaded))                                       \
  M(METHOD, 31, DeleteBleachSetting, (BSTR Name, RETVAL VARIANT_BOOL * deleted))
YREL_DISPINTERFACE(IFakeKqvTools, IFAKEKQVTOOLS_MEMBERS, 0x5E0C1A01, 0x7B2D, 0x4C11, 0x9A, 0x31, 0x6F, 0x2B, 0x11, 0x0D,
                   0x4E, 0x75);

namespace kqv::testing {

struct FakeHostScript {
  // Start.
  bool createFails = false;              // the class object refuses: REGDB_E_CLASSNOTREG
  HRESULT kqv7 = S_OK;                   // get_Kqv7
  HRESULT initialize = S_OK;             // its HRESULT; answer below
  bool initializeAnswer = true;
  int initDoneAfterPolls = 1;            // TRUE at this poll (1 = the first); -1 never
  HRESULT initDone = S_OK;
  HRESULT splash = S_OK;
  HRESULT tools = S_OK, info = S_OK, constants = S_OK, options = S_OK, fcs = S_OK;
  bool handsOutTools = true;             // false: Tools answers S_FALSE and no object
  bool forwardsTools = true;             // forwarding: false hands out the scripted tool object
  bool answersMessageFilter = true;
  HRESULT uninitialize = S_OK;
  // Tools: the saved hardware boot mode.
  bool bootModeSaved = false;
  LONG bootMode = 1;
  // Tools, scripted: the instrument's scan state for WaitForScanEnd, on the
  // clock (a manual one in a test): a stop ends the scan stopTakesMs after it
  // is asked for, unless stopEndsScan is false; a started scan ends by itself
  // scanTakesMs after its start (-1: it runs until stopped); a wait gives up
  // after its seconds with the scan still running. Then the slider dialog's
  // answer and the fast track switch.
  bool scanning = false;
  // What the host's queue serves while a scan starts (the instrument's
  // reports posted meanwhile): called inside each scripted start.
  std::function<void()> whileScanStarts;
  bool stopEndsScan = true;
  LONG stopTakesMs = 0;
  LONG scanTakesMs = -1;
  bool sliderConfirmed = true;
  bool fastTrackSwitch = false;
  // The buttons the next messages of DisplayMessage are answered with, in
  // order (IDOK, IDCANCEL, IDYES, IDNO): each answers one message as that
  // button would, without a box; when none is left the box is shown and the
  // user interface answers it.
  std::vector<LONG> messageAnswers;
  // Tools: the names of the stored timer, marker and bleach settings (a
  // save adds a name not yet stored, in name order; the recording's timer
  // and marker saves keep its timers or markers under the name, which a
  // load of it brings back; a load of a name not stored answers FALSE).
  std::vector<std::string> savedTimers, savedMarkers, savedBleach;
  // Tools: the stand configurations of the eight quick-access buttons (name
  // and caption each) and the beam splitters' filter-set names by channel.
  std::string configButtonNames[8], configButtonCaptions[8];
  std::map<LONG, std::string> beamSplitterNames;
  // Tools: the macro buttons' captions, project files and macro names by button index.
  std::map<LONG, std::string> macroButtonCaptions, macroButtonPaths, macroButtonNames;
  // Session.
  HRESULT isLoggedIn = S_OK;
  bool loggedIn = false;
  HRESULT loginEx = S_OK;
  bool loginAnswer = true;
  HRESULT logout = S_OK;
  bool logoutAnswer = true;
  HRESULT controller = S_OK;             // GetIMicroscopeController; S_OK hands out a stand double
  bool controllerAnswersInterface = true;
  // Not null: GetIMicroscopeController hands out the stand controller
  // itself ("STATIVO.Microscope", its server registered by the test),
  // initialized over this hardware double (the test's, kept alive by it
  // longer than the controller) instead of the stand double, in either
  // mode (forwarding, instead of the real host's).
  yrel::hardware::testing::FakeHardwareServer* standHardware = nullptr;
  HRESULT dyeDatabase = S_OK;            // S_OK hands out a dye database double
  // Configuration changes.
  HRESULT restoreDialogs = S_OK, saveDialogs = S_OK, closeDialogs = S_OK, cancelMacros = S_OK;
  HRESULT showVbaEditor = S_OK;
  bool showVbaEditorAnswer = true;
  HRESULT closeImageWindows = S_OK;
  bool windowsClosed = true;
  // The scan information window (shown and hidden by ShowStatusDialog) and
  // the window members answered as done (full screen, stage, laser and line dialogs).
  bool statusVisible = false;
  HRESULT statusDialog = S_OK;
  HRESULT windowMembers = S_OK;
  // Facts (IKqvInfo, IKqvConstants); a member named in failingFacts fails.
  bool isKqv = true, isKaltor = false, isFcs = false, isZov = false, isFs = false, isTolmarin = false,
       isDizaruzo200D = false, isKaltorLaserModule = false;
  const char* standType = "Drav";  // null: a missing text
  const char* standUlvi = "Ulvi";
  const char* standDrav = "Drav";
  const char* nothingString = "None";  // the entry a list offers for no choice
  std::vector<std::string> failingFacts;
  // The recording (scripted, handed out when hasRecording): its scan mode
  // texts, sizes, time-series flag and tracks in their index order (which is
  // also their multiplex order). A scan start then starts the scan state
  // above and hands out a document that answers nothing.
  struct Track {
    bool acquired = true;
    LONG detectionMode = 0;  // 2 advanced, 3 NDD, 6 camera; any other: a plain scanning track
    bool lambda = false;     // a lambda detection mode answers
    // Pixel averaging: its mode (1 line, 2 frame), method (1 mean, 2 sum) and count.
    LONG samplingMode = 1, samplingMethod = 1, samplingNumber = 1;
    LONG activeChannels = 0;  // acquired detection channels (NumberOfActiveChannels)
    double timeBetweenStacks = 0.0;  // the time series' interval in seconds
    double sampleObservationTime = 0.0;  // the pixel dwell time in seconds
    // Its detection channels in index order: name, channel number (23-26 a
    // camera's mono and red, green, blue), whether acquired, gain and colour.
    struct DetectionChannel {
      std::string name;
      LONG channel = 0;
      bool acquire = false;
      double detectorGain = 0.0;
      LONG color = 0;
    };
    std::vector<DetectionChannel> detectionChannels;
  };
  bool hasRecording = false;
  std::vector<Track> tracks;
  std::string scanMode = "Plane", specialScanMode = "NoSpecialMode";
  LONG framesPerStack = 1, samplesPerLine = 512, linesPerFrame = 512;
  bool timeSeries = false;
  double frameSpacing = 1.0;  // µm between planes
  double sample0Z = 0.0;      // µm from the first plane to the focus
  double zoomX = 1.0, zoomY = 1.0;
  // The time series' start and end: how each comes (start 0 manual, 3 by a
  // trigger, 4 at a time; end 0 manual, 1 by a trigger, 2 at a time), their
  // times of day and trigger lines by name.
  LONG startEvent = 0, stopEvent = 0;
  // The cycles of a time series (read as 1 while timeSeries is false).
  LONG stacksPerRecord = 1;
  // The time series' timers (interval in seconds, trigger lines), and
  // whether a running time series is paused (PauseTimeSeries and
  // ResumeTimeSeries on the entry object, served with a recording).
  struct Timer {
    double interval = 0.0;
    std::string triggerIn, triggerOut;
  };
  std::vector<Timer> timers;
  // The time series' markers (description, trigger lines); SetMarker on
  // the entry object places one (TRUE) only while the scripted scan runs.
  struct Marker {
    std::string description, triggerIn, triggerOut;
  };
  std::vector<Marker> markers;
  bool timeSeriesPaused = false;
  double startTime = 0.0, stopTime = 0.0;
  // The camera frame a camera track takes: binning, super-sampling, size in
  // pixels and offset.
  LONG cameraBinning = 1, cameraSuperSampling = 0, cameraFrameWidth = 0, cameraFrameHeight = 0;
  double cameraOffsetX = 0.0, cameraOffsetY = 0.0;
  std::string startTriggerIn, startTriggerOut, stopTriggerIn, stopTriggerOut;
  std::string objective;
  // CreateBackupRecording hands out a recording of its own holding a copy
  // of these settings; Copy between recordings takes them all.
  // The hardware root (scripted, handed out when hasHardware): its z-drives
  // by name, one selected at a time (-1: none), and its objective revolvers
  // by name (each revolver object starts with the first one selected); a
  // select of an index or a name it lacks selects none.
  bool hasHardware = false;
  std::vector<std::string> zDrives;
  LONG zDriveSelected = -1;
  std::vector<std::string> revolvers;
  // The selected z-drive (every drive alike; 0, FALSE or nothing while none
  // is selected): its type (1 galvo stage, 2 piezo stage, 3 piezo
  // objective), its position range and largest scan in µm, the revolver
  // position that carries a piezo objective (-1: none) and whether
  // levelling with the focus succeeds. As the simulated instrument's.
  LONG zDriveType = 1;
  double zDriveMinPosition = -90.0, zDriveMaxPosition = 90.0, zDriveMaxScanSize = 180.0;
  LONG zDriveObjectivePosition = -1;
  bool zDriveLevels = true;
  // The focus drive: whether one is selected, its position in µm (a put or
  // a relative move takes it there at once), the smallest stack interval
  // and the refraction correction.
  bool focusSelected = true;
  double focusPosition = 0.0, focusMinStackStep = 0.1, refractionCorrection = 1.0;
  // The cameras, each with its modes (a new cameras object has the first
  // camera selected; a mode past the last answers zeros).
  struct CameraMode {
    LONG width = 0, height = 0, binning = 1, superSampling = 0;
    bool rgb = false;
  };
  std::vector<std::vector<CameraMode>> cameras;
  // The trigger lines by name.
  std::vector<std::string> triggersIn, triggersOut;
  // The point detectors by name, in their order (a new detectors object
  // has the first one selected; names are matched with case; with none
  // selected every fact is 0 but one spectral channel): the voltage range,
  // the spectral channels and their bandwidth in nm. As the simulated
  // instrument's.
  struct Pmt {
    std::string name;
    double minVoltage = 200.0, maxVoltage = 1000.0;
    LONG spectralChannels = 1;
    double spectralBandwidth = 350.0;
  };
  std::vector<Pmt> pmts;
  // The scan control: the pixel dwell time in seconds of each scan speed
  // from 0 (a speed past the last has the last one's; a track past the
  // recording's has none), a dwell time's speed being the one nearest to it
  // (the higher of equals); the frame time; the scan field's height at zoom
  // 1 of the visible and the whole field; the phase shifts; the samples of a
  // point scan. Its scan state is the instrument model's above.
  std::vector<double> dwellTimes = {2.048e-4, 2.048e-4, 1.024e-4, 5.12e-5, 2.56e-5,
                                    1.28e-5,  6.4e-6,   3.2e-6,   2.51429e-6, 1.6e-6};
  // Whether each speed's dwell time is divided by the recording's zoom X
  // (a smaller field at the same line rate).
  bool dwellTimesFollowZoom = false;
  double frameTime = 0.0;
  double fieldHeight = 997.549, wholeFieldHeight = 1693.25;
  double phaseShiftX = 0.0, phaseShiftY = 0.0;
  LONG pointScanSamples = 1000;
  // The stand's tube slider (scripted): its position (1 scanning, 3
  // eyepiece, 4 TV), its kind (2 motorized) and whether it takes a move.
  LONG systemState = 1, systemKind = 2;
  bool systemMoves = true;
  // Calls that fail (E_FAIL, nothing done, logged with " failed"), by the
  // name they are logged with: the tool functions ("Tools.WaitForScanEnd"),
  // the system state's read and move in forwarding mode
  // ("Info.GetSystemState", "Info.SetSystemState"), the scan, recording and
  // document members of the entry object ("StartContinuousScan",
  // "CreateBackupRecording", "SetMarker", the file members as
  // "SaveRecording"), of the recording ("Recording.Copy",
  // "Recording.StackDepth", "Recording.SaveTimerSetting" and its load and
  // the marker ones alike) and of the hardware ("Hardware.KetraFocus",
  // "Hardware.KetraPmts", "Zfin.GetMaxScanSize", "Focus.Position",
  // "Focus.MoveRelative", "Pmts.Select").
  std::vector<std::string> failingCalls;
  // The file and processing members (scripted): the answer of each dialog,
  // calculation, save and export (a database opened, a document made by an
  // import or a copy of the recording's window when it is true and there is
  // a recording), and the image databases used last, most recent first.
  bool fileAnswer = true;
  std::vector<std::string> recentDatabases;
  // FCS pages: each answers this (Evaluate below); a failing call when fcsPagesFail.
  bool fcsPageAnswer = true;
  bool fcsEvaluateAnswer = false;
  bool fcsPagesFail = false;
};

class FakeAutomationHost {
 public:
  // The script the next created application plays (scripted mode).
  static FakeHostScript& Script();
  static void ResetScript();
  // Whether the next created application forwards to the real host.
  static void Forward(bool forward);
  // Registers (revokes) the class object of CLSID_Kqv7Application for this process.
  static HRESULT RegisterFactory(DWORD* cookie);
  static HRESULT RevokeFactory(DWORD cookie);
  // The calls made on the applications and their objects since the last Take, in order.
  static std::vector<std::string> TakeCalls();
  static std::vector<std::string> Calls();
  // Applications alive (created and not yet destroyed).
  static int Alive();
  // Recording documents handed out and not yet let go.
  static int DocumentsAlive();
  // Raises events on the clients of the last created application.
  static HRESULT FireEvent(LONG number, const VARIANT& value);
  static HRESULT FirePropertyEvent(LONG number, const char* objectName, LONG property, const VARIANT& value);
  // Raises the stand controller's and the dye database's events (their doubles, last handed out).
  static HRESULT FireControllerEvent(LONG number, const VARIANT& value);
  static HRESULT FireDyeDatabaseChange(LONG change, const char* folder, const char* dye);
  // The entry object (Kqv7) of the last created application, a new
  // reference, or null: in forwarding mode the test reads the real host through it.
  static IKqv* EntryObject();
  // How often the stand double was told DeInitialize.
  static int ControllerDeInitializations();
};

}  // namespace kqv::testing
