#pragma once
// CScanCommandGroup: the 67 "Scan." commands: starting, stopping and
// finishing the acquisitions, scan mode and page, direction and its
// correction, data depth, frame size, zoom, rotation and offset, speed,
// averaging, regions, the camera format and the state texts. It keeps no
// scan settings: every value is read from the host's current recording,
// its tracks and the hardware objects when asked, and every change is
// written there; changes are announced by record id.
//
// Owner: the root, which creates it after login (one COM reference), hands
// it the host's objects and the stand controller, and releases it at
// logout. Main thread only; no locks. The host's tool functions and
// options are reached by member name.
#include <memory>
#include <string>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraCameras.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraObjectiveRevolver.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/ListItem.h"
#include "uiroot/framework/MicroscopeLinks.h"
#include "uiroot/framework/SharedValueListener.h"
#include "uiroot/groups/scan/ScanSnapshots.h"
#include "uiroot/groups/scan/TrackFacts.h"

namespace frontis {

class CScanCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                          public CSharedValueListener,
                          public CAutomationLinks,
                          public CMicroscopeLinks,
                          public CCommandGroup<CScanCommandGroup> {
 public:
  BEGIN_COM_MAP(CScanCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 67;
  // The host's scan mode and special scan mode enumerators.
  enum Mode { kPoint = 0, kLine = 1, kLineSelect = 2, kFrame = 3, kStack = 4, kZScan = 5 };
  enum Special { kNoSpecial = 0, kFocusStep = 1, kOnTheFly = 2, kZScanner = 3, kZfinStep = 4 };
  enum RunState { kIdle = 0, kFindPending = 1, kFastScanActive = 2 };
  static constexpr LONG kStopWaitSeconds = 8;
  static constexpr DWORD kStopSettleMs = 50, kScanPollMs = 10;
  static constexpr LONG kMaxRangeSlices = 1024;

  CScanCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base hand-over, then the revolver (selected), the focus, the lists
  // and the settings snapshot; E_FAIL when any of them fails.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  // --- callbacks (ids as the command table gives them) ---
  int IsVisibleScan(LONG id);
  int IsEnabledScan(LONG id);
  int IsCheckedScan(LONG id);
  BOOL ExecuteScan(LONG id);
  double GetMinimumScan(LONG id);
  double GetMaximumScan(LONG id);
  double GetDoubleScan(LONG id);
  BOOL SetDoubleScan(LONG id, double value);
  LONG GetLongScan(LONG id);
  BOOL SetLongScan(LONG id, LONG value);
  BOOL GetStringScan(LONG id, CCommandText& text);
  LONG GetListSizeScan(LONG id);
  BOOL GetListStringScan(LONG id, LONG index, CCommandText& text);
  BOOL SelectListScan(LONG id, LONG index);
  // The pixel counts and the speed fail the query when they cannot be read.
  STDMETHOD(GetLongValue)(LONG lHandle, LONG* plValue) override;

  // --- events ---
  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  // --- state, for tests ---
  int GetPage() const { return page_; }
  int GetRunState() const { return runState_; }
  bool IsLineScanPending() const { return lineScanPending_; }

 private:
  // Host objects.
  IDarvoRecording* Rec() const { return recording_; }
  IKetraScancontrol* Scan() const { return scan_; }
  void ReleaseScanObjects();

  // Tool functions by name.
  bool ModeText(const char16_t* member, LONG value, std::u16string& text);
  bool WaitForScanEnd(bool stop, LONG seconds);
  bool WaitThroughScanControl(bool stop, LONG seconds);
  static void PumpFor(DWORD ms);
  void ShowMessage(UINT resource, ...);
  bool SliderDialog(LONG position);

  // Modes.
  int ScanMode();          // the enumerator the recording's text names, -1 when none or unreadable
  int SpecialScanMode();
  bool ModeIs(std::initializer_list<int> modes);
  bool WriteScanMode(int mode);
  bool WriteSpecialScanMode(int mode);

  // Tracks (a new reference each, or null).
  IDarvoTrack* TrackByOrder(LONG order);
  IDarvoTrack* FirstScanningTrack();
  bool FetchCurrentTrack();
  bool CameraMode() { return IsCameraTrack(currentTrack_); }
  bool AnyAcquiredCameraTrack();
  bool MixOfCameraAndScanning();
  bool Track0Long(HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(LONG*), LONG& value);
  bool Track0SamplingNonZero();
  bool BitsPerSample(LONG& bits);
  bool SetBitsPerSample(LONG bits);
  bool NotScanning();
  bool IsScanningNow(bool& scanning);
  bool BleachConfigured();

  // Run commands.
  // The user's scan over the current window's unsaved image asks first, as
  // closing it would; false when the user cancelled (the scan does not start).
  bool MayScanOverCurrentImage();
  // Whether the data server has no plane image to show a line scan's line
  // on in the window it would scan into.
  bool LineScanNeedsOverview();
  // The settings of before the overview come back into the recording.
  void RestoreSelectionBackup();
  bool StopAndWait();
  bool StandPositionCheck();
  bool StackRangeCheck(bool& passed);
  bool SingleOrContinuous(bool continuous);
  bool TemporarySettingsScan(LONG id);
  bool FastXYScan();
  bool Find();
  void EndOfFind();
  bool RangeSelectionScan();
  bool TimeSeriesScan(bool bleach);
  bool MeanOfRoisScan();
  void LineScanAfterSelection();
  void FastScanEndCheck();
  bool RunCommand(LONG id);
  void AnnounceBackupFailure();

  // Mode commands.
  bool SetScanModeCommand(LONG id);
  bool WriteTarget(int target);

  // Frame size, geometry, speed.
  bool ReadPixels(LONG id, LONG& value);
  bool GetSpeed(LONG& speed);
  bool SetSpeed(LONG speed);
  bool ReapplySpeed();
  bool SetZoom(double zoom);
  bool FrameSizePreset(LONG id);
  bool OffsetStep(LONG id);
  bool DefaultField();
  bool OffsetValue(bool x, double& value);
  bool SetOffset(bool x, double value);
  bool Spacing(bool x, double& value);
  double OffsetHalfRange(bool x);
  double PixelsMaximum(bool x);
  bool PixelTimeText(CCommandText& text);
  bool ScanTimeText(CCommandText& text);

  // Lists.
  CListItemArray* ListOf(LONG id);
  bool BuildAverageModes();
  bool BuildAverageMethods();
  bool BuildAverageNumbers();
  bool BuildLineSteps();
  bool BuildCameraFormats();
  bool CameraAveragingFix();
  bool ListSetting(LONG id, LONG& value);
  bool ApplyListValue(LONG id, LONG value);
  int FindCameraFormat();
  bool ApplyCameraFormat(LONG mode);
  IKetraCameras* Cameras();  // selected camera 0, a new reference, or null

  // Announcements.
  void Announce(std::initializer_list<LONG> ids);
  void AnnounceRange(LONG first, LONG last);
  void AnnounceScanStart();
  void AnnounceModeChange();

  IDarvoRecording* recording_ = nullptr;
  IKetraScancontrol* scan_ = nullptr;
  IKetraObjectiveRevolver* revolver_ = nullptr;
  IKetraFocus* focus_ = nullptr;
  IDarvoTrack* currentTrack_ = nullptr;
  std::unique_ptr<CScanSettingsSnapshot> settings_;
  CFrameGeometrySnapshot geometry_;
  CListItemArray averageModes_, averageMethods_, averageNumbers_, lineSteps_, cameraFormats_;
  int page_ = 0;
  int runState_ = kIdle;
  LONG findOrder_ = 0;
  bool lineScanPending_ = false;
  // The settings before a line selection's overview, for the line after it.
  CComPtr<IDarvoRecording> selectionBackup_;
  bool runInProgress_ = false;
  bool noodleOff_ = false;
};

}  // namespace frontis
