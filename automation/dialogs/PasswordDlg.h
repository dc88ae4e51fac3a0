#pragma once
// CPasswordDlg: the modal question for the service password (template 229,
// "Enter Password"): the masked entry, "Don't ask for Password again", OK
// and Cancel. OK with the service password (ServicePassword.h) ends it with
// IDOK; a wrong entry says so in the host's own error box (CKqvInfoDialogModal) and the dialog stays
// for another try, the typed text kept; while a try must still wait, the
// box says how long and nothing is compared. While open it is a member of
// the application's event route (and ignores every event); its place is
// kept under "Password".
//
// Owner: the caller's stack frame (made, run with DoModal, destroyed).
// Threads: the host's main thread.
#include "automation/core/EventHandler.h"
#include "automation/tools/KqvDialogs.h"

class CKqvServices;

class CPasswordDlg : public CKqvModalDialog, public CEventHandler {
 public:
  explicit CPasswordDlg(HWND parent);
  ~CPasswordDlg() override;

  // TRUE when the box was ticked and the password accepted.
  BOOL IsDontAskAgainGranted() const { return dontAskAgain_ && accepted_; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnEvent(const LONG*, const VARIANT*) override {}
  void OnPropertyEvent(const LONG*, const char*, const LONG*, const VARIANT*) override {}

  void OnOkButton();
  void OnDontAskAgain();

 private:
  void ReadControls();
  void LeaveEventRoute();

  CString typed_;
  BOOL dontAskAgain_ = FALSE;
  BOOL accepted_ = FALSE;
  CKqvServices* application_ = nullptr;
};
