/*
 * Keeps the display and drawing modes in the buttons of its embedded toolbars: the inline queries
 * ask a toolbar for a button's state on every call, so a mode changes as soon as its button does.
 * Numeric settings, colours, channel choices and statistics are plain members instead. User input
 * enters through the message map handlers and, for bound numeric values, through
 * OnBoundValueChanged; Post sends a command id onward through the inherited helper. The views
 * query the modes and members, and hand their results back through SetStatistics or
 * SetScatterStatistics.
 */
#pragma once
// CHistogramDialogBar ("Histogram"): the bar of the histogram and
// colocalisation displays: the display switches, the histogram step, the
// low and high thresholds with their colours, the region drawing tools,
// the source channels and mask colours of the scatter display, and the
// statistics the views compute. Switches and colours are kept in the
// profile section "HistogramFlags".
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// views read the public state directly (source channels and colours, mask
// colours and display, channel toggle, area channel).
#include <string>
#include <vector>

#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/measure/ColorSelectCtrl.h"
#include "dataserver/toolbars/measure/HistogramStatistics.h"
#include "platform/afx/SliderCtrl.h"

// The enumeration is unscoped with int as its base, so the ids pass to toolbar and window calls
// without a cast, but their names are visible to every file that includes this header.
enum : int {
  kCmdHistColocalisation = 2016,
  kCmdHistArea = 2015,
  kCmdHistCrosshair = 2983,
  kCmdHistSkipBlack = 2024,
  kCmdHistSkipWhite = 2025,
  kCmdHistSkip4Percent = 2023,
  kCmdHistThreshold = 2984,
  kCmdHistChannelToggle = 3642,
  kCmdHistShowTable = 2022,
  kCmdHistCopyTable = 2017,
  kCmdHistSaveTable = 2020,
  kCmdHistCutMask = 2029,
  kCmdHistInvertMask = 2107,
  kCmdHistCopyValues = 2018,
  kCmdHistSelection = 2439,
  kCmdHistRectangle = 2437,
  kCmdHistFreeShape = 2414,
  kCmdHistPolyline = 2415,
  kCmdHistEllipse = 2419,
  kCmdHistCircle = 2411,
  kCmdHistHorizontalRange = 2441,
  kCmdHistVerticalRange = 2442,
  kCmdHistDelete = 2418,
  kCmdHistLineWidth = 2423,
  // Three toolbars use this id: m_drawing, m_lowColor and m_highColor. The id alone therefore
  // doesn't tell which colour is meant; the toolbar object has to be known as well.
  kCmdHistColor = 2416,
  kCmdHistMask = 2430,
  kCmdHistFloodFill = 2421,
  kCmdHistClearMask = 2412,
  kCmdHistLoadRois = 4275,
  kCmdHistStoreRois = 4276,
  kCmdHistChannel = 1372,
  kCmdHistSource1 = 1480,
  kCmdHistSource2 = 1481,
  kCmdHistMaskDisplay = 1479,
  kHistSourceColor1 = 1476,
  kHistSourceColor2 = 1477,
  kHistMaskColor1 = 1478,
  // The mask colour ids aren't consecutive. Adding 1 to kHistMaskColor1 (1478) gives 1479, which
  // is kCmdHistMaskDisplay, so an index must be mapped id by id and not by subtracting a base.
  kHistMaskColor2 = 4258,
  kHistMaskColor3 = 4259,
  kHistStepEdit = 2026,
  kHistStepSlider = 2027,
  kHistLowEdit = 2880,
  kHistLowSlider = 2881,
  kHistHighEdit = 2878,
  kHistHighSlider = 2879,
};

