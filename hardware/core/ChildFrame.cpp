/*
 * Opens a document's frame maximised unless the caller names a show command.
 */
#include "hardware/core/ChildFrame.h"

namespace yrel::hardware {

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

void CChildFrame::ActivateFrame(int nCmdShow) {
  CMDIChildWnd::ActivateFrame(nCmdShow == -1 ? SW_SHOWMAXIMIZED : nCmdShow);
}

}  // namespace yrel::hardware
