#pragma once
// CScanMeanOfRoiDialogBar ("Scan Mean of ROIs"): the bar of the scan
// mean-of-regions display, the mean intensity of every region plotted over
// the time of a time series. It lists the recording's regions in a table of
// five rows with a scroll bar (a check box per region that includes it in
// the diagram, its shape, centre and size, and with show Z its first and
// last section), and holds the diagram layout, symbols, the time-axis
// scaling with the range or the cycles, and the image and table switches.
// Scaling, range, cycles, layout, symbols and the time unit are user
// options read and written through the session pipe; "Show Image" is kept in
// the profile section "ScanMeanOfROIs".
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// view reads m_cycles, m_timeRange and m_showZ directly.
#include <string>
#include <vector>

#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/Button.h"
#include "platform/afx/ScrollBar.h"
#include "platform/afx/SpinButtonCtrl.h"

class CVectorOverlay;

enum : int {
  kCmdScanRoiAllInOne = 2261,
  kCmdScanRoiPerChannel = 2253,
  kCmdScanRoiPerRoi = 2263,
  kCmdScanRoiMono = 2260,
  kCmdScanRoiAutomatic = 2673,
  kCmdScanRoiTimeRange = 2675,
  kCmdScanRoiCycles = 2674,
  kCmdScanRoiShowImage = 2270,
  kCmdScanRoiShowTable = 2271,
  kCmdScanRoiCopyTable = 2268,
  kCmdScanRoiSaveTable = 2269,
  kScanRoiFirstRowCheck = 2606,
  kScanRoiScrollBar = 2620,
  kScanRoiTimeRangeEdit = 2676,
  kScanRoiTimeRangeSpin = 2677,
  kScanRoiCyclesEdit = 2670,
  kScanRoiCyclesSpin = 2671,
  kCmdScanRoiShownChanged = 2616,
  kCmdScanRoiShownChangedAfter = 2618,
};

// The check box id of a region table row 0 to 4; 0 for any other row.
int GetRoiRowCheckId(int row);

class CScanMeanOfRoiDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueChangeHandler {
  DECLARE_DYNCREATE(CScanMeanOfRoiDialogBar)
 public:
  static constexpr int kRows = 5;

  struct RoiRecord {
    int typeImage = 0;
    double centerX = 0, centerY = 0, sizeX = 0, sizeY = 0;  // pixels
    double firstSection = 0, lastSection = 0;               // zero-based
    int elementIndex = 0;
    BOOL geometryValid = FALSE;
    BOOL shown = TRUE;
  };

  CScanMeanOfRoiDialogBar();
  ~CScanMeanOfRoiDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;

  // Lists the enabled elements of the overlay (none: an empty list).
  void SetRois(const CVectorOverlay* overlay);
  void SetShowZ(BOOL show) { m_showZ = show; }
  BOOL IsRoiShown(int elementIndex) const;
  BOOL IsAllInOneDiagram() const { return DiagramDownId() == kCmdScanRoiAllInOne; }
  BOOL IsDiagramPerChannel() const { return DiagramDownId() == kCmdScanRoiPerChannel; }
  BOOL IsDiagramPerRoi() const { return DiagramDownId() == kCmdScanRoiPerRoi; }
  BOOL UsesSymbols() const { return m_diagram.IsButtonDown(kCmdScanRoiMono); }
  BOOL IsShowImage() const { return m_imageTable.IsButtonDown(kCmdScanRoiShowImage); }
  void EnableShowImage(BOOL enable) { m_imageTable.EnableButton(kCmdScanRoiShowImage, enable); }
  BOOL IsShowTable() const { return m_imageTable.IsButtonDown(kCmdScanRoiShowTable); }
  void EnableShowTable(BOOL enable);
  BOOL IsScalingAutomatic() const { return m_scaling.IsButtonDown(kCmdScanRoiAutomatic); }
  BOOL IsScalingTimeRange() const { return m_scaling.IsButtonDown(kCmdScanRoiTimeRange); }
  BOOL IsScalingCycles() const { return m_scaling.IsButtonDown(kCmdScanRoiCycles); }
  // The time-range edit shows seconds, minutes or hours as the option says.
  void UpdateTimeUnit();
  // The same for a unit given (0 seconds, 1 minutes, 2 hours).
  void ShowTimeRangeIn(int unit);

  int GetRoiCount() const { return static_cast<int>(m_rois.size()); }
  const std::vector<RoiRecord>& GetRois() const { return m_rois; }
  int GetFirstVisibleRow() const { return m_firstRow; }
  // The text a table cell shows: column 0 and 1 centre x and y, 2 and 3 size
  // x and y, 4 and 5 first and last section (one-based); " " when the row
  // has no region or its geometry is unknown.
  std::string CellText(int row, int column) const;
  // The shape image of a row's region, 0 when none.
  int RowTypeImage(int row) const;
  // Paints the header and the five rows into the context (bar coordinates).
  void PaintTable(HDC dc);

  CKqvToolbarControl m_diagram, m_imageTable, m_scaling;
  CButton m_rowChecks[kRows];
  CScrollBar m_scroll;
  CNumericEdit m_timeRangeEdit, m_cyclesEdit;
  CSpinButtonCtrl m_timeRangeSpin, m_cyclesSpin;
  int m_cycles = 1000;
  double m_timeRange = 10.0;  // seconds
  BOOL m_showZ = 0;
  BOOL m_tableAvailable = 1;

  // Layout (bar client coordinates).
  RECT m_titleRect{}, m_diagramLabelRect{}, m_diagramRect{}, m_scalingLabelRect{}, m_scalingRect{},
      m_rangeEditRect{}, m_rangeSpinRect{}, m_imageTableLabelRect{}, m_imageTableRect{}, m_scrollRect{};
  RECT m_headerTop[4]{};     // "Type", "Center", "Size", and "Start"/"End" together
  RECT m_headerCells[6]{};   // "X", "Y", "X", "Y", "Z", "Z"
  RECT m_checkRects[kRows]{}, m_typeRects[kRows]{}, m_valueRects[kRows][6]{};

 protected:
  void OnShowImage();
  void OnShowTable();
  void OnScaling();
  void OnRowCheckCommand(UINT id) { OnRowCheck(static_cast<int>(id) - kScanRoiFirstRowCheck); }
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  void OnBoundValueChanged(int editId) override;
  int DiagramDownId() const { return m_diagram.GetGroupDownId(kCmdScanRoiAllInOne); }
  void OnRowCheck(int row);
  void RefreshChecks();
  void UpdateControls();
  void UpdateScrollBar();
  void UpdateTableButtons();
  void RepaintTable();

  std::vector<RoiRecord> m_rois;
  int m_firstRow = 0;
};
