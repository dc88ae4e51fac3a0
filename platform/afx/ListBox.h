/*
 * Turns calls on a list box into the control's LB_ messages and casts the replies to the types
 * callers expect. No state is kept here, so the items and the selection are those of the window.
 */
#pragma once
// A list box. A thin wrapper: the window is the control class's own; the
// members send it its messages.
#include "platform/afx/Wnd.h"

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, WC_LISTBOX, nullptr, style | WS_CHILD, rect, parent, id);
  }
  // Returns the new item's index, which under LBS_SORT need not be the last; negative on failure.
  int AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  // Index -1 appends. Unlike AddString this does not sort, even under LBS_SORT.
  int InsertString(int index, LPCSTR text) { return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text))); }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  // -1 clears the selection; the control then answers LB_ERR although nothing failed.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetText(int index, CString& text) const;
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data))); }
  // The search starts behind `after` and wraps round; -1 starts at the top. It matches beginnings
  // without regard to case.
  int FindString(int after, LPCSTR text) const { return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text))); }
  int FindStringExact(int after, LPCSTR text) const { return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text))); }
};
