/*
 * Offers the insertable classes found in the registry and keeps the CLSID of the one chosen.
 * DoModal stores the filter and clears the last choice, OnInitDialog fills the list from
 * InsertableClasses, and OnOK turns the selection back into a CLSID. CreateItem is to be called
 * after that, since it needs the stored CLSID.
 */
#include "platform/afx/OleInsertDialog.h"

#include <algorithm>

#include "platform/afx/ListBox.h"
#include "platform/afx/OleClientItem.h"
#include "platform/registry/Registry.h"

IMPLEMENT_DYNAMIC(COleInsertDialog, CDialog)

BEGIN_MESSAGE_MAP(COleInsertDialog, CDialog)
  ON_LBN_DBLCLK(COleInsertDialog::kTypeList, OnTypeDoubleClicked)
END_MESSAGE_MAP()

namespace {

const DialogTemplate& InsertTemplate() {
  // Built once and kept static, because each dialog stores a bare pointer to it.
  static const DialogTemplate dialog = [] {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 230;
    t.cy = 130;
    t.caption = "Insert Object";
    t.items = {
        {"Static", "Object &Type:", IDC_STATIC, WS_VISIBLE, 0, 7, 7, 150, 8},
        {"ListBox", "", COleInsertDialog::kTypeList,
         WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT, 0, 7, 18, 150, 105},
        {"Button", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 166, 18, 57, 14},
        {"Button", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 0, 166, 36, 57, 14},
    };
    return t;
  }();
  return dialog;
}

bool HasSubKey(HKEY key, const char* name) {
  HKEY sub = nullptr;
  if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) return false;
  RegCloseKey(sub);
  return true;
}

}  // namespace

COleInsertDialog::COleInsertDialog(DWORD flags, CWnd* parent) : m_dwFlags(flags) {
  m_lpDialogTemplate = &InsertTemplate();
  m_pParentWnd = parent;
}

std::vector<COleInsertDialog::InsertableClass> COleInsertDialog::InsertableClasses(DWORD listFlags) {
  std::vector<InsertableClass> classes;
  HKEY root = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &root) != ERROR_SUCCESS) return classes;
  char name[256];
  for (DWORD index = 0;; ++index) {
    // The call overwrites the length with that of the name found, so it must be reset on each
    // round.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(root, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY entry = nullptr;
    if (RegOpenKeyExA(root, name, 0, KEY_READ, &entry) != ERROR_SUCCESS) continue;
    const bool listed = HasSubKey(entry, "Insertable") && !HasSubKey(entry, "NotInsertable") &&
                        (!(listFlags & DocObjectsOnly) || HasSubKey(entry, "DocObject")) &&
                        (!(listFlags & ControlsOnly) || HasSubKey(entry, "Control"));
    char type[256] = {};
    DWORD size = sizeof type, kind = 0;
    // The key's default value holds the user type name; a class without one could not be shown and
    // is left out.
    const bool named = RegQueryValueExA(entry, nullptr, nullptr, &kind, reinterpret_cast<BYTE*>(type), &size) ==
                           ERROR_SUCCESS &&
                       kind == REG_SZ && type[0];
    RegCloseKey(entry);
    CLSID clsid{};
    // Widening char by char is enough for the ASCII text of a CLSID; a key name that does not
    // parse is skipped.
    std::u16string text(name, name + std::char_traits<char>::length(name));
    if (listed && named && SUCCEEDED(CLSIDFromString(text.c_str(), &clsid))) classes.push_back({type, clsid});
  }
  RegCloseKey(root);
  std::sort(classes.begin(), classes.end(),
            [](const InsertableClass& a, const InsertableClass& b) { return a.name < b.name; });
  return classes;
}

INT_PTR COleInsertDialog::DoModal() { return DoModal(0); }

INT_PTR COleInsertDialog::DoModal(DWORD listFlags) {
  m_listFlags = listFlags;
  // Cleared so that a cancelled run does not leave the previous choice for CreateItem to use.
  m_clsid = GUID_NULL;
  return CDialog::DoModal();
}

BOOL COleInsertDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_classes = InsertableClasses(m_listFlags);
  // The list is a plain window to the framework: worked through a list box
  // object attached for the while.
  const HWND window = ::GetDlgItem(m_hWnd, kTypeList);
  if (!window) return TRUE;
  CListBox list;
  list.Attach(window);
  for (size_t i = 0; i < m_classes.size(); ++i) {
    const int at = list.AddString(m_classes[i].name.c_str());
    // The box sorts by its own rules, so a row number need not match the index in m_classes; the
    // item data carries that index.
    if (at >= 0) list.SetItemData(at, i);
  }
  if (list.GetCount() > 0) list.SetCurSel(0);
  // Detached before the local object ends, so that its destructor leaves the dialog's control
  // alone.
  list.Detach();
  GotoDlgCtrl(GetDlgItem(kTypeList));
  // FALSE tells the dialog manager to keep the focus just set on the list.
  return FALSE;
}

void COleInsertDialog::OnOK() {
  const HWND window = ::GetDlgItem(m_hWnd, kTypeList);
  if (!window) return;
  CListBox list;
  list.Attach(window);
  const int chosen = list.GetCurSel();
  // Goes from the row back to the index in m_classes stored by OnInitDialog.
  const size_t index = chosen >= 0 ? list.GetItemData(chosen) : m_classes.size();
  list.Detach();
  if (chosen < 0) return;  // nothing chosen: the dialog stays
  if (index >= m_classes.size()) return;
  m_clsid = m_classes[index].clsid;
  CDialog::OnOK();
}

// GUID_NULL means that nothing was chosen, and no item is made then.
BOOL COleInsertDialog::CreateItem(COleClientItem* item) {
  return item && m_clsid != GUID_NULL && item->CreateNewItem(m_clsid);
}
