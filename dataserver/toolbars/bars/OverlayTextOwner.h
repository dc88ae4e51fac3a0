#pragma once
// COverlayTextOwner: what the overlay text dialog needs of the bar that runs
// it: the window it posts its commands to, and the window beside which it
// places itself (the image window's frame, or none).
#include "platform/afx/Wnd.h"

class COverlayTextOwner {
 public:
  virtual ~COverlayTextOwner() = default;
  virtual CWnd* GetOwnerWindow() = 0;
  virtual CWnd* GetNotifyWindow() = 0;
};
