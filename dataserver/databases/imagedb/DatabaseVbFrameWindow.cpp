#include "dataserver/databases/imagedb/DatabaseVbFrameWindow.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CDatabaseVbFrameWindow, CVbFrameWindow)

BOOL CDatabaseVbFrameWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) { return m_link.OnCreateClient(context); }

BOOL CDatabaseVbFrameWindow::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return CVbFrameWindow::OnCmdMsg(id, code, extra, handlerInfo) || m_link.OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDatabaseVbFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOVING) {
    const LRESULT result = CVbFrameWindow::WindowProc(message, wParam, lParam);
    m_link.OnMoving(reinterpret_cast<const RECT*>(lParam));
    return result;
  }
  if (message == WM_DESTROY) m_link.OnDestroy();
  return CVbFrameWindow::WindowProc(message, wParam, lParam);
}
