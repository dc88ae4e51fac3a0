#pragma once
// CMDIChildFrameWnd: the data server's MDI child frame. Its view hears
// kCommandFrameDestroy before the window goes.
//
// Ownership: made by the framework's dynamic creation, deleted by the
// framework when its window is destroyed. Main thread only.
#include "platform/afx/MdiChildWnd.h"

class CMDIChildFrameWnd : public CMDIChildWnd {
  DECLARE_DYNCREATE(CMDIChildFrameWnd)
 public:
  CMDIChildFrameWnd() = default;
  ~CMDIChildFrameWnd() override;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
