#pragma once
// CKqvInfoDialogModal: the host's own modal message box (dialog template
// 227): the text, and for the error kind (MB_ICONERROR, 16) the title
// "Error" with the error icon; a single OK button. It stays topmost and
// keeps its place under "InfoDlgModal"; while it exists the host's other
// windows stay disabled (CWinHandleList).
//
// Owner: the caller's stack frame (made, run with DoModal, destroyed).
// Threads: the host's main thread.
#include "automation/tools/KqvDialogs.h"
#include "platform/afx/String.h"

class CKqvInfoDialogModal : public CKqvModalDialog {
 public:
  CKqvInfoDialogModal(HWND parent, LPCSTR text, UINT kind);
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CString text_;
  UINT kind_;
};
