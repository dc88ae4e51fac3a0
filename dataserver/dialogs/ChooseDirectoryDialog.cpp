/*
 * Makes a folder chooser out of the file dialog. Choose sets the starting folder and runs the
 * dialog; meanwhile the overrides keep the directory edit in step with the folder the dialog is
 * in, and OnFileNameOK decides what OK means. If the edit names another folder, the dialog is
 * moved there and stays open; only an OK on the folder already shown ends it. The network menu
 * uses the same path by filling in the edit and sending OK.
 */
#include "dataserver/dialogs/ChooseDirectoryDialog.h"

#include <cctype>
#include <string>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PathName.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Drives.h"
#include "platform/base/FileApi.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr DWORD kMsgNoCurrentDirectory = kCategorySystemResources | kMessageAppendSystemText | 5212;
constexpr DWORD kMsgNotAValidPath = kCategoryUserInput | 5213;  // "\"%s\" is not a valid path"
constexpr DWORD kMsgInternalError = kCategoryInternal | 5250;  // "Internal program error"

// The hidden controls keep the ids of the standard file dialog. They are still used: 1152 is edt1,
// through which OnFileNameOK passes a folder to the dialog, and the visible list 1121 is lst2.
const char kChooseDirectoryScript[] = R"(3043 DIALOGEX 36, 24, 200, 134
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Choose Directory"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Directory &name:", -1, 6, 6, 92, 9
    EDITTEXT        20626, 6, 16, 188, 12, ES_AUTOHSCROLL
    LTEXT           "File &name:", 1090, 6, 6, 76, 9, NOT WS_VISIBLE
    EDITTEXT        1152, 6, 16, 90, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    LISTBOX         1120, 6, 32, 90, 68, LBS_SORT | NOT WS_VISIBLE
    LISTBOX         1121, 6, 32, 132, 68, LBS_SORT | WS_VSCROLL | WS_TABSTOP
    LTEXT           "List files of &type:", 1089, 6, 104, 90, 9, NOT WS_VISIBLE
    COMBOBOX        1136, 6, 114, 90, 36, CBS_DROPDOWNLIST | NOT WS_VISIBLE
    LTEXT           "Dri&ves:", 1091, 6, 104, 92, 9
    COMBOBOX        1137, 6, 114, 132, 68, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "OK", IDOK, 146, 32, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 146, 50, 50, 14
    PUSHBUTTON      "&Help", 1038, 146, 68, 50, 14, NOT WS_VISIBLE
    PUSHBUTTON      "Net&work...", 1037, 146, 86, 50, 14
    CONTROL         "&Read only", 1040, "Button", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 146, 104, 50, 12
END
)";

