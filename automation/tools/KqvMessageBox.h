#pragma once
// The host's modal message box: a text with a message-box style (MB_ICON...
// and the buttons), owned by a parent window; its modal run answers the id
// of the button that closed it. It goes through the process's UI service,
// so it is answered from a script headless.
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
