#pragma once
// CHiddenFrame: a frame window of the data server that is never shown. When
// something activates it, the user is given the window that can take input:
// the main frame, or while the main frame is disabled (a modal state) the
// first enabled top-level window of this process other than this frame.
// Nothing happens while the main frame has no window.
//
// Owner: the framework (it deletes itself with its window). Thread: the
// thread that loaded the module.
#include "platform/afx/FrameWnd.h"

class CHiddenFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CHiddenFrame)

 public:
  CHiddenFrame() = default;
  // The window an activation of `self` gives the user; null for none.
  static HWND ActivationTarget(HWND mainFrame, HWND self);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
