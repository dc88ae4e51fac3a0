#pragma once
// CMeanOfLineDialogBar ("Mean of Line"): the bar of the mean-of-line display,
// which plots for every time index of a line-scan series the mean intensity
// of a stretch of the line, or the length of the stretch between two
// thresholds. It holds the stretch (one-based pixels, inclusive) and the
// time indices, the thresholds of each channel, the diagram layout and
// measure, the width and colour of the selection drawn in the image and the
// two threshold colours ("MeanOfLineFlags"), and the image and table
// switches.
//
// Thresholds always lie in 0 .. levels - 1 of their channel (4096 levels for
// 12-bit data, else 256): they are clamped when set, when a channel is
// added and when a channel's data type changes, so the getters answer what
// the controls show.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// view reads the ranges, the line width, the colours and the current channel
// directly. The bar owns its popups (a new one per press).
#include <memory>
#include <vector>

#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/measure/ChannelThresholds.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "platform/afx/SliderCtrl.h"

class CImageDataStore;

enum : int {
  kCmdLineSelection = 2439,
  kCmdLineRectangle = 2437,
  kCmdLineColorButton = 2231,
  kCmdLineWidthButton = 2238,
  kCmdLineLowColorButton = 2250,
  kCmdLineHighColorButton = 2245,
  kCmdLineAllInOne = 2240,
  kCmdLinePerChannel = 2230,
  kCmdLineMono = 2260,
  kCmdLineLength = 2233,
  kCmdLineMean = 2239,
  kCmdLineShowTable = 2244,
  kCmdLineCopyTable = 2232,
  kCmdLineSaveTable = 2241,
  kCmdLineShowImage = 2243,
  kCmdLineAll = 2228,
  kCmdLineChannel = 2627,
  kCmdLineRangeChanged = 2242,
  kCmdLineStyleChanged = 2251,
  kCmdLineThresholdColorChanged = 2622,
  kCmdLineWidthChosen = 2178,
  kCmdLineColorChosen = 2611,
  kCmdLineLowColorChosen = 2628,
  kCmdLineHighColorChosen = 2621,
  kLineLowEdit = 2625,
  kLineLowSlider = 2626,
  kLineHighEdit = 2623,
  kLineHighSlider = 2624,
  kLineStartEdit = 2236,
  kLineStartSlider = 2237,
  kLineEndEdit = 2234,
  kLineEndSlider = 2235,
  kTimeStartEdit = 2248,
  kTimeStartSlider = 2249,
  kTimeEndEdit = 2246,
  kTimeEndSlider = 2247,
};

class CMeanOfLineDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueChangeHandler {
  DECLARE_DYNCREATE(CMeanOfLineDialogBar)
 public:
  CMeanOfLineDialogBar();
  ~CMeanOfLineDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Rebuilds the per-channel thresholds and channel buttons; the store (or
  // none) gives the channels' data types. 1 on success, 0 without the
  // channel colour table or memory (the previous channels stay).
  int SetChannels(int count, CImageDataStore* store);
  void SetLineLength(int pixels);
  void SetTimeCount(int count);
  // Zero-based first pixel, and the index one past the last.
  void SetLineStart(int index);
  void SetLineEnd(int index);
  void SetTimeStart(int index);
  void SetTimeEnd(int index);
  int GetLowThreshold(int channel) const;
  int GetHighThreshold(int channel) const;
  void SelectSelectionMode() { m_tools.PressButton(kCmdLineSelection, TRUE); }
  void SelectRectangleMode() { m_tools.PressButton(kCmdLineRectangle, TRUE); }
  BOOL IsSelectionMode() const { return m_tools.IsButtonDown(kCmdLineSelection); }
  BOOL IsRectangleMode() const { return m_tools.IsButtonDown(kCmdLineRectangle); }
  BOOL IsNoEditMode() const { return !IsSelectionMode() && !IsRectangleMode(); }
  // Another tool took the mouse.
  void ReleaseDrawingTools() { m_tools.ReleaseRadioButtons(); }
  BOOL IsAllInOneDiagram() const { return m_diagram.GetGroupDownId(kCmdLineAllInOne) == kCmdLineAllInOne; }
  BOOL IsDiagramPerChannel() const { return m_diagram.GetGroupDownId(kCmdLineAllInOne) == kCmdLinePerChannel; }
  BOOL UsesSymbols() const { return m_diagram.IsButtonDown(kCmdLineMono); }
  BOOL IsThresholdLengthMeasure() const { return m_diagram.GetGroupDownId(kCmdLineMean) == kCmdLineLength; }
  void EnableShowTable(BOOL enable);
  BOOL IsShowTable() const { return m_table.IsButtonDown(kCmdLineShowTable); }
  BOOL IsShowImage() const { return m_image.IsButtonDown(kCmdLineShowImage); }

  void SetLineWidth(int width);
  void SetLineColor(COLORREF color);
  void SetThresholdLowColor(COLORREF color);
  void SetThresholdHighColor(COLORREF color);
  CColorPalette* GetColorPopup() const { return m_colorPopup.get(); }
  CColorPalette* GetLowColorPopup() const { return m_lowPopup.get(); }
  CColorPalette* GetHighColorPopup() const { return m_highPopup.get(); }
  CLineWidthPopup* GetWidthPopup() const { return m_widthPopup.get(); }
  int GetLevels(int channel) const;

  CKqvToolbarControl m_tools, m_diagram, m_channels, m_lowColor, m_highColor, m_table, m_image, m_whole;
  CNumericEdit m_lineStartEdit, m_lineEndEdit, m_timeStartEdit, m_timeEndEdit, m_lowEdit, m_highEdit;
  CSliderCtrl m_lineStartSlider, m_lineEndSlider, m_timeStartSlider, m_timeEndSlider, m_lowSlider, m_highSlider;

  int m_lineStart = 0, m_lineEnd = 1000000, m_lineLength = 1000000;
  int m_timeStart = 0, m_timeEnd = 1000000, m_timeCount = 1000000;
  int m_lineWidth;
  int m_lowThreshold = 0, m_highThreshold = 4096;
  int m_channelCount = 0;
  int m_currentChannel = 0;
  BOOL m_tableAvailable = 1;
  COLORREF m_lowColorValue, m_highColorValue, m_lineColor;

  // Layout (bar client coordinates).
  struct Row {
    RECT label, slider, edit, color;
  };
  RECT m_titleRect{}, m_lineLabelRect{}, m_timeLabelRect{}, m_diagramLabelRect{}, m_thresholdLabelRect{},
      m_tableLabelRect{};
  Row m_rows[6]{};  // line start, line end, time start, time end, low, high
  RECT m_imageRect{}, m_wholeRect{}, m_toolsRect{}, m_diagramRect{}, m_channelsRect{}, m_tableRect{};

 protected:
  void OnShowTable();
  void OnShowImage();
  void OnColorButton();
  void OnWidthButton();
  void OnLowColorButton();
  void OnHighColorButton();
  void OnAll();
  void OnChannel();
  void OnWidthChosen();
  void OnColorChosen();
  void OnLowColorChosen();
  void OnHighColorChosen();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  void OnBoundValueChanged(int editId) override;
  void LoadChannelThresholds();
  void SetRange(int editId, int maximum);
  void UpdateTableButtons();
  void Post(int id) { m_helper.ForwardCommand(this, id, 0, FALSE); }
  void PaintLabels();

  ChannelThresholds m_thresholds;
  std::unique_ptr<CColorPalette> m_colorPopup, m_lowPopup, m_highPopup;
  std::unique_ptr<CLineWidthPopup> m_widthPopup;
};
