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
  static constexpr int kSingleTimeLabel = 2711, kSingleTimeCheck = 2710, kTimeSlider = 2885, kTimeEdit = 2884;
  static constexpr int kNumberButtons[6] = {2334, 1861, 1767, 2712, 2876, 2713};
  static constexpr int kNumberValues[6] = {1, 4, 8, 16, 32, 64};
  static constexpr int kDifferenceButtons[3] = {1699, 1700, 1701};
  static constexpr int kDifferenceValues[3] = {45, 18, 9};
  static constexpr int kPanorama = 1325;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void UpdateTransparencyControls();
  // The opacity curve into the rectangle of a device context.
  void DrawOpacityCurve(HDC dc, const RECT& rect);
  bool IsDraggingCurve() const { return m_thresholdDrag >= 0 || m_topDrag >= 0; }

 protected:
  CTransparencyDialog(UINT modalTemplate, CWnd* parent);
  void OnBoundValueChanged(int editId) override;
  // Ends a modal run with -1 or destroys the modeless window.
  void FailInitialisation();
  bool IsPageCurrent(UINT page) const;
  // Draws a sunken frame and the dialog's background into rect.
  static void DrawControlFrame(HDC dc, const RECT& rect);
  void RedrawControl(int id);

  // Runs modeless or modal with the dialog's own page and the transparency
  // page on tab control 2554: the session-dialog flag is set in both forms;
  // the modal run returns 1 for OK and saves nothing.
  int RunWithPage(CCalculationOperations* session, bool modal, UINT page);
  // The single time index check (2710), its label (2711) and the time index
  // slider and edit (2885, 2884) after source 1's time points.
  void UpdateTimeControls(int singleTimeIndex, bool checkAllowed);
  // The angle presets "1" ... "64", "45", "18", "9" and "Panorama"; true
  // when id was one of them.
  bool HandleAnglePreset(int id, class CAngleFanControl& fan, double& difference, int& count, int& singleTimeIndex,
                         int numberEdit, int differenceEdit);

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
