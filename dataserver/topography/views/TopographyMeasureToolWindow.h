#pragma once
// CTopographyMeasureToolWindow: the floating "Profile" tool window that
// holds the profile pane's measurement toolbar; the toolbar's commands go
// on to the pane.
//
// Owned by the profile pane (a member), its window owned by the pane's
// window. UI thread only.
#include "platform/afx/Wnd.h"

class CTopographyMeasureToolWindow : public CWnd {
 public:
  // The caption's string.
  static constexpr UINT kCaptionString = 3594;

  // The window (hidden) owned by the pane, the commands' target.
  BOOL Create(CWnd* pane);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CWnd* m_pane = nullptr;
};