// The value change interface is inherited privately, so only this class and its friends can
// convert the bar to that handler; outside code can't register the bar as one.
class CHistogramDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueChangeHandler {
  DECLARE_DYNCREATE(CHistogramDialogBar)
 public:
  CHistogramDialogBar();
  ~CHistogramDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetStep(int step);
  BOOL IsScatterMode() const { return m_main.IsButtonDown(kCmdHistColocalisation); }
  BOOL IsAreaMode() const { return m_main.IsButtonDown(kCmdHistArea); }
  BOOL IsQuadrantMode() const { return m_main.IsButtonDown(kCmdHistCrosshair); }
  BOOL IsNotQuadrantMode() const { return !IsQuadrantMode(); }
  BOOL IsSkipBlack() const { return m_main.IsButtonDown(kCmdHistSkipBlack); }
  BOOL IsSkipWhite() const { return m_main.IsButtonDown(kCmdHistSkipWhite); }
  BOOL IsSkipLowest4Percent() const { return m_main.IsButtonDown(kCmdHistSkip4Percent); }
  BOOL IsTableShown() const { return m_main.IsButtonDown(kCmdHistShowTable); }
  BOOL GetMaskModeFlag() const { return m_drawing.GetDownFlag(kCmdHistMask); }
  // The mask button counts here only while the colocalisation button is up; in scatter mode the
  // result is FALSE even with the mask flag set.
  BOOL IsSingleChannelMask() const { return GetMaskModeFlag() && !IsScatterMode(); }
  // Quadrant mode overrides the invert button: with both buttons down the result is FALSE, and the
  // inversion applies again once the crosshair is released, because the button state itself isn't
  // touched.
  BOOL IsInverseMask() const { return m_main.IsButtonDown(kCmdHistInvertMask) && !IsQuadrantMode(); }
  void SetMaskMode(BOOL on);
  void SetQuadrantMode();
  void ClearQuadrantMode();
  void SelectSelectionTool();
  void SelectFloodFill();
  void ReleaseDrawingTools();
  BOOL IsSelectionTool() const { return m_drawing.IsButtonDown(kCmdHistSelection); }
  BOOL IsRectangleTool() const { return m_drawing.IsButtonDown(kCmdHistRectangle); }
  BOOL IsFreeShapeTool() const { return m_drawing.IsButtonDown(kCmdHistFreeShape); }
  BOOL IsPolylineTool() const { return m_drawing.IsButtonDown(kCmdHistPolyline); }
  BOOL IsEllipseTool() const { return m_drawing.IsButtonDown(kCmdHistEllipse); }
  BOOL IsCircleTool() const { return m_drawing.IsButtonDown(kCmdHistCircle); }
  BOOL IsHorizontalRangeTool() const { return m_drawing.IsButtonDown(kCmdHistHorizontalRange); }
  BOOL IsVerticalRangeTool() const { return m_drawing.IsButtonDown(kCmdHistVerticalRange); }
  BOOL IsFloodFillTool() const { return m_drawing.IsButtonDown(kCmdHistFloodFill); }
  BOOL IsNoDrawingTool() const;
  // The popup index counts from 0 and the width from 1, so the first entry gives width 1 and the
  // fourth gives 4. An index of -1 would give width 0.
  int GetLineWidth() { return m_drawing.GetPopupSelectedIndex(kCmdHistLineWidth) + 1; }
  COLORREF GetDrawingColor() { return static_cast<COLORREF>(m_drawing.GetPopupSelectedValue(kCmdHistColor)); }
  // Asks m_lowColor, not m_drawing, although the id is the same as in GetDrawingColor.
  COLORREF GetLowThresholdColor() { return static_cast<COLORREF>(m_lowColor.GetPopupSelectedValue(kCmdHistColor)); }
  COLORREF GetHighThresholdColor() {
    return static_cast<COLORREF>(m_highColor.GetPopupSelectedValue(kCmdHistColor));
  }
  int GetLowThreshold() const { return m_lowThreshold; }
  int GetHighThreshold() const { return m_highThreshold; }
  void SetStatistics(double area, double standardDeviation, double mean);
  // Returns a copy, so a caller that keeps it doesn't see later updates and can't alter the bar's
  // figures.
  HistogramChannelStatistics GetStatistics() const { return m_statistics; }
  // The scatter view stores its statistics here; the text shows them.
  void SetScatterStatistics(double area, double standardDeviation1, double standardDeviation2, double mean1,
                            double mean2, int matching, int differing);
  HistogramScatterStatistics GetScatterStatistics() const { return m_scatter; }
  void SetSourceColor1(COLORREF color);
  void SetSourceColor2(COLORREF color);
  // Rebuilds the channel buttons and source lists; 1 on success, 0 without
  // the channel colour table or when a button cannot be made.
  int SetChannelCount(int count);
  HWND GetOpenColorPopup() const;
  // The statistics lines the bar shows in area mode (none otherwise).
  std::vector<std::string> StatisticsLines();

