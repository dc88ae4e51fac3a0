/*
 * Fills a modal message box from a text and a message-box style value, and keeps its screen place
 * between uses. OnInitDialog sets the contents, then the place; WindowProc saves the place when
 * the window is destroyed.
 */
#include "automation/tools/InfoDialogModal.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/WindowPositions.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/IconMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr const char kPlace[] = "InfoDlgModal";
}  // namespace

CKqvInfoDialogModal::CKqvInfoDialogModal(HWND parent, LPCSTR text, UINT kind)
    : CKqvModalDialog(IDD_INFOMODAL, parent), text_(text ? text : ""), kind_(kind) {}

BOOL CKqvInfoDialogModal::OnInitDialog() {
  CKqvModalDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_INFOMODAL_TEXT, text_);
  // Masking drops the button bits: a kind of 0x11 gives 0x10 and counts as an error, while 0x40
  // does not and leaves the icon hidden.
  const bool error = (kind_ & MB_ICONMASK) == MB_ICONERROR;
  const CString title = error ? CString("Error") : KqvLoadString(AFX_IDS_APP_TITLE, "Vobrin");
  ::SetWindowTextA(m_hWnd, title);
  HWND icon = ::GetDlgItem(m_hWnd, IDC_INFOMODAL_ICON);
  if (error) ::SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconA(nullptr, IDI_ERROR)), 0);
  ::ShowWindow(icon, error ? SW_SHOW : SW_HIDE);
  // The topmost call that follows passes SWP_NOMOVE and SWP_NOSIZE, so its zeros do not undo the
  // restored place.
  RestoreWindowPosition(m_hWnd, kPlace);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

LRESULT CKqvInfoDialogModal::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_DESTROY arrives while the handle is still valid, so the rectangle can still be read.
  if (message == WM_DESTROY) SaveWindowPosition(m_hWnd, kPlace);
  return CKqvModalDialog::WindowProc(message, wParam, lParam);
}
