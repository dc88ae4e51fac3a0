#pragma once
// CBrightnessContrastDialog: the "Brightness and Contrast " tool window of
// the image window (template 3038). It edits the image's channel lookup
// tables: brightness and contrast of one channel or of all, and after
// "&More" a shape (ramp, polyline, spline or gamma) whose knots are dragged
// on a 256 x 128 curve area showing the shape and the result. Each change
// posts WM_COMMAND 3038 with the window's handle to the owner.
//
// Owned by the image window's bar set, which sets the two owner interfaces
// before the window is made; UI thread only. The tables are changed under
// their own lock while the views draw from them.
#include <string>

#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/toolbars/window/DisplaySettingsOwner.h"

class CBrightnessContrastDialog : public CImageToolDialog {
 public:
  enum : int {
    kTemplate = 3038, kBrightnessEdit = 1450, kBrightnessSlider = 1459, kContrastEdit = 1538, kContrastSlider = 1548,
    kFirstChannelButton = 1396, kAllButton = 1428, kResetButton = 1543, kShapeLabel = 2686, kResultLabel = 2600,
    kCurveAnchor = 1698, kScreenLabel = 1431, kMemoryLabel = 1430, kRampButton = 2556, kPolyLineButton = 2509,
    kSplineButton = 2761, kGammaButton = 1878, kResetShapeButton = 2685, kGammaLabel = 1881, kGammaEdit = 1879,
    kGammaSlider = 1880, kKnotLabel = 2162, kKnotEdit = 2161, kKnotSpin = 2163, kMoreButton = 1533,
    kUpperGroup = 2009, kLowerGroup = 2010, kBrightnessSymbol = 3148, kContrastSymbol = 3149,
  };
  static constexpr int kMaxChannels = 32;
  static constexpr UINT kNotifyCommand = 3038;

  CBrightnessContrastDialog();
  ~CBrightnessContrastDialog() override;

  void SetOwnerInterfaces(IDisplayTablesOwner* tables, IDisplayViewOwner* view) {
    m_tablesOwner = tables;
    m_viewOwner = view;
  }
  // FALSE when the window exists or no owner is given.
  BOOL Create(CWnd* owner);
  // 1 for a single-channel display or without tables, else the tables' count.
  int GetChannelCount();
  void NotifyOwner();
  // Reloads the selected channel's values and the channel buttons from the
  // tables (the channels changed); FALSE without a window or tables.
  BOOL Refresh();

  // The window's operations, for its controls and for tests.
  void SelectChannel(int channel);  // -1: all
  int GetSelectedChannel() const { return m_channel; }
  void OnReset();
  void OnMore();
  void OnShape(int buttonId);
  void OnResetShape();
  // Client coordinates of the dialog.
  void MouseDown(POINT point);
  void MouseMove(POINT point);
  void MouseUp();
  // The curve area in client coordinates and its last drawing (a DIB section).
  RECT GetCurveRect() const;
  HBITMAP GetCurveBitmap() const { return m_curve; }
  void RedrawCurve();
  // Rows of the channel buttons for `count` buttons: buttons per row.
  static int ButtonsPerRow(int count);

  double m_brightness = 0.5, m_contrast = 0.5, m_gamma = 1.0;
  int m_knotCount = 2;
  int m_shapeButton = kRampButton;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  std::string ChannelName(int channel);
  void ShowChannelInCaption();
  void DrawOwnerButton(const DRAWITEMSTRUCT* item);
  void DrawLegend(const DRAWITEMSTRUCT* item);
  void PaintCurve(HDC dc);
  void ShowSliderSymbols();
  COLORREF ResultColor(int channel);
  COLORREF ShapeColor(int channel);
  POINT CurvePoint(POINT mouse) const;

  IDisplayTablesOwner* m_tablesOwner = nullptr;
  IDisplayViewOwner* m_viewOwner = nullptr;
  int m_channel = -1;
  int m_dragKnot = -1;
  HBITMAP m_curve = nullptr;
  HBITMAP m_symbols[2] = {};  // the slider symbols on the dialog's face
  RECT m_upperGroup{}, m_window{};
  int m_lowerTop = 0;  // the lower group's top as the template places it
};
