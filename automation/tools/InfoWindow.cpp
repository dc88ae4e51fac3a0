#include "automation/tools/InfoWindow.h"

#include "automation/VobrinResource.h"
#include "platform/win/WinUser.h"

CKqvInfoWindow::CKqvInfoWindow(HWND parent, LPCSTR text)
    : CKqvNonModalDialog(IDD_INFORMATION, parent), text_(text) {}

CKqvInfoWindow* CKqvInfoWindow::Show(HWND parent, LPCSTR text) {
  auto* window = new CKqvInfoWindow(parent, text);
  if (!window->CreateModeless()) {
    delete window;
    return nullptr;
  }
  ::ShowWindow(window->m_hWnd, SW_SHOW);
  return window;
}

BOOL CKqvInfoWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_INFORMATION_TEXT, text_);
  return TRUE;
}
