/*
 * Runs the modal password question from opening to answer. OK reads the controls, asks for a
 * pending wait and only without one has the entry compared; a match ends the dialog with IDOK,
 * while a wait or a mismatch shows an error box and leaves it open. The application services are
 * fetched first on opening, because the event route and the parent of the error box come from
 * them. Leaving the route clears that pointer again.
 */
#include "automation/dialogs/PasswordDlg.h"

#include <string>

#include "automation/VobrinResource.h"
#include "automation/core/EventRoute.h"
#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "automation/core/WindowPositions.h"
#include "automation/dialogs/ServicePassword.h"
#include "automation/tools/InfoDialogModal.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {
constexpr const char kPlace[] = "Password";
constexpr const char kIncorrect[] = "\n\rIncorrect Password!\n\r";

// The host's own error box over the application's main window.
void ShowError(CKqvServices* application, LPCSTR text) {
  CKqvInfoDialogModal box(application ? application->GetParentWindowHandle() : nullptr, text, MB_ICONERROR);
  box.DoModal();
}
}  // namespace

CPasswordDlg::CPasswordDlg(HWND parent) : CKqvModalDialog(IDD_PASSWORD, parent) {}

CPasswordDlg::~CPasswordDlg() { LeaveEventRoute(); }

BOOL CPasswordDlg::OnInitDialog() {
  application_ = KqvServices();
  if (!application_) return FALSE;
  CKqvModalDialog::OnInitDialog();
  RestoreWindowPosition(m_hWnd, kPlace);
  application_->GetEventRoute().AddEventHandler(this);
  accepted_ = FALSE;
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_PASSWORD_TEXT));
  return TRUE;
}

void CPasswordDlg::ReadControls() {
  char text[256] = {};
  ::GetDlgItemTextA(m_hWnd, IDC_PASSWORD_TEXT, text, sizeof text);
  typed_ = text;
  dontAskAgain_ = ::IsDlgButtonChecked(m_hWnd, IDC_PASSWORD_DONT_ASK) == BST_CHECKED;
}

void CPasswordDlg::OnOkButton() {
  ReadControls();
  // The wait is asked for before the comparison, so a try made too early is not counted as a
  // failure. Milliseconds are rounded up: 1 gives 1 second and 1500 gives 2, never "0 seconds".
  if (const uint64_t wait = kqv::ServicePasswordWaitMs()) {
    CString note;
    note.Format("\n\rPlease wait %lu seconds before the next try.\n\r", static_cast<unsigned long>((wait + 999) / 1000));
    ShowError(application_, note);
    return;
  }
  accepted_ = kqv::CheckServicePassword(std::string(typed_.str())) ? TRUE : FALSE;
  if (accepted_) {
    EndDialog(IDOK);
    return;
  }
  // This text comes from the file read made by the check just above. Empty means the file was
  // usable, or absent, and the entry simply did not match.
  const std::string& fault = kqv::ServicePasswordFileError();
  const std::string message = fault.empty() ? std::string(kIncorrect) : "\n\r" + fault + "\n\r";
  ShowError(application_, message.c_str());
}

void CPasswordDlg::OnDontAskAgain() { ReadControls(); }

void CPasswordDlg::OnCancel() { EndDialog(IDCANCEL); }

BOOL CPasswordDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_PASSWORD_OK:
    case IDOK:
      OnOkButton();
      return TRUE;
    case IDC_PASSWORD_CANCEL:
    case IDCANCEL:
      OnCancel();
      return TRUE;
    case IDC_PASSWORD_DONT_ASK:
      OnDontAskAgain();
      return TRUE;
    default:
      return CKqvModalDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CPasswordDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    LeaveEventRoute();
    // Saved here because the window handle still exists during WM_DESTROY.
    SaveWindowPosition(m_hWnd, kPlace);
  }
  return CKqvModalDialog::WindowProc(message, wParam, lParam);
}

// Runs on WM_DESTROY and again from the destructor; the cleared pointer makes the second call do
// nothing.
void CPasswordDlg::LeaveEventRoute() {
  if (application_) application_->GetEventRoute().RemoveEventHandler(this);
  application_ = nullptr;
}
