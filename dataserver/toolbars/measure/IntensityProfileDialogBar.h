#pragma once
// CIntensityProfileDialogBar ("Intensity Profile"): the bar of the
// intensity-profile display, which draws the profiles along a scanned line
// for a series of time indices as a pseudo-3D surface and can add a diagram
// of one time index (time slice) or of one pixel over time (spot slice).
// It holds the drawing mode, palette, channel, distance between profiles,
// fill level, the stretch of the line and the time range (one-based,
// inclusive), the slice mode and position, the width and colour of the
// selection in the image (shared with the mean-of-line bar's
// "MeanOfLineFlags"), and the image and table switches.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// view reads the ranges, line width and colour, current channel and the two
// slice positions directly. The bar owns its popups (a new one per press).
#include <memory>

#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "platform/afx/SliderCtrl.h"

class CImageDataStore;

enum : int {
  kCmdProfileFilled = 1303,
  kCmdProfileGrid = 1304,
  kCmdProfileProfile = 1305,
  kCmdProfileToolSelection = 2439,
  kCmdProfileToolRectangle = 2437,
  kCmdProfileToolColor = 2077,
  kCmdProfileToolWidth = 2085,
  kCmdProfileToolAll = 2075,
  kCmdProfileShowImage = 2088,
  kCmdProfileTimeSlice = 2095,
  kCmdProfileSpotSlice = 2092,
  kCmdProfileTable = 2089,
  kCmdProfileTableCopy = 2078,
  kCmdProfileTableSave = 2086,
  kCmdProfileMono = 2444,
  kCmdProfileRainbow = 2446,
  kCmdProfileSixStep = 2447,
  kCmdProfileChannel = 2076,
  kCmdProfileRangeChanged = 2087,
  kCmdProfileStyleChanged = 2098,
  kCmdProfileWidthChosen = 2178,
  kCmdProfileColorChosen = 2611,
  kProfileDistanceEdit = 1748,
  kProfileDistanceSlider = 1749,
  kProfileFillEdit = 2079,
  kProfileFillSlider = 2080,
  kProfileLineStartEdit = 2083,
  kProfileLineStartSlider = 2084,
  kProfileLineEndEdit = 2081,
  kProfileLineEndSlider = 2082,
  kProfileTimeStartEdit = 2096,
  kProfileTimeStartSlider = 2097,
  kProfileTimeEndEdit = 2093,
  kProfileTimeEndSlider = 2094,
  kProfileSliceEdit = 2090,
  kProfileSliceSlider = 2091,
};

class CIntensityProfileDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueChangeHandler {
  DECLARE_DYNCREATE(CIntensityProfileDialogBar)
 public:
  static constexpr int kValueRows = 7;

  CIntensityProfileDialogBar();
  ~CIntensityProfileDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int SetChannels(int count, CImageDataStore* store);
  void SetLineLength(int pixels);
  void SetTimeCount(int count);
  void SetLineStart(int index);
  void SetLineEnd(int index);
  void SetTimeStart(int index);
  void SetTimeEnd(int index);
  void SelectSelectionMode() { m_tools.PressButton(kCmdProfileToolSelection, TRUE); }
  void SelectRectangleMode() { m_tools.PressButton(kCmdProfileToolRectangle, TRUE); }
  BOOL IsSelectionMode() const { return m_tools.IsButtonDown(kCmdProfileToolSelection); }
  BOOL IsRectangleMode() const { return m_tools.IsButtonDown(kCmdProfileToolRectangle); }
  BOOL IsNoEditMode() const { return !IsSelectionMode() && !IsRectangleMode(); }
  void ReleaseToolButtons() { m_tools.ReleaseAllButtons(); }
  void SetDisplayMode(int commandId);
  int GetPalette() const { return m_palette.GetGroupDownId(kCmdProfileMono); }
  double GetFillFraction() const;
  void SetProfileDistance(int distance);
  void SetProfileDistanceMax(int maximum);
  BOOL IsShowImage() const { return m_options.IsButtonDown(kCmdProfileShowImage); }
  BOOL IsShowTable() const { return m_options.IsButtonDown(kCmdProfileTable); }
  BOOL IsTimeSlice() const { return m_options.IsButtonDown(kCmdProfileTimeSlice); }
  BOOL IsSpotSlice() const { return m_options.IsButtonDown(kCmdProfileSpotSlice); }
  void UpdateSliceControls();
  void EnableShowTable(BOOL enable);
  void SetLineWidth(int width);
  void SetLineColor(COLORREF color);
  CColorPalette* GetColorPopup() const { return m_colorPopup.get(); }
  CLineWidthPopup* GetWidthPopup() const { return m_widthPopup.get(); }

  CKqvToolbarControl m_display, m_channels, m_palette, m_tools, m_options;
  CNumericEdit m_edits[kValueRows];  // distance, fill, slice, line start, line end, time start, time end
  CSliderCtrl m_sliders[kValueRows];

  int m_profileDistance = 1;
  int m_fillLevel = 0;
  int m_lineStart = 0, m_lineEnd = 1000000, m_lineLength = 1000000;
  int m_timeStart = 0, m_timeEnd = 1000000, m_timeCount = 1000000;
  int m_lineWidth;
  int m_timeSlicePosition = -1;
  int m_spotPosition = -1;
  int m_sliceValue = 1;
  int m_profileDistanceMax = 20;
  int m_channelCount = 0;
  int m_currentChannel = 0;
  COLORREF m_lineColor;
  int m_levels = 4096;
  BOOL m_tableAvailable = 1;

  RECT m_titleRect{}, m_displayRect{}, m_paletteRect{}, m_channelsRect{}, m_optionsRect{}, m_toolsRect{};
  RECT m_labelRects[kValueRows]{}, m_sliderRects[kValueRows]{}, m_editRects[kValueRows]{};

 protected:
  void OnDisplayMode(UINT id);
  void OnShowImage();
  void OnShowTable();
  void OnTimeSlice();
  void OnSpotSlice();
  void OnAll();
  void OnChannel();
  void OnColorButton();
  void OnWidthButton();
  void OnWidthChosen();
  void OnColorChosen();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  void OnBoundValueChanged(int editId) override;
  void ApplyDisplayMode();
  void FollowSlice(bool spot);
  void StartSlice(bool spot);
  void Post(int id) { m_helper.ForwardCommand(this, id, 0, FALSE); }

  std::unique_ptr<CColorPalette> m_colorPopup;
  std::unique_ptr<CLineWidthPopup> m_widthPopup;
};
