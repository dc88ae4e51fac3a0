#pragma once
// "Method Measurement": measures the chosen method at positions of the
// sample carrier (cells selected on the drawn grid) or at positions picked
// in a laser-scanning image of the data server, with task name, comment,
// stage step and speed and the auto-save directory. "Start" checks the
// lasers, the task name, the directory, the carrier and the beam path,
// writes the choices into the FCS display server's measure parameters and
// starts the measurement there. The data server's image-selection mode is
// switched off and the stage step written back whenever the window goes.
//
// Ownership: the document owns the object and creates it modeless; the
// window lives until Close, Cancel or the document's disconnection.
// Threads: the host's main thread.
#include "fcs/methodui/dialogs/AutoSaveDirectoryList.h"
#include "fcs/methodui/dialogs/CarrierGrid.h"
#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"

class CMethodMeasurementDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 156;

  explicit CMethodMeasurementDlg(CWnd* parent = nullptr);
  ~CMethodMeasurementDlg() override;

  void OnThrowEvent(long eventNumber, VARIANT* parameter) override;
  void OnThrowPropertyEvent(long eventNumber, const char* objectName, long propertyNumber,
                            VARIANT* parameter) override;

  // ---- the checks and the start (also reached from the buttons) ----
  BOOL CheckLasers();
  // A valid name (trimmed) replaces the field; else its message.
  BOOL CheckTaskName();
  static BOOL IsValidTaskName(const CString& trimmed);
  BOOL ValidateAndTransfer();
  BOOL Start();
  void Stop();

  // ---- the carrier grid and the stage ----
  void LayOut();
  void SelectAll(BOOL select);
  void MoveStage(int dx, int dy);
  void CenterPiezoStage();
  void ToggleImagePositions();
  void AddImagePosition();
  void DeleteImagePosition();
  void DeleteImagePositionList();
  void MarkImagePositions();
  void SetImageSelection(BOOL on);

  BOOL IsGridShown() const { return m_gridShown; }
  BOOL UsesImagePositions() const { return m_useImagePositions; }
  const CString& StageKey() const { return m_stageKey; }
  const CString& MethodName() const { return m_methodName; }
  CCarrierGrid& Grid() { return m_grid; }
  CAutoSaveDirectoryList& AutoSave() { return m_autoSave; }
  CTable& PositionTable() { return m_table; }
  CBSlider& StepSlider() { return m_step; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnClickStart() { Start(); }
  void OnClickStop() { Stop(); }
  void OnClickLaser();
  void OnClickSelect();
  void OnClickAdd() { AddImagePosition(); }
  void OnClickDelete() { DeleteImagePosition(); }
  void OnClickDeleteList() { DeleteImagePositionList(); }
  void OnClickMark() { MarkImagePositions(); }
  void OnClickUp() { MoveStage(0, 1); }
  void OnClickDown() { MoveStage(0, -1); }
  void OnClickLeft() { MoveStage(-1, 0); }
  void OnClickRight() { MoveStage(1, 0); }
  void OnGridMouseDown(short button, short shift, long x, long y);
  void OnGridMouseMove(short button, short shift, long x, long y);
  void OnGridMouseUp(short button, short shift, long x, long y);
  DECLARE_EVENTSINK_MAP()

 private:
  void LoadMethod();
  void ChooseStageKey();
  void ShowStagePosition();
  void FillStepSlider();
  void WriteStageStep();
  void FillSpeedCombo();
  void ShowMovingWarning();
  void RefreshImageSelection();
  void RefreshPositionButtons();
  BOOL StoreGridSelection();
  void ApplyImagePositions(BOOL toggle);
  void ShowControl(int id, BOOL show);
  void EnableControl(int id, BOOL enable);
  void ReleaseGridCursor();
  void Restore();
  BOOL Ask(UINT stringId);
  void Report(UINT stringId);

  CString m_task;
  int m_workDirection = 0;  // 0 row, 1 column
  int m_distributionMode = 0;
  BOOL m_meander = FALSE;
  CString m_comment;
  CString m_carrierText;
  BOOL m_useImagePositions = FALSE;
  CTable m_table;
  COptionButton m_select;
  CBSlider m_step;  // micrometres
  BOOL m_initialised = FALSE;
  SHORT m_imageSelection = 0;
  CString m_carrierName, m_methodName;
  BOOL m_runningAtOpen = FALSE;
  CString m_stageKey = "Stage";
  CCarrierGrid m_grid;
  BOOL m_imagePositionsAvailable = FALSE;
  BOOL m_gridShown = FALSE;
  CString m_definePositionsText;
  BOOL m_pointerInGrid = FALSE, m_banding = FALSE;
  BOOL m_restored = FALSE;
  CAutoSaveDirectoryList m_autoSave{*this};
};
