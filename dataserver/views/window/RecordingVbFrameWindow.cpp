#include "dataserver/views/window/RecordingVbFrameWindow.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingVbFrameWindow, CVbFrameWindow)

BOOL CRecordingVbFrameWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  return m_hooks.OnCreateClient(context);
}

void CRecordingVbFrameWindow::OnUpdateFrameTitle(BOOL addToTitle) {
  CVbFrameWindow::OnUpdateFrameTitle(addToTitle);
  m_hooks.AppendPaletteCaption();
}

LRESULT CRecordingVbFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      m_hooks.OnTimer(wParam);
      return 0;
    case WM_MOVING: {
      const LRESULT result = CVbFrameWindow::WindowProc(message, wParam, lParam);
      m_hooks.OnMoving(reinterpret_cast<const RECT*>(lParam));
      return result;
    }
    case WM_SYSCOMMAND:
      m_hooks.OnSysCommand(static_cast<UINT>(wParam));
      break;
    case WM_NCACTIVATE:
      ::PostMessageA(m_hWnd, WM_COMMAND, 1003, 0);
      break;
    case WM_ACTIVATE: {
      ::PostMessageA(m_hWnd, WM_COMMAND, 1003, 0);
      const LRESULT result = CVbFrameWindow::WindowProc(message, wParam, lParam);
      const UINT state = LOWORD(wParam);
      if (state == WA_ACTIVE || state == WA_CLICKACTIVE) m_hooks.NotifyActivated();
      return result;
    }
    case WM_DESTROY:
      m_hooks.OnDestroy();
      break;
  }
  return CVbFrameWindow::WindowProc(message, wParam, lParam);
}
