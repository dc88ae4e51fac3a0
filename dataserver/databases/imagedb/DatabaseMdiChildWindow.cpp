/*
 * Passes the frame's creation, commands and messages to m_link, handing it the base class's
 * behaviour where both take part.
 */
#include "dataserver/databases/imagedb/DatabaseMdiChildWindow.h"

IMPLEMENT_DYNCREATE(CDatabaseMdiChildWindow, CMDIChildFrameWnd)

BOOL CDatabaseMdiChildWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) { return m_link.OnCreateClient(context); }

BOOL CDatabaseMdiChildWindow::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // The base class routes first, as its call is an argument.
  return m_link.OnCmdMsg(id, code, extra, handlerInfo, CMDIChildFrameWnd::OnCmdMsg(id, code, extra, handlerInfo));
}

LRESULT CDatabaseMdiChildWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_link.WindowProc(message, lParam, [&] { return CMDIChildFrameWnd::WindowProc(message, wParam, lParam); });
}
