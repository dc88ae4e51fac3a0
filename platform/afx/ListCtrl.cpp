/*
 * Fills the structures for list view messages that need more than plain numbers, and unpacks their
 * answers.
 */
#include "platform/afx/ListCtrl.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width) {
  LVCOLUMNA c{};
  // A negative width leaves LVCF_WIDTH out of the mask, so the control ignores cx.
  c.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0);
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<LPSTR>(heading);
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCSTR text) {
  // No mask is set: the message goes by iSubItem and pszText and takes the item from wParam.
  LVITEMA i{};
  i.iSubItem = subItem;
  i.pszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&i)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  // Text beyond 1023 characters is cut; zeroed, so the result is empty when the control writes
  // nothing.
  char buffer[1024] = {};
  LVITEMA i{};
  i.iSubItem = subItem;
  i.pszText = buffer;
  i.cchTextMax = sizeof buffer;
  SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&i));
  return CString(buffer);
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  LVITEMA i{};
  i.mask = LVIF_PARAM;
  i.iItem = item;
  // A failed query and stored data of 0 look the same to the caller.
  if (!SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&i))) return 0;
  return static_cast<DWORD_PTR>(i.lParam);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEMA i{};
  i.state = state;
  i.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&i)));
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const {
  if (!rect) return FALSE;
  // The message reads the wanted part (an LVIR_ code) from rect->left before it overwrites the
  // rectangle.
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}
