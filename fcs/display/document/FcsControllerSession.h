#pragma once
// CFcsControllerSession: the display server's connection to the hardware
// server's FCS measurement controller, and the three objects that describe
// what is measured: the current measure parameters, the FCS device and the
// method database. Connect reaches the controller through the control
// program's hardware objects (pHardwareObjects, then pFcsController) and
// hands it the measure parameters; the session runs the hardware dialogs
// that need the controller.
//
// A node of the option query chain: every query goes to its parent, the
// automation root's options.
//
// Owner: the automation root (one session, made on first use). Threads:
// the main thread, its polling waits included; the measurement thread takes
// its own controller reference through GetController.
#include <memory>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsOptionQuery.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "platform/atl/CComPtr.h"

// The grid of one scanned axis: points of distance x 1e-6 (micrometres
// to metres; at most half the interval) from start; 2 points when the
// interval holds less than one step or the step is 0. The end moves to the
// last point.
struct FcsScanAxisGrid {
  int points = 2;
  double start = 0, step = 0, end = 0;
};
FcsScanAxisGrid MakeScanAxisGrid(double start, double end, double distanceMicrometres);
// The scan kind of a diagram type (0 X, 1 Y, 2 Z, 3 X-Y, 4 X-Z, 5 Y-Z) and
// its title (none for type 6).
int ScanKindOfDiagramType(int diagramType);
const char* ScanTitleOfDiagramType(int diagramType);

class CCountRateDisplay;
class CFcsDevice;
class CFcsMeasureParameters;
class CFcsMethodDatabase;
class CFcsSampleCarrier;

class CFcsControllerSession : public IFcsOptionQuery, public IFcsControllerLink {
 public:
  CFcsControllerSession();
  ~CFcsControllerSession() override;
  CFcsControllerSession(const CFcsControllerSession&) = delete;
  CFcsControllerSession& operator=(const CFcsControllerSession&) = delete;

  // ---- creation and connection ----
  BOOL EnsureDevice();
  BOOL EnsureMethodDatabase();
  // Sends the device's channel filter sets to a connected controller and
  // makes the parameters linked to the device and to this session.
  BOOL EnsureMeasureParameters();
  // The objects (null until made; the Ensure operations make them).
  CFcsMeasureParameters* GetMeasureParameters();
  CFcsDevice* GetDevice() const { return m_device.get(); }
  CFcsMethodDatabase* GetMethodDatabase() const { return m_methodDatabase.get(); }

  // controlProgram: the hardware server's IKetra dispatch. Disconnects,
  // finds the controller, then transfers the measure parameters; FALSE
  // (and disconnected) on any failure.
  BOOL Connect(IDispatch* controlProgram);
  void Disconnect();
  BOOL IsConnected() const { return m_controller.p != nullptr; }

  // ---- IFcsControllerLink ----
  BOOL GetController(IDispatch** controller) override;
  BOOL RunDriveInitializationDialog(BOOL stageMissing, BOOL focusMissing) override;
  CFcsMeasureParameters* GetCurrentParameters() override { return m_parameters.get(); }

  // ---- the controller's members called directly (0 when not connected) ----
  double GetTotalTime();
  LONG GetStageSpeedIndex();
  BOOL SetStageSpeedIndex(LONG index);
  BOOL GetStageStepRange(double& minimum, double& maximum, double& resolution);
  double GetStageStep();
  BOOL SetStageStep(double step);
  BOOL SetHigherLaserPowerBleachMode(BOOL flag);
  BOOL GetHigherLaserPowerBleachMode();
  BOOL GetCalibrationOffset(double& x, double& y, double& z);
  BOOL SetCalibrationOffset(double x, double y, double z);
  // Switching the piezo off while it is in use moves the stage first.
  BOOL SetUsePiezo(BOOL use);
  // Copies the source into the current measure parameters (needs the controller).
  BOOL ReuseParameters(const CFcsMeasureParameters& source);

  // ---- passed on to the measure parameters ----
  BOOL IsMeasureRunning();
  BOOL StopMeasure();
  // Closes the count-rate display first.
  BOOL StopMeasureAndWait(DWORD timeoutMs);
  BOOL MoveToMeasurePosition(LONG position);
  // Stage positions in the controller's unit (metres).
  BOOL GetCurrentStagePosition(double& x, double& y);
  BOOL MoveStageToPosition(double x, double y);
  BOOL UnlockStageDrives(BOOL unlock);
  BOOL IsStageBusy();
  BOOL GetCurrentFocusPosition(double& z);
  BOOL MoveFocusToPosition(double z);
  BOOL FocusToWorkPosition();
  BOOL FocusToLoadPosition();
  BOOL IsFocusBusy();
  // A flag whose low word is not 0 switches the light path to FCS first.
  BOOL SwitchCameraMirror(LONG flag);
  BOOL DisableLight(BOOL disable);
  // Stage and focus initialised, else the initialisation dialog.
  BOOL CheckStageInitialization();
  BOOL IsFocusInitialized();
  // The current parameters' sample carrier, or null.
  CFcsSampleCarrier* GetSampleCarrier();
  // The current parameters' automation object with a reference for the
  // caller (made on first use); null when that fails.
  IDispatch* GetMeasureParametersDispatch();
  IDispatch* GetMethodDatabaseDispatch();
  IDispatch* GetDeviceDispatch();
  BOOL ResetDevice();
  BOOL IsWriteToMethodAllowed() const { return m_writeToMethodAllowed; }
  void SetWriteToMethodAllowed(LONG flag) { m_writeToMethodAllowed = (flag & 0xFFFF) != 0; }

  // ---- the hardware dialogs ----
  // Switches the light path to FCS; when it does not get there, waits
  // with "Move the Tubus slider to position 'FCS'".
  BOOL CheckTubusSlider();
  BOOL SaveParametersToMethodDatabase();
  BOOL StartPinholeAdjustDialog(LONG detector, const char* axes, BOOL coarse);
  BOOL HardwareSettingsDialog();
  BOOL XyzScanDialog();
  BOOL ShowCountRateDisplay(LONG channel, BOOL show, BOOL activate);
  BOOL IsCountRateDisplayChannel(LONG channel) const;
  void CloseCountRateDisplay();
  // The count-rate window's object, null before the first show.
  CCountRateDisplay* GetCountRateDisplay() const { return m_countRateDisplay.get(); }

 private:
  std::unique_ptr<CFcsMethodDatabase> m_methodDatabase;
  std::unique_ptr<CFcsMeasureParameters> m_parameters;
  std::unique_ptr<CFcsDevice> m_device;
  CComPtr<IDispatch> m_controller;
  CSafeString m_savedStage;
  std::unique_ptr<CCountRateDisplay> m_countRateDisplay;
  BOOL m_writeToMethodAllowed = TRUE;
  BOOL m_higherLaserPowerBleachMode = FALSE;
};
