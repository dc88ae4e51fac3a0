#include "dataserver/databases/imagedb/DatabaseMdiChildWindow.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CDatabaseMdiChildWindow, CMDIChildFrameWnd)

BOOL CDatabaseMdiChildWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) { return m_link.OnCreateClient(context); }

BOOL CDatabaseMdiChildWindow::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return CMDIChildFrameWnd::OnCmdMsg(id, code, extra, handlerInfo) || m_link.OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDatabaseMdiChildWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOVING) {
    const LRESULT result = CMDIChildFrameWnd::WindowProc(message, wParam, lParam);
    m_link.OnMoving(reinterpret_cast<const RECT*>(lParam));
    return result;
  }
  if (message == WM_DESTROY) m_link.OnDestroy();
  return CMDIChildFrameWnd::WindowProc(message, wParam, lParam);
}
