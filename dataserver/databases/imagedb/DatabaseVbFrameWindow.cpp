/*
 * Hands the frame's client creation, command routing and window messages to its
 * CDatabaseFrameLink, together with the base class's answer or a way to get it.
 */
#include "dataserver/databases/imagedb/DatabaseVbFrameWindow.h"

IMPLEMENT_DYNCREATE(CDatabaseVbFrameWindow, CVbFrameWindow)

BOOL CDatabaseVbFrameWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) { return m_link.OnCreateClient(context); }

BOOL CDatabaseVbFrameWindow::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // The base class handles the command first, since its result is an argument of the link's call.
  return m_link.OnCmdMsg(id, code, extra, handlerInfo, CVbFrameWindow::OnCmdMsg(id, code, extra, handlerInfo));
}

LRESULT CDatabaseVbFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Here the base call travels as a callable, so it runs when the link invokes it, not before.
  return m_link.WindowProc(message, lParam, [&] { return CVbFrameWindow::WindowProc(message, wParam, lParam); });
}
