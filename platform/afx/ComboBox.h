/*
 * Most members pack their arguments into one combo-box message and return the control's own
 * answer, so failures arrive as CB_ERR (-1) or CB_ERRSPACE (-2) and callers must test for them.
 */
#pragma once
// A combo box. A thin wrapper: the window is the control class's own; the
// members send it its messages.
#include "platform/afx/Wnd.h"

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  // WS_CHILD is added here, but WS_VISIBLE and the CBS_ kind must come from the caller.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, WC_COMBOBOX, nullptr, style | WS_CHILD, rect, parent, id);
  }
  int AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  // Index -1 appends. Unlike AddString, this does not sort the list, even with CBS_SORT.
  int InsertString(int index, LPCSTR text) { return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text))); }
  // Returns the number of entries left, not an index.
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetLBText(int index, CString& text) const;
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data))); }
  // Matches a prefix, ignoring case. The search begins after entry `after` and wraps round; -1
  // starts at the top.
  int FindString(int after, LPCSTR text) const { return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text))); }
  int FindStringExact(int after, LPCSTR text) const { return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text))); }
  int SelectString(int after, LPCSTR text) { return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text))); }
};
