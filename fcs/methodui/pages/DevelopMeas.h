#pragma once
// "Analysis Procedure", the second page of the method optimization window:
// bleach and measure times, repeat count, bleach power, kinetics, and where
// the method measures: a chamber of the sample carrier chosen in its drawn
// grid, or positions picked in the data server's image and kept in a list.
// It moves the motorised stage ("Stage") or the piezo stage ("StageP") and
// shows where the stage is.
//
// Ownership: a member of its owner window. Threads: the host's main thread.
#include "fcs/controls/BSlider.h"
#include "fcs/methodui/dialogs/CarrierGrid.h"
#include "fcs/methodui/dialogs/DevelopPage.h"
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"

class CDevelopMeas : public CDevelopControlParent {
 public:
  static constexpr UINT kTemplate = 177;

  CDevelopMeas() = default;
  ~CDevelopMeas() override;

  BOOL InitPage() override;
  BOOL ApplyPage(int mode) override;
  BOOL ActivatePage() override;
  void OnPageNotify(long code, VARIANT* parameter) override;

  // ---- what the owner calls ----
  void SetImagePositionSelect(BOOL on);
  void SetCrosshair(BOOL on);
  void StoreStageStep();
  void RefreshSample();
  void UpdateMovingStageText();
  void ReapplyPositionsMode() { ChangePositionsMode(FALSE); }
  void UpdateStagePosition();
  void UpdateStagePositionPiezo();
  void LoadSpeed();
  void LoadStageStep();
  // The chamber selected in the grid, the selected list row, or -1.
  LONG SelectedPosition();
  void SetImagePositionsMode(BOOL on) { m_imagePositions = on; }
  BOOL ImagePositionsMode() const { return m_imagePositions; }
  BOOL PositionListOn() const { return m_positionList; }
  BOOL GridValid() const { return m_gridValid; }
  const CString& CurrentStageKey() const { return m_stageKey; }
  CCarrierGrid& Grid() { return m_grid; }
  CTable& PositionTable() { return m_table; }

  void MoveToChamber(int chamber);
  void AddImagePosition();
  void Step(int dx, int dy);
  void CenterPiezoStage();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnFrameMouseMove(short button, short shift, long x, long y);
  void OnFrameMouseDown(short button, short shift, long x, long y);
  void OnClickAdd() { AddImagePosition(); }
  void OnClickDelete();
  void OnClickDeleteList();
  void OnClickMark();
  void OnClickSelect();
  void OnClickCrosshair();
  void OnClickLock();
  void OnClickUp() { Step(0, 1); }
  void OnClickDown() { Step(0, -1); }
  void OnClickRight() { Step(1, 0); }
  void OnClickLeft() { Step(-1, 0); }
  void OnBleach1() { OnBleachChanged(0); }
  void OnBleach2() { OnBleachChanged(1); }
  DECLARE_EVENTSINK_MAP()

 private:
  void LoadTimes();
  void EnableKinetics();
  void UpdateKineticsHint();
  void ShowLaserLines();
  void WriteBleachPower(int line);
  void ReadBleachPower(int line);
  void ChangePositionsMode(BOOL toggle);
  void SelectStageForMode();
  void RefreshSelectionButtons();
  void RefreshListButtons();
  void StoreList();
  void OnBleachChanged(int line);
  BOOL HasPiezoStage();
  BOOL Ask(UINT stringId);
  void Report(UINT stringId);
  BOOL Refuse(int editId, UINT stringId);
  void ShowControl(int id, BOOL show);
  void EnableControl(int id, BOOL enable);

  CString m_stageKey = "Stage";
  int m_bleachTime = 0, m_measureTime = 1, m_repeatCount = 1;
  BOOL m_kinetics = FALSE;
  int m_duration = 10, m_cycles = 10, m_shape = 0;
  CString m_carrierText;
  BOOL m_imagePositions = FALSE, m_positionList = FALSE;
  CTable m_table;
  COptionButton m_select, m_crosshair, m_lock;
  CBSlider m_step;
  CTransmissionSlider m_bleach[2];
  CCarrierGrid m_grid;
  BOOL m_highPowerBleach = FALSE;
  BOOL m_stageInitialised = FALSE;
  BOOL m_selectionOn = FALSE, m_crosshairOn = FALSE, m_lockOn = FALSE;
  double m_stageX = 0, m_stageY = 0;  // millimetres
  CString m_carrierName;
  BOOL m_lasersReady = FALSE;
  BOOL m_imagePositionsAvailable = FALSE;
  CString m_imagePositionsCaption;
  BOOL m_gridValid = FALSE;
};
