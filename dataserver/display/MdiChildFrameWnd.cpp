/*
 * Passes WM_DESTROY on to the frame itself as a kCommandFrameDestroy command, synchronously,
 * before the base class handles the destruction.
 */
#include "dataserver/display/MdiChildFrameWnd.h"

#include "dataserver/display/FrameCommands.h"

IMPLEMENT_DYNCREATE(CMDIChildFrameWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CMDIChildFrameWnd, CMDIChildWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildFrameWnd::~CMDIChildFrameWnd() = default;

void CMDIChildFrameWnd::OnDestroy() {
  SendMessage(WM_COMMAND, kCommandFrameDestroy, 0);
  CMDIChildWnd::OnDestroy();
}
