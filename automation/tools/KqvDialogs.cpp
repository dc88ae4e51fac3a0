/*
 * Supplies the shared behaviour of the host's dialogs: templates from the host module, a custom
 * background and tracking of the active non-modal dialog. Modal dialogs enter through DoModal and
 * non-modal ones through CreateModeless; both fetch the template by id first and fail early
 * without one. Messages a derived class does not finish pass down its bases to CDialog.
 */
#include "automation/tools/KqvDialogs.h"

#include "automation/VobrinResource.h"
#include "automation/core/ActiveDialog.h"
#include "automation/core/DialogBackground.h"
#include "automation/core/KqvModuleState.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/IconMessages.h"
#include "platform/win/gdi/WinGdi.h"

CKqvModalDialog::CKqvModalDialog(UINT templateId, HWND parent) : CKqvModalDialog(templateId, parent, TRUE) {}

CKqvModalDialog::CKqvModalDialog(UINT templateId, HWND parent, BOOL disableOthers)
    : CDialog(templateId, nullptr), templateId_(templateId), parent_(parent), disabled_(disableOthers) {}

BOOL CKqvModalDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // LoadIconA returns a shared icon, so it serves both sizes and needs no DestroyIcon.
  HICON icon = ::LoadIconA(KqvInstance(), MAKEINTRESOURCEA(IDI_INFORMATION));
  ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  return TRUE;
}

LPCDLGTEMPLATE CKqvModalDialog::HostTemplate() const {
  return yrel::platform::FindDialogResource(KqvInstance(), MAKEINTRESOURCEA(templateId_));
}

INT_PTR CKqvModalDialog::DoModal() {
  m_lpDialogTemplate = HostTemplate();
  // Without a template the answer is -1 and no window is made.
  if (!m_lpDialogTemplate) return -1;
  // The parent is kept as a plain handle and wrapped only at the time of use, since FromHandle may
  // return a temporary object.
  m_pParentWnd = parent_ ? CWnd::FromHandle(parent_) : nullptr;
  return CDialog::DoModal();
}

LRESULT CKqvModalDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    DrawDialogBackground(m_hWnd, reinterpret_cast<HDC>(wParam));
    // A nonzero answer tells Windows that the background is done, so it does not erase over the
    // drawing.
    return TRUE;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CKqvNonModalDialog::CreateModeless() {
  LPCDLGTEMPLATE dialog = HostTemplate();
  if (!dialog) return FALSE;
  return CreateIndirect(dialog, parent_ ? CWnd::FromHandle(parent_) : nullptr);
}

LRESULT CKqvNonModalDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) KqvClearActiveDialog(m_hWnd);
      else KqvSetActiveDialog(m_hWnd);
      break;
    case WM_CLOSE:
      DestroyWindow();
      // Returns without calling the base, because a derived class may have deleted itself during
      // DestroyWindow.
      return 0;
    case WM_DESTROY:
      // Clears the entry on destruction too, so that it does not depend on a deactivation message
      // having come first.
      KqvClearActiveDialog(m_hWnd);
      break;
  }
  return CKqvModalDialog::WindowProc(message, wParam, lParam);
}
