/*
 * Copies an item's text into a CString.
 */
#include "platform/afx/ListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

void CListBox::GetText(int index, CString& text) const {
  int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
  // LB_ERR is negative: a bad index empties the text.
  if (length < 0) {
    text.Empty();
    return;
  }
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
  text.ReleaseBuffer();
}
