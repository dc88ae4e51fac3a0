#pragma once
// The dialog bases of the host's own dialogs. Every one draws the host's
// background (DrawDialogBackground) and leaves none to the system; closing
// a non-modal or child dialog destroys its window, closing a modal one ends
// it. Templates come from the host library's resources.
//   CKqvModalDialog     run with DoModal; shows the host's icon and, while
//                       it exists, keeps the host's other windows disabled
//                       (CWinHandleList);
//   CKqvNonModalDialog  made with CreateModeless; while active it is the
//                       dialog the host's dialog-message hook serves;
//   CKqvChildDialog     a panel inside another window.
//
// Owner: as CDialog (the caller; a dialog that deletes itself says so).
// Threads: the host's main thread.
#include "automation/tools/WinHandleList.h"
#include "platform/afx/Dialog.h"

class CKqvModalDialog : public CDialog {
 public:
  CKqvModalDialog(UINT templateId, HWND parent);
  INT_PTR DoModal() override;
  // The framework's initialisation and the big and small icon (173).
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The template in the host library; null when it has none.
  LPCDLGTEMPLATE HostTemplate() const;
  // For windows that are not modal: FALSE keeps the other windows as they are.
  CKqvModalDialog(UINT templateId, HWND parent, BOOL disableOthers);
  UINT templateId_;
  HWND parent_;

 private:
  CWinHandleList disabled_;
};

class CKqvNonModalDialog : public CKqvModalDialog {
 public:
  CKqvNonModalDialog(UINT templateId, HWND parent) : CKqvModalDialog(templateId, parent, FALSE) {}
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
