#pragma once
// CTransparencyDialog: the base of the volume dialogs (projection, depth
// coding, stereo images). It owns the "&Transparency" tab page of tab
// control 2554: the mode (Maximum, Transparent, Keep Maximum), threshold,
// ramp, maximum opacity and brightness, and the opacity curve drawn in
// button 2995, whose threshold and top the user drags with the mouse.
// A subclass points m_pTransparency at its set's transparency part before
// OnInitDialog runs. Life as every calculation dialog.
#include "dataserver/dialogs/MouseForwardButton.h"
#include "dataserver/operations/CalculationDialog.h"

class CTransparencyDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CTransparencyDialog)
 public:
  enum Control : int {
    kTab = 2554,
    kMaximumRadio = 2218,
    kTransparentRadio = 2996,
    kKeepMaximumRadio = 2110,
    kThresholdLabel = 2883,
    kThresholdEdit = 2877,
    kThresholdSlider = 2882,
    kThresholdPercent = 2450,
    kRampLabel = 2559,
    kRampEdit = 2557,
    kRampSlider = 2558,
    kRampPercent = 2451,
    kMaximumLabel = 2221,
    kMaximumEdit = 2219,
    kMaximumSlider = 2220,
    kMaximumPercent = 2452,
    kBrightnessLabel = 1444,
    kBrightnessEdit = 2552,
    kBrightnessSlider = 1459,
    kCurve = 2995,
  };
  static constexpr UINT kTransparencyPage = 3138;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void UpdateTransparencyControls();
  // The opacity curve into the rectangle of a device context.
  void DrawOpacityCurve(HDC dc, const RECT& rect);
  bool IsDraggingCurve() const { return m_thresholdDrag >= 0 || m_topDrag >= 0; }

 protected:
  CTransparencyDialog(UINT modalTemplate, CWnd* parent);
  void OnValueChanged(int editId) override;
  // Ends a modal run with -1 or destroys the modeless window.
  void FailInitialisation();
  bool IsPageCurrent(UINT page) const;
  // Draws a sunken frame and the dialog's background into rect.
  static void DrawControlFrame(HDC dc, const RECT& rect);
  void RedrawControl(int id);

  CMouseForwardButton m_curveControl;

 private:
  void OnLeftDown(POINT point);
  void OnMove(POINT point);
  bool OnLeftUp();
  void RefreshFields(std::initializer_list<int> ids);

  int m_thresholdDrag = -1;  // x where a threshold drag began
  int m_topDrag = -1;        // y where a drag of the curve's top began
};

// Registers the transparency page template once.
void RegisterTransparencyPage();
