#pragma once
// CToolbarZoomWindow: an empty panel in the button-face colour that the
// pseudo-3D bar places below its controls.
// Owned, placed and destroyed by that bar; UI thread only.
#include "platform/afx/Wnd.h"

class CToolbarZoomWindow : public CWnd {
  DECLARE_DYNCREATE(CToolbarZoomWindow)
 public:
  CToolbarZoomWindow() = default;
  ~CToolbarZoomWindow() override;

  BOOL CreateIn(CWnd* parent, UINT id);
  // 0, 0, 80, 80.
  BOOL CalcSize(RECT* out) const;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};
