// CDialogControlHelper: filling and querying combo boxes and list boxes.
#include <cstring>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/win/WinUser.h"

namespace {

HWND Item(HWND owner, int id) { return owner && ::IsWindow(owner) ? ::GetDlgItem(owner, id) : nullptr; }
HWND Item(CWnd* owner, int id) { return owner ? Item(owner->m_hWnd, id) : nullptr; }

// The module's string (at most 255 characters), empty when missing.
bool ResourceText(UINT stringId, char (&text)[256]) {
  text[0] = '\0';
  const char* found = FindModuleString(stringId);
  if (!found) return false;
  std::strncpy(text, found, sizeof text - 1);
  text[sizeof text - 1] = '\0';
  return true;
}

BOOL AddWithData(HWND box, UINT add, UINT setData, const char* text, DWORD_PTR data) {
  LRESULT at = ::SendMessageA(box, add, 0, reinterpret_cast<LPARAM>(text));
  if (at < 0) return FALSE;
  return ::SendMessageA(box, setData, static_cast<WPARAM>(at), static_cast<LPARAM>(data)) != -1;
}

BOOL ItemText(HWND box, UINT getLength, UINT getText, int index, CSafeString& text) {
  text.Empty();
  LRESULT length = box && index >= 0 ? ::SendMessageA(box, getLength, static_cast<WPARAM>(index), 0) : -1;
  if (length < 0) return FALSE;
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  ::SendMessageA(box, getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return text.Assign(buffer.c_str());
}

}  // namespace

BOOL CDialogControlHelper::AddComboResourceString(HWND owner, int id, UINT stringId) {
  HWND combo = Item(owner, id);
  char text[256];
  if (!combo || !ResourceText(stringId, text)) return FALSE;
  return AddWithData(combo, CB_ADDSTRING, CB_SETITEMDATA, text, stringId);
}

BOOL CDialogControlHelper::AddComboString(HWND owner, int id, const char* text, DWORD_PTR itemData) {
  HWND combo = Item(owner, id);
  if (!combo || !text) return FALSE;
  return AddWithData(combo, CB_ADDSTRING, CB_SETITEMDATA, text, itemData);
}

BOOL CDialogControlHelper::AddComboString(HWND owner, int id, const char* text) {
  HWND combo = Item(owner, id);
  if (!combo || !text || ::SendMessageA(combo, CB_GETCOUNT, 0, 0) < 0) return FALSE;
  return ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)) >= 0;
}

BOOL CDialogControlHelper::ResetCombo(HWND owner, int id) {
  HWND combo = Item(owner, id);
  if (!combo) return FALSE;
  while (::SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0)
    if (::SendMessageA(combo, CB_DELETESTRING, 0, 0) < 0) return FALSE;
  return TRUE;
}

BOOL CDialogControlHelper::SetComboSel(HWND owner, int id, int index) {
  HWND combo = Item(owner, id);
  if (!combo) return FALSE;
  LRESULT result = ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return index == -1 || result == index;
}

int CDialogControlHelper::GetComboSel(HWND owner, int id) {
  HWND combo = Item(owner, id);
  return combo ? static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) : 0;
}

DWORD_PTR CDialogControlHelper::GetComboSelData(HWND owner, int id) {
  HWND combo = Item(owner, id);
  LRESULT sel = combo ? ::SendMessageA(combo, CB_GETCURSEL, 0, 0) : -1;
  if (sel < 0) return 0;
  LRESULT data = ::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  return data == CB_ERR ? 0 : static_cast<DWORD_PTR>(data);
}

BOOL CDialogControlHelper::GetComboSelText(HWND owner, int id, CSafeString& text) {
  HWND combo = Item(owner, id);
  int sel = combo ? static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) : -1;
  return ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, sel, text);
}

BOOL CDialogControlHelper::GetComboItemText(HWND owner, int id, int index, CSafeString& text) {
  return ItemText(Item(owner, id), CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

int CDialogControlHelper::GetComboCount(HWND owner, int id) {
  HWND combo = Item(owner, id);
  return combo ? static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0)) : -1;
}

int CDialogControlHelper::FindComboStringExact(HWND owner, int id, int start, const char* text) {
  HWND combo = Item(owner, id);
  if (!combo || !text) return -1;
  LRESULT found = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
  return found < 0 ? -1 : static_cast<int>(found);
}

BOOL CDialogControlHelper::SetComboItemHeight(HWND owner, int id, int index, int height) {
  HWND combo = Item(owner, id);
  return combo && ::SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height) != CB_ERR;
}

BOOL CDialogControlHelper::AddListBoxResourceString(CWnd* owner, int id, UINT stringId) {
  HWND list = Item(owner, id);
  char text[256];
  if (!list || !ResourceText(stringId, text)) return FALSE;
  return AddWithData(list, LB_ADDSTRING, LB_SETITEMDATA, text, stringId);
}

BOOL CDialogControlHelper::AddListBoxString(CWnd* owner, int id, const char* text) {
  HWND list = Item(owner, id);
  if (!list || !text) return FALSE;
  return AddWithData(list, LB_ADDSTRING, LB_SETITEMDATA, text, 0);
}

BOOL CDialogControlHelper::ResetListBox(CWnd* owner, int id) {
  HWND list = Item(owner, id);
  if (!list) return FALSE;
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  return TRUE;
}

BOOL CDialogControlHelper::SetListBoxSel(CWnd* owner, int id, int index) {
  HWND list = Item(owner, id);
  if (!list) return FALSE;
  LRESULT result = ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return index == -1 || result == index;
}

int CDialogControlHelper::GetListBoxSel(CWnd* owner, int id) {
  HWND list = Item(owner, id);
  LRESULT sel = list ? ::SendMessageA(list, LB_GETCURSEL, 0, 0) : -1;
  return sel < 0 ? -1 : static_cast<int>(sel);
}

DWORD_PTR CDialogControlHelper::GetListBoxSelData(CWnd* owner, int id) {
  int sel = GetListBoxSel(owner, id);
  if (sel < 0) return 0;
  LRESULT data = ::SendMessageA(Item(owner, id), LB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  return data == LB_ERR ? 0 : static_cast<DWORD_PTR>(data);
}

BOOL CDialogControlHelper::GetListBoxSelText(CWnd* owner, int id, CSafeString& text) {
  return ItemText(Item(owner, id), LB_GETTEXTLEN, LB_GETTEXT, GetListBoxSel(owner, id), text);
}

char* CDialogControlHelper::GetListBoxSelTextCopy(CWnd* owner, int id) {
  CSafeString text;
  if (!GetListBoxSelText(owner, id, text)) return nullptr;
  size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, static_cast<const char*>(text), length + 1);
  return copy;
}

int CDialogControlHelper::FindListBoxString(CWnd* owner, int id, int start, const char* text) {
  HWND list = Item(owner, id);
  if (!list || !text) return -1;
  LRESULT found = ::SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
  return found < 0 ? -1 : static_cast<int>(found);
}
