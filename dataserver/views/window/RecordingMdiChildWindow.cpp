/*
 * Forwards the frame's client creation, title and messages to the shared image window hooks,
 * adding what is particular to a multiple-document child.
 */
#include "dataserver/views/window/RecordingMdiChildWindow.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingMdiChildWindow, CMDIChildFrameWnd)

BOOL CRecordingMdiChildWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  return m_hooks.OnCreateClient(context);
}

void CRecordingMdiChildWindow::OnUpdateFrameTitle(BOOL addToTitle) {
  // The base writes the title first; the palette caption is then added to its end.
  CMDIChildFrameWnd::OnUpdateFrameTitle(addToTitle);
  m_hooks.AppendPaletteCaption();
}

LRESULT CRecordingMdiChildWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The client names the child it activates.
  const bool activated = message == WM_MDIACTIVATE && reinterpret_cast<HWND>(lParam) == m_hWnd;
  // The base handling goes along as a callable, so the hooks run it from inside their own.
  return m_hooks.WindowProc(message, wParam, lParam, WM_MDIACTIVATE, activated,
                            [&] { return CMDIChildFrameWnd::WindowProc(message, wParam, lParam); });
}
