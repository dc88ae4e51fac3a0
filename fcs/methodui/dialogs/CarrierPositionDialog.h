#pragma once
// "Carrier Position": a sample carrier of the method database drawn as its
// grid of chambers; a click on a chamber or the arrow buttons move the
// stage, the focus moves in fixed steps or to a stored position, and the
// carrier is oriented by centring a chamber under the objective by hand;
// the camera view shows the sample, a failure of it is told.
// Close makes the shown carrier that of the next measurement. The stage
// key in use before the dialog opened is restored and the step written
// back when the window goes.
//
// Ownership: made on the stack by the document's Adjust member, run
// modally once. Threads: the host's main thread.
#include "fcs/methodui/dialogs/CarrierGrid.h"
#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"

class CCarrierPositionDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 198;
  static constexpr double kFocusStep = 0.2;  // mm

  explicit CCarrierPositionDlg(CWnd* parent = nullptr);
  ~CCarrierPositionDlg() override;

  void OnThrowPropertyEvent(long eventNumber, const char* objectName, long propertyNumber,
                            VARIANT* parameter) override;

  void LoadCarrier();
  void ChooseChamber(int x, int y);
  BOOL MoveStage(double x, double y);  // mm
  void StepStage(int dx, int dy);
  void ToggleOrientation();
  void MoveFocus(double target);  // mm
  void StoreFocus();
  void RefreshFocusButtons();
  // The camera window: the view lets the camera go to it while it runs.
  void ShowCameraZoom();
  CCamera& Camera() { return m_camera; }

  // The focus position kept for later runs (mm); -1000 or more is stored.
  static double StoredFocus();
  static void SetStoredFocus(double z);

  BOOL IsCarrierValid() const { return m_carrierValid; }
  BOOL IsOrienting() const { return m_orientation; }
  BOOL AreDrivesLocked() const { return m_drivesLocked; }
  double StageX() const { return m_stageX; }
  double StageY() const { return m_stageY; }
  double FocusZ() const { return m_focusZ; }
  const CString& CarrierName() const { return m_carrierName; }
  const CString& SavedStageKey() const { return m_savedStageKey; }
  CCarrierGrid& Grid() { return m_grid; }
  CBSlider& StepSlider() { return m_step; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnClickUp() { StepStage(0, 1); }
  void OnClickDown() { StepStage(0, -1); }
  void OnClickLeft() { StepStage(-1, 0); }
  void OnClickRight() { StepStage(1, 0); }
  void OnClickLaser();
  void OnCameraFailure();
  void OnStepChanging();
  void OnFrameMouseDown(short button, short shift, long x, long y);
  void OnFrameMouseMove(short button, short shift, long x, long y);
  DECLARE_EVENTSINK_MAP()

 private:
  void MarkCurrentChamber();
  void RefreshOrientationControls();
  void ShowFocus(double z);
  void LockDrives();
  void UnlockDrives();
  void Report(UINT stringId);
  void Restore();

  CString m_carrierName;
  BOOL m_orientation = FALSE;
  CBSlider m_step;  // micrometres
  BOOL m_open = FALSE;
  CCamera m_camera;
  BOOL m_carrierValid = FALSE;
  double m_stageX = 0, m_stageY = 0;  // mm
  double m_focusZ = 0;                // mm
  CString m_savedStageKey;
  CCarrierGrid m_grid;
  BOOL m_drivesLocked = TRUE;
};
