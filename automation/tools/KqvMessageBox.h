#pragma once
// The host's modal message box: a text with a message-box style (MB_ICON...
// and the buttons), owned by a parent window; its modal run answers the id
// of the button that closed it. On a desktop it is a window of the host's
// own dialog class; headless, or when a script answers for the user, it goes
// through the process's UI service.
#include "platform/afx/String.h"

class CKqvMessageBox {
 public:
  CKqvMessageBox(HWND parent, LPCSTR text, UINT style) : parent_(parent), text_(text), style_(style) {}
  int DoModal();

 private:
  HWND parent_;
  CString text_;
  UINT style_;
};
