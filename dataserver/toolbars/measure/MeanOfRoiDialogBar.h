#pragma once
// CMeanOfRoiDialogBar ("Mean of ROIs"): the bar of the mean-of-regions
// display, which plots per region and channel the mean intensity or the
// area over a threshold. Beside the region lists and table of its base
// (with the first and last section of each region while the Z range is on)
// it holds the drawing tools, the region line width and colour, the diagram
// layout and measure, a low and a high threshold per channel with the
// colours of the pixels below and above them, and the table buttons.
//
// Thresholds lie in the channel's levels (see ChannelThresholds). The Z
// range of a region keeps its first section at or below its last: setting
// one beyond the other moves the other along.
//
// Settings: "RoiEditorFlags" ("LineWidth", "Color", "ThresholdLowColor",
// "ThresholdHighColor"), shared with the region editor.
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// view reads the threshold colours and the current channel directly. The
// bar owns its popups (a new one per press).
#include <memory>

#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "dataserver/toolbars/measure/ChannelThresholds.h"
#include "dataserver/toolbars/measure/RoiTableDialogBar.h"
#include "dataserver/toolbars/tools/RoiColorPopup.h"
#include "platform/afx/SliderCtrl.h"

class CImageDataStore;

enum : int {
  kCmdMeanRoiAllInOne = 2261,
  kCmdMeanRoiPerChannel = 2253,
  kCmdMeanRoiPerRoi = 2263,
  kCmdMeanRoiMono = 2260,
  kCmdMeanRoiArea = 2252,
  kCmdMeanRoiMean = 2259,
  kCmdMeanRoiChannel = 2627,
  kCmdMeanRoiLowColor = 2267,
  kCmdMeanRoiHighColor = 2266,
  kCmdMeanRoiZStart = 4462,
  kCmdMeanRoiZEnd = 4463,
  kCmdMeanRoiZReset = 4464,
  kMeanRoiZRangeCheck = 4460,
  kMeanRoiLowEdit = 2625,
  kMeanRoiLowSlider = 2626,
  kMeanRoiHighEdit = 2623,
  kMeanRoiHighSlider = 2624,
  kCmdMeanRoiWidthChosen = 2178,
  kCmdMeanRoiColorChosen = 2611,
  kCmdMeanRoiLowColorChosen = 2628,
  kCmdMeanRoiHighColorChosen = 2621,
  kCmdMeanRoiThresholdColorChanged = 2622,
};

class CMeanOfRoiDialogBar : public CRoiTableDialogBar, private CDialogBarControlHelper::IValueChangeHandler {
  DECLARE_DYNCREATE(CMeanOfRoiDialogBar)
 public:
  static constexpr char kSection[] = "RoiEditorFlags";

  CMeanOfRoiDialogBar();
  ~CMeanOfRoiDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void RefreshRoiTable();
  void SetSectionCount(int count);
  BOOL IsZRange() const { return m_zRange; }
  // Rebuilds the per-channel thresholds and channel buttons; the store (or
  // none) gives the channels' data types. 1 on success, 0 without the
  // channel colour table or memory (the previous channels stay).
  int SetChannelCount(int count, CImageDataStore* store);
  int GetLowThreshold(int channel) const { return m_thresholds.Low(channel); }
  int GetHighThreshold(int channel) const { return m_thresholds.High(channel); }
  int GetChannelCount() const { return m_thresholds.Count(); }
  // The Z range of the current region (zero-based sections); start and end
  // never cross. FALSE without a current region.
  BOOL SetCurrentRegionZStart(int section);
  BOOL SetCurrentRegionZEnd(int section);
  BOOL ResetCurrentRegionZRange();