// Works on copies: trailing separators are dropped and case is ignored, so "C:\Data\" equals
// "c:\data". A lone "/" is kept, as the root would otherwise become empty.
bool SameFolder(std::string a, std::string b) {
  for (std::string* s : {&a, &b}) {
    while (s->size() > 1 && (s->back() == '/' || s->back() == '\\')) s->pop_back();
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return a == b;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it has to be ruled
  // out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CChooseDirectoryDialog::CChooseDirectoryDialog(HWND parent, UINT templateId, HINSTANCE resources)
    : CImageFileDialog(TRUE, nullptr, nullptr, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_DIRECTORYONLY, nullptr,
                       parent) {
  if (!resources) {
    // The static's initialiser runs once per process, so later dialogs do not add the script
    // again. On this path the caller's templateId is replaced.
    static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kChooseDirectoryScript);
    (void)added;
    templateId = kTemplate;
  }
  // The template describes a complete old-style dialog; with OFN_EXPLORER it would be taken for a
  // child of the Explorer-style one.
  Flags() &= ~OFN_EXPLORER;
  SetResources(resources);
  SetTemplate(templateId);
}

void CChooseDirectoryDialog::ShowFolder() {
  SetDlgItemTextA(GetChildWindow(), kDirectoryEdit, GetFolderPath().c_str());
}

BOOL CChooseDirectoryDialog::OnInitDialog() {
  ShowFolder();
  return TRUE;
}

void CChooseDirectoryDialog::OnFolderChange() { ShowFolder(); }

BOOL CChooseDirectoryDialog::OnCommand(int id, int code) {
  // A selection in the folder list shows the folder again.
  if (id == lst2 && code == LBN_SELCHANGE) ShowFolder();
  if (id == kNetworkButton && code == BN_CLICKED) {
    ChooseNetworkFolder();
    return TRUE;
  }
  return FALSE;
}

void CChooseDirectoryDialog::ChooseNetworkFolder() {
  const std::vector<std::string> folders = yrel::platform::NetworkFolders();
  HWND window = GetChildWindow();
  if (folders.empty()) {
    MessageBoxA(GetDialogWindow(), kNoNetworkFolderText, nullptr, MB_OK | MB_ICONINFORMATION);
    return;
  }
  HMENU menu = ::CreatePopupMenu();
  if (!menu) {
    ReportOutOfMemory();
    return;
  }
  // Ids start at 1 because TrackPopupMenu returns 0 when the menu is dismissed; id 2 stands for
  // folders[1].
  for (size_t i = 0; i < folders.size(); ++i) ::AppendMenuA(menu, MF_STRING, static_cast<UINT>(i + 1), folders[i].c_str());
  RECT button{};
  ::GetWindowRect(::GetDlgItem(window, kNetworkButton), &button);
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, button.left, button.bottom, 0, window, nullptr));
  ::DestroyMenu(menu);
  if (chosen < 1 || chosen > folders.size()) return;
  // As if typed: OK moves the dialog into the folder, a second OK takes it.
  SetDlgItemTextA(window, kDirectoryEdit, folders[chosen - 1].c_str());
  SendMessageA(GetDialogWindow(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// TRUE keeps the dialog open, FALSE lets OK end it.
BOOL CChooseDirectoryDialog::OnFileNameOK() {
  HWND window = GetChildWindow();
  HWND edit = GetDlgItem(window, kDirectoryEdit), name = GetDlgItem(window, edt1);
  if (!edit || !name) {
    ReportMessage(kMsgInternalError);
    return TRUE;
  }
  char typed[MAX_PATH] = {};
  GetWindowTextA(edit, typed, sizeof typed);
  const std::string shown = GetFolderPath();
  std::string wanted = typed;
  // A relative entry is joined to the folder shown: "sub" in "C:/Data" becomes "C:/Data/sub". A
  // leading separator or a drive letter leaves the text alone, and an empty edit stays empty and
  // is refused below.
  if (!wanted.empty() && wanted[0] != '/' && wanted[0] != '\\' && !(wanted.size() > 1 && wanted[1] == ':'))
    wanted = shown + (shown.empty() || shown.back() == '/' || shown.back() == '\\' ? "" : "/") + wanted;
  if (!IsDirectory(wanted)) {
    // Reports the text as typed, not the joined path, so that the user recognises the entry.
    ReportInvalidPath(typed);
    return TRUE;
  }
  if (SameFolder(wanted, shown)) return FALSE;
  // The dialog moves into the folder typed, and OK then ends it there.
  SetWindowTextA(name, wanted.c_str());
  SendMessageA(GetDialogWindow(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // The name field only carries the folder to the dialog, so it is hidden again after the move.
  // The directory text is then selected, and typing replaces it.
  ShowWindow(name, SW_HIDE);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  return TRUE;
}

void CChooseDirectoryDialog::ReportInvalidPath(const char* typed) {
  if (m_invalidPathText.empty()) {
    ReportMessage(kMsgNotAValidPath, typed);
    return;
  }
  std::string text = m_invalidPathText;
  // Plain replacement of the first "%1", so percent signs in the typed path are never read as a
  // format. A text without the mark is shown unchanged.
  const size_t insert = text.find("%1");
  if (insert != std::string::npos) text.replace(insert, 2, typed);
  MessageBoxA(GetDialogWindow(), text.c_str(), nullptr, MB_OK);
}

int CChooseDirectoryDialog::Choose(CSafeString& out) {
  CPathName current;
  // Runs even when the caller has set a folder, so a failure here ends the call in either case.
  if (!current.SetToCurrentDirectory()) {
    ReportMessage(kMsgNoCurrentDirectory);
    return 0;
  }
  // A folder the caller gave is shown first, else the current directory.
  if (InitialFolder().empty()) SetInitialFolder(static_cast<const char*>(current.m_path));
  const INT_PTR result = DoModal();
  // -1 means that the dialog could not be run, which is an error; Cancel counts as success and
  // leaves `out` as it was.
  if (result == -1) return 0;
  if (result != IDOK) return 1;
  if (!out.Assign(GetPathName().c_str())) return ReportOutOfMemory();
  return 1;
}

