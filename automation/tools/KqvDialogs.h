#pragma once
// The dialog bases of the host's own dialogs. Every one draws the host's
// background (DrawDialogBackground) and leaves none to the system; closing
// a non-modal or child dialog destroys its window, closing a modal one ends
// it. Templates come from the host library's resources.
//   CKqvModalDialog     run with DoModal;
//   CKqvNonModalDialog  made with CreateModeless; while active it is the
//                       dialog the host's dialog-message hook serves;
//   CKqvChildDialog     a panel inside another window.
//
// Owner: as CDialog (the caller; a dialog that deletes itself says so).
// Threads: the host's main thread.
#include "platform/afx/Dialog.h"

class CKqvModalDialog : public CDialog {
 public:
  CKqvModalDialog(UINT templateId, HWND parent);
  INT_PTR DoModal() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The template in the host library; null when it has none.
  LPCDLGTEMPLATE HostTemplate() const;
  UINT templateId_;
  HWND parent_;
};

class CKqvNonModalDialog : public CKqvModalDialog {
 public:
  using CKqvModalDialog::CKqvModalDialog;
  // Makes the window (hidden until shown, as the template says); FALSE when
  // it cannot be made.
  BOOL CreateModeless();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override { DestroyWindow(); }
  void OnOK() override { DestroyWindow(); }
};

class CKqvChildDialog : public CKqvNonModalDialog {
 public:
  using CKqvNonModalDialog::CKqvNonModalDialog;
};
