#pragma once
// CPointScanDialogBar ("Point Scan"): the bar of the point-scan display, the
// intensity at one point over the time of a point scan. It holds the diagram
// layout (all channels in one diagram or one per channel), the scaling of
// the time axis (automatic, a time range, or a number of scan cycles) with
// the range or the number, the number of points averaged, and the value
// table. Layout, scaling, range and cycles are user options, read and
// written through the session pipe.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// view reads m_cycles and m_timeRange directly.
#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/SpinButtonCtrl.h"

enum : int {
  kCmdPointScanAllInOne = 2500,
  kCmdPointScanPerChannel = 2495,
  kCmdPointScanMono = 2499,
  kCmdPointScanAutomatic = 2503,
  kCmdPointScanTimeRange = 2505,
  kCmdPointScanCycles = 2504,
  kCmdPointScanShowTable = 2506,
  kCmdPointScanCopyTable = 2496,
  kCmdPointScanSaveTable = 2502,
  kPointScanTimeRangeEdit = 2507,
  kPointScanTimeRangeSpin = 2508,
  kPointScanCyclesEdit = 2497,
  kPointScanCyclesSpin = 2498,
  kPointScanAverageEdit = 2493,
  kPointScanAverageSpin = 2494,
};

class CPointScanDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueChangeHandler {
  DECLARE_DYNCREATE(CPointScanDialogBar)
 public:
  CPointScanDialogBar();
  ~CPointScanDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL IsAllInOneDiagram() const { return m_diagram.GetGroupDownId(kCmdPointScanAllInOne) == kCmdPointScanAllInOne; }
  BOOL IsDiagramPerChannel() const {
    return m_diagram.GetGroupDownId(kCmdPointScanAllInOne) == kCmdPointScanPerChannel;
  }
  // The symbols button is hidden: always FALSE.
  BOOL UsesSymbols() const { return FALSE; }
  BOOL IsScalingAutomatic() const { return m_scaling.IsButtonDown(kCmdPointScanAutomatic); }
  BOOL IsScalingTimeRange() const { return m_scaling.IsButtonDown(kCmdPointScanTimeRange); }
  BOOL IsScalingCycles() const { return m_scaling.IsButtonDown(kCmdPointScanCycles); }
  BOOL IsShowTable() const { return m_table.IsButtonDown(kCmdPointScanShowTable); }
  void EnableShowTable(BOOL enable);
  // The range stays in seconds and is shown in milliseconds.
  void SetTimeRangeInMilliseconds();
  int GetAverage() const { return m_average; }

  CKqvToolbarControl m_diagram, m_table, m_scaling;
  CNumericEdit m_timeRangeEdit, m_cyclesEdit, m_averageEdit;
  CSpinButtonCtrl m_timeRangeSpin, m_cyclesSpin, m_averageSpin;
  int m_average = 1;
  int m_cycles = 10000;
  double m_timeRange = 1.0;  // seconds
  BOOL m_tableAvailable = 1;
  RECT m_titleRect{}, m_diagramLabelRect{}, m_diagramRect{}, m_scalingLabelRect{}, m_scalingRect{},
      m_rangeEditRect{}, m_rangeSpinRect{}, m_tableLabelRect{}, m_tableRect{}, m_averageLabelRect{},
      m_averageEditRect{}, m_averageSpinRect{};

 protected:
  void OnShowTable();
  void OnScaling();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  void OnBoundValueChanged(int editId) override;
  void UpdateControls();
  void UpdateTableButtons();
  void PaintLabels();
};