  BOOL IsAllInOneDiagram() const { return LayoutDownId() == kCmdMeanRoiAllInOne; }
  BOOL IsDiagramPerChannel() const { return LayoutDownId() == kCmdMeanRoiPerChannel; }
  BOOL IsDiagramPerRoi() const { return LayoutDownId() == kCmdMeanRoiPerRoi; }
  BOOL UsesSymbols() const { return m_diagram.IsButtonDown(kCmdMeanRoiMono); }
  BOOL IsAreaAboveThreshold() const { return m_diagram.GetGroupDownId(kCmdMeanRoiMean) == kCmdMeanRoiArea; }
  BOOL IsShowTable() const { return m_table.IsButtonDown(kCmdRoiShowTable); }
  void EnableShowTable(BOOL enable);
  void SetTableAvailable(BOOL available);
  void SelectSelectionTool() { m_drawing.PressButton(kCmdRoiSelection, TRUE); }
  void ReleaseDrawingTools() { m_drawing.ReleaseAllButtons(); }
  BOOL IsSelectionTool() const { return m_drawing.IsButtonDown(kCmdRoiSelection); }
  BOOL IsRectangleTool() const { return m_drawing.IsButtonDown(kCmdRoiRectangle); }
  BOOL IsFreeShapeTool() const { return m_drawing.IsButtonDown(kCmdRoiFreeShape); }
  BOOL IsEllipseTool() const { return m_drawing.IsButtonDown(kCmdRoiEllipse); }
  BOOL IsCircleTool() const { return m_drawing.IsButtonDown(kCmdRoiCircle); }
  BOOL IsPolylineTool() const { return m_drawing.IsButtonDown(kCmdRoiPolyline); }

  void SetLineWidth(int width);
  void SetRoiColor(COLORREF color);
  void SetThresholdLowColor(COLORREF color);
  void SetThresholdHighColor(COLORREF color);
  int GetLineWidth() const { return m_lineWidth; }
  COLORREF GetRoiColor() const { return m_roiColor; }
  CLineWidthPopup* GetWidthPopup() const { return m_widthPopup.get(); }
  CRoiColorPopup* GetColorPopup() const { return m_colorPopup.get(); }
  CColorPalette* GetLowColorPopup() const { return m_lowPopup.get(); }
  CColorPalette* GetHighColorPopup() const { return m_highPopup.get(); }
  // Columns 4 and 5 are the first and last section, one-based.
  std::string CellText(int row, int column) const override;

  CKqvToolbarControl m_drawing, m_color, m_diagram, m_channels, m_lowColor, m_highColor, m_table, m_zRangeBar;
  CNumericEdit m_lowEdit, m_highEdit;
  CSliderCtrl m_lowSlider, m_highSlider;
  CButton m_zRangeCheck;
  int m_lowThreshold = 0, m_highThreshold = 4095;
  int m_currentChannel = 0;
  COLORREF m_lowColorValue, m_highColorValue;

  struct ThresholdRow {
    RECT label, slider, edit, color;
  };
  RECT m_titleRect{}, m_zCheckRect{}, m_zBarRect{}, m_drawingRect{}, m_colorRect{}, m_diagramLabelRect{},
      m_diagramRect{}, m_thresholdLabelRect{}, m_channelsRect{}, m_tableLabelRect{}, m_tableRect{};
  ThresholdRow m_thresholdRows[2]{};
  RECT m_headerTop[5]{};    // "Type", "Center", "Size", "Start", "End"
  RECT m_headerCells[6]{};  // "X", "Y", "X", "Y", "Z", "Z"

 protected:
  int ValueColumns() const override { return 6; }
  bool ShowsCrossHairType() const override { return false; }
  void RefreshRowChecks() override;
  void UpdateExtraRowControls() override;
  void PaintTable(HDC dc) override;
  void OnWidthButton();
  void OnColorButton();
  void OnLowColorButton();
  void OnHighColorButton();
  void OnWidthChosen();
  void OnColorChosen();
  void OnLowColorChosen();
  void OnHighColorChosen();
  void OnTool() { PrepareNewRegionColor(m_roiColor); }
  void OnShowTable() { EnableTableButtons(m_table, TRUE); }
  void OnChannel();
  void OnZRangeCheck();
  DECLARE_MESSAGE_MAP()

 private:
  void OnBoundValueChanged(int editId) override;
  int LayoutDownId() const { return m_diagram.GetGroupDownId(kCmdMeanRoiAllInOne); }
  void LoadChannelThresholds();
  BOOL ShowsZRangeBar() const { return m_zRange && m_sectionCount > 1; }
  BOOL SetCurrentRange(int first, int last);

  ChannelThresholds m_thresholds;
  int m_lineWidth;
  COLORREF m_roiColor;
  BOOL m_zRange = 1;
  int m_sectionCount = 0;
  std::unique_ptr<CLineWidthPopup> m_widthPopup;
  std::unique_ptr<CRoiColorPopup> m_colorPopup;
  std::unique_ptr<CColorPalette> m_lowPopup, m_highPopup;
};
