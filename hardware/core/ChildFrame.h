#pragma once
// CChildFrame: the child frame of a server document inside the main frame,
// around its one CKetraView. Made by KetraApplication when a document
// opens; it deletes itself when its window goes. Main window thread only.
#include "platform/afx/MdiChildWnd.h"

namespace yrel::hardware {

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  // The default show command opens the frame maximised.
  void ActivateFrame(int nCmdShow = -1) override;
};

}  // namespace yrel::hardware