  CKqvToolbarControl m_main, m_drawing, m_lowColor, m_highColor, m_channels, m_source1, m_source2, m_maskDisplayBar;
  // The mask selectors follow the two source selectors, so m_selectors[2] to m_selectors[4] belong
  // to m_maskColors[0] to m_maskColors[2]: the mask index is the selector index minus 2.
  CColorSelectCtrl m_selectors[5];  // source 1, source 2, mask 1 to 3
  CNumericEdit m_stepEdit, m_lowEdit, m_highEdit;
  CSliderCtrl m_stepSlider, m_lowSlider, m_highSlider;
  CBarTitle m_title{"Histogram"};

  int m_lastAreaState = 0;
  int m_step = 1;
  int m_levels = 4096;
  int m_lowThreshold = 0;
  // Starts equal to m_levels, so the initial thresholds span 0 to 4096. A change to one default
  // needs the other changed too.
  int m_highThreshold = 4096;
  HistogramChannelStatistics m_statistics;
  int m_channelCount = 0;
  int m_areaChannel = 0;
  // COLORREF stores red in the lowest byte, so these defaults are 0x0000FF (red) and 0x00FF00
  // (green) as numbers.
  COLORREF m_sourceColor1 = RGB(255, 0, 0), m_sourceColor2 = RGB(0, 255, 0);
  COLORREF m_maskColors[3] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  int m_sourceChannel1 = 0, m_sourceChannel2 = 0;
  int m_maskDisplay = 0;  // 0 "RGB", 1 "Overlay"
  // Held apart from m_statistics, since the scatter display has a mean and a deviation for each of
  // two channels plus matching and differing counts.
  HistogramScatterStatistics m_scatter;
  int m_channelToggle = 0;  // 0 both channels, 1 channel 1, 2 channel 2

  // Layout (bar client coordinates).
  RECT m_mainRect{}, m_drawingRect{}, m_channelsRect{}, m_statisticsRect{};
  RECT m_thresholdLabelRect{}, m_stepLabelRect{}, m_lowLabelRect{}, m_highLabelRect{};
  RECT m_stepSliderRect{}, m_lowSliderRect{}, m_highSliderRect{}, m_stepEditRect{}, m_lowEditRect{}, m_highEditRect{};
  RECT m_lowColorRect{}, m_highColorRect{};
  RECT m_sourceLabelRects[3]{}, m_sourceBarRects[3]{}, m_selectorRects[5]{}, m_regionLabelRects[3]{};

 protected:
  void OnColocalisation();
  void OnArea();
  void OnMask();
  void OnCrosshair();
  void OnShowTable();
  void OnLineWidth();
  void OnColors();
  // Takes the command id, as the handlers below with a UINT parameter do, so that one function can
  // serve several buttons and tell them apart.
  void OnDrawingRadio(UINT id);
  void OnFloodFill();
  void OnChannelToggle();
  void OnSourceColor(UINT id);
  void OnMaskColor(UINT id);
  void OnSource(UINT id);
  void OnMaskDisplay();
  void OnChannel();
  // Has no effect of its own. A command mapped to it still counts as handled, and MFC's automatic
  // disabling of commands without a handler then doesn't grey its button.
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  // Receives the id of the edit, which is what separates step, low and high threshold changes
  // arriving through this single callback.
  void OnBoundValueChanged(int editId) override;
  void UpdateControls();
  void UpdateAreaChannel();
  void PaintLabels(HDC dc);
  void Post(int id) { m_helper.ForwardCommand(this, id, 0, FALSE); }
  int ChannelLevels(int channel);
  std::string SourceName(int channel);
};
