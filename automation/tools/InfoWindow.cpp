#include "automation/tools/InfoWindow.h"

#include "automation/VobrinResource.h"
#include "platform/win/WinUser.h"

CKqvInfoWindow::CKqvInfoWindow(HWND parent, LPCSTR text, LONG seconds)
    : CKqvNonModalDialog(IDD_INFORMATION, parent), text_(text), seconds_(seconds) {}

CKqvInfoWindow* CKqvInfoWindow::Show(HWND parent, LPCSTR text, LONG seconds) {
  auto* window = new CKqvInfoWindow(parent, text, seconds);
  if (!window->CreateModeless()) {
    delete window;
    return nullptr;
  }
  ::ShowWindow(window->m_hWnd, SW_SHOW);
  if (seconds > 0) ::SetTimer(window->m_hWnd, kCloseTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
  return window;
}

LRESULT CKqvInfoWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kCloseTimer) {
    ::KillTimer(m_hWnd, kCloseTimer);
    DestroyWindow();
    return 0;
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

BOOL CKqvInfoWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_INFORMATION_TEXT, text_);
  return TRUE;
}
