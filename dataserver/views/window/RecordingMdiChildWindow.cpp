#include "dataserver/views/window/RecordingMdiChildWindow.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingMdiChildWindow, CMDIChildFrameWnd)

BOOL CRecordingMdiChildWindow::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  return m_hooks.OnCreateClient(context);
}

void CRecordingMdiChildWindow::OnUpdateFrameTitle(BOOL addToTitle) {
  CMDIChildFrameWnd::OnUpdateFrameTitle(addToTitle);
  m_hooks.AppendPaletteCaption();
}

LRESULT CRecordingMdiChildWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      m_hooks.OnTimer(wParam);
      return 0;
    case WM_MOVING: {
      const LRESULT result = CMDIChildFrameWnd::WindowProc(message, wParam, lParam);
      m_hooks.OnMoving(reinterpret_cast<const RECT*>(lParam));
      return result;
    }
    case WM_SYSCOMMAND:
      m_hooks.OnSysCommand(static_cast<UINT>(wParam));
      break;
    case WM_NCACTIVATE:
      ::PostMessageA(m_hWnd, WM_COMMAND, 1003, 0);
      break;
    case WM_MDIACTIVATE: {
      ::PostMessageA(m_hWnd, WM_COMMAND, 1003, 0);
      const LRESULT result = CMDIChildFrameWnd::WindowProc(message, wParam, lParam);
      if (reinterpret_cast<HWND>(lParam) == m_hWnd) m_hooks.NotifyActivated();
      return result;
    }
    case WM_DESTROY:
      m_hooks.OnDestroy();
      break;
  }
  return CMDIChildFrameWnd::WindowProc(message, wParam, lParam);
}
