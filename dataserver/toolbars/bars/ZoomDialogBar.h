#pragma once
// CZoomDialogBar ("Zoom"): the zoom factor of the image display as a
// slider over the zoom index (factor 2^index, index -4 to 6, slider
// position index + 4) with the factor shown beside it, and the buttons for
// fit-to-window, frame resize, in, out, 1 : 1, mouse zoom and zoom of all
// displays. The views set and read the values when the commands arrive.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include <string>

#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/Edit.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kCmdZoomAuto = 3023,
  kCmdZoomResize = 3022,
  kCmdZoomIn = 3018,
  kCmdZoomOut = 3019,
  kCmdZoomOneToOne = 3017,
  kCmdZoomMouse = 3024,
  kCmdZoomAll = 4392,
  kZoomSliderId = 3020,
  kZoomFactorEditId = 7002,
};

inline constexpr int kMinZoomIndex = -4, kMaxZoomIndex = 6;

class CZoomDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CZoomDialogBar)
 public:
  CZoomDialogBar() = default;
  ~CZoomDialogBar() override;

  // "1/8" for -3, "64" for 6.
  static std::string FactorText(int index);

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;

  void SetZoomIndex(int index);
  int GetZoomIndex();
  BOOL IsFitToWindow() const { return m_toolbar.IsButtonDown(kCmdZoomAuto); }
  void SetFitToWindow(BOOL fit);
  void SetMouseZoom(BOOL on) { m_toolbar.PressButton(kCmdZoomMouse, on); }
  BOOL IsMouseZoom() const { return m_toolbar.IsButtonDown(kCmdZoomMouse) && !IsFitToWindow(); }
  void EnableZoomAll(BOOL on) { m_toolbar.EnableButton(kCmdZoomAll, on); }
  BOOL IsZoomAll() const { return m_toolbar.IsButtonDown(kCmdZoomAll) && !IsFitToWindow(); }
  // The indicator that the view shows a part of the image (a source rectangle).
  void SetSourceRectShown(BOOL shown) { m_sourceRectShown = shown ? TRUE : FALSE; }
  BOOL IsSourceRectShown() const { return m_sourceRectShown; }
  // The factor text the edit field shows.
  std::string GetFactorText() const;

  CKqvToolbarControl m_toolbar;
  CSliderCtrl m_slider;
  CEdit m_edit;
  int m_zoomIndex = 0;
  BOOL m_sourceRectShown = FALSE;
  CBarTitle m_title{"Zoom"};
  RECT m_toolbarRect{}, m_sliderRect{}, m_editRect{};
  SIZE m_editSize{};

 protected:
  void OnAuto();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateFactorText();
  void ApplyAutoState();
};
