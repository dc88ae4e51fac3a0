/*
 * Wraps the edit control's messages in typed calls. The class keeps no copy of text, selection or
 * limit, so queries ask the window, which Create must have made first.
 */
#pragma once
// An edit field. A thin wrapper: the window is the control class's own; the
// members send it its messages.
#include "platform/afx/Wnd.h"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, WC_EDIT, nullptr, style | WS_CHILD, rect, parent, id);
  }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
  // By the control's rules, 0 and -1 select all the text, and a start of -1 removes the selection.
  void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    // The positions come back through the pointers because the message's packed result has only 16
    // bits for each.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s), end = static_cast<int>(e);
  }
  void ReplaceSel(LPCSTR text) { SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text)); }
  void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
};
