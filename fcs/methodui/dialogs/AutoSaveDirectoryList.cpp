/*
 * Keeps the directory for automatically saved measurements and the list of earlier ones in step
 * between the dialog's controls and the registry. Start fills the combo box and sets the switch;
 * after that OnCommand copies what the user types, picks or browses into m_directory and shows the
 * resulting file name. That text stays as entered until CheckDirectory has trimmed and tested it
 * and made the folder if need be. StoreDirectoryList writes m_directory as it stands, so
 * CheckDirectory belongs before it.
 */
#include "fcs/methodui/dialogs/AutoSaveDirectoryList.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dataserver/dialogs/ChooseDirectoryDialog.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/TextBuffer.h"
#include "fcs/methodui/FluxpanelResource.h"
#include "platform/base/Directory.h"
#include "platform/base/Module.h"
#include "platform/base/PathLayer.h"
#include "platform/registry/Registry.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

constexpr const char* kSection = "Last Settings";
constexpr const char* kAutoSaveEntry = "Autosave";

// Works on a copy because Trim changes the string it is called on.
CString Trimmed(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed;
}

std::string ValueName(long number) {
  char name[32];
  std::snprintf(name, sizeof name, "Directory%ld", number);
  return name;
}

// A path the chooser answers, in the Windows form the list keeps.
CString DataPathOf(const std::string& chosen) {
  std::string posix;
  // An empty result covers both no choice and a path that cannot be translated; BrowseDirectory
  // then keeps the directory it had.
  if (chosen.empty() || !yrel::platform::TranslatePath(chosen.c_str(), posix)) return CString();
  return CString(yrel::platform::ToDataPath(posix));
}

}  // namespace

CString CAutoSaveDirectoryList::DefaultDirectory() {
  // Where the program's other file dialogs and saves start: the program
  // folder's Data, not whatever folder the program was started from.
  char* folder = GetDefaultImageFolder();
  if (!folder) return CString();
  const CString directory(folder);  // already in the data form
  // The CString above holds its own copy, so the folder text can be released here.
  StrFree(&folder);
  return directory;
}

// The list is loaded first because SetAutoSave ends in UpdateFileName, which needs m_directory.
// The profile is read here but written in OnCommand, so starting the dialog does not store the
// switch again.
void CAutoSaveDirectoryList::Start() {
  LoadDirectoryList();
  SetAutoSave(CHostedDialog::GetProfileLong(kSection, kAutoSaveEntry, 0, 0, 1) ? TRUE : FALSE);
}

void CAutoSaveDirectoryList::SetAutoSave(BOOL on) {
  m_autoSave = on;
  HWND window = m_dialog.m_hWnd;
  ::CheckDlgButton(window, kAutoSaveCheck, on ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {kDirectoryCombo, kBrowseButton, kFileNameLabel})
    if (HWND control = ::GetDlgItem(window, id)) ::EnableWindow(control, on);
  UpdateFileName();
}

void CAutoSaveDirectoryList::SetComboText(const CString& text) {
  if (HWND combo = ::GetDlgItem(m_dialog.m_hWnd, kDirectoryCombo)) ::SetWindowTextA(combo, text);
}

CString CAutoSaveDirectoryList::ComboEditText() const {
  HWND combo = ::GetDlgItem(m_dialog.m_hWnd, kDirectoryCombo);
  if (!combo) return CString();
  // Longer text is cut to 259 characters plus the terminating zero.
  char text[kMaxPath] = {};
  ::GetWindowTextA(combo, text, sizeof text);
  return CString(text);
}

void CAutoSaveDirectoryList::LoadDirectoryList() {
  HWND combo = ::GetDlgItem(m_dialog.m_hWnd, kDirectoryCombo);
  if (combo) ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // Reading stops at the first number that is missing, too long for the buffer or not a string,
    // so the stored numbers must have no gaps: with Directory1 and Directory3 alone, just the
    // first is listed.
    for (long n = 1; n <= kMaxDirectories; ++n) {
      char value[kMaxPath] = {};
      DWORD type = 0, size = sizeof value;
      if (RegQueryValueExA(key, ValueName(n).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
              ERROR_SUCCESS ||
          type != REG_SZ)
        break;
      // A registry string may be stored without its terminator, so the last byte is forced to
      // zero.
      value[kMaxPath - 1] = '\0';
      if (n == 1) m_directory = value;
      if (combo) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value));
    }
    RegCloseKey(key);
  }
  // When no Directory1 was read, a directory already set is kept; the default fills in for an
  // empty one.
  if (m_directory.IsEmpty()) m_directory = DefaultDirectory();
  SetComboText(m_directory);
}

void CAutoSaveDirectoryList::StoreDirectoryList() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
    auto write = [&](long n, const char* text) {
      return RegSetValueExA(key, ValueName(n).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
    };
    HWND combo = ::GetDlgItem(m_dialog.m_hWnd, kDirectoryCombo);
    // Finds the item equal to the current directory, ignoring case, so that it moves to the front
    // instead of appearing twice. With A, B, C listed and C current, the values become C, A, B.
    const LRESULT found =
        combo ? ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_directory)))
              : CB_ERR;
    if (write(1, m_directory)) {
      const LRESULT count = combo ? ::SendMessageA(combo, CB_GETCOUNT, 0, 0) : 0;
      long next = 2;
      // The old items follow from number 2 on. When ten are listed and the directory is a new one,
      // the tenth item drops out.
      for (LRESULT i = 0; i < count && next <= kMaxDirectories; ++i) {
        if (i == found) continue;
        char item[kMaxPath] = {};
        const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
        // CB_GETLBTEXT takes no buffer size, so the length is checked first; 259 characters still
        // fit. A skipped item uses up no number, which keeps the numbering free of gaps.
        if (length == CB_ERR || length >= kMaxPath) continue;
        ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        if (!write(next++, item)) break;
      }
    }
    RegCloseKey(key);
  }
  // Reloading puts the combo box in the stored order.
  LoadDirectoryList();
}

CString CAutoSaveDirectoryList::FileName() const {
  // Without a task there is no file yet: no measurement starts without one.
  if (Trimmed(m_task).IsEmpty()) return CString();
  // Trimmed here because m_directory may still be raw edit text. "C:\fcs" and task "Run1" give
  // "C:\fcs\Run1.fcs".
  CString name = Trimmed(m_directory);
  if (name.IsEmpty() || name[name.GetLength() - 1] != '\\') name += "\\";
  return name + Trimmed(m_task) + ".fcs";
}

void CAutoSaveDirectoryList::UpdateFileName() { ::SetDlgItemTextA(m_dialog.m_hWnd, kFileNameLabel, FileName()); }

BOOL CAutoSaveDirectoryList::IsValidDirectoryText(const CString& directory) {
  const std::string text = directory.str();
  if (text.empty() || text.find_first_of("/*?\"<>|") != std::string::npos) return FALSE;
  // The search starts at index 1, so a double backslash is accepted at the very beginning and
  // refused further on.
  if (text.find("\\\\", 1) != std::string::npos) return FALSE;
  // A drive's path has its first backslash right after its colon; a path
  // without a colon begins with a backslash.
  const size_t colon = text.find(':'), backslash = text.find('\\');
  // For "C:\fcs" the colon is at 1 and the backslash must be at 2. "C:fcs" has no backslash and
  // "fcs\data" has its first at 3 instead of 0, so both fail.
  const size_t expected = colon == std::string::npos ? 0 : colon + 1;
  return backslash == expected ? TRUE : FALSE;
}

// m_directory and the combo box change only on success; after an invalid text, a No or a failed
// creation they keep what the user entered.
BOOL CAutoSaveDirectoryList::CheckDirectory() {
  CString directory = Trimmed(m_directory);
  if (!IsValidDirectoryText(directory)) {
    CString text;
    text.LoadString(IDS_FLUX_INVALID_DIRECTORY);
    HWND combo = ::GetDlgItem(m_dialog.m_hWnd, kDirectoryCombo);
    m_dialog.ReportInvalidFieldText(combo ? CWnd::FromHandle(combo) : nullptr, text, FALSE);
    return FALSE;
  }
  if (!CanEnterFolder(directory)) {
    if (::MessageBoxA(m_dialog.m_hWnd, CHostedDialog::LoadMessage(IDS_FLUX_CREATE_DIRECTORY, directory), nullptr, MB_YESNO) != IDYES)
      return FALSE;
    // The closing backslash lets the loop below reach the last folder too.
    if (directory[directory.GetLength() - 1] != '\\') directory += "\\";
    // Level by level by the whole path: the first folder that can be neither
    // entered nor made is named.
    const std::string path = directory.str();
    // The search starts after the first backslash, so the root itself is not created. "C:\a\b\"
    // gives "C:\a", then "C:\a\b". Folders made before a failure stay.
    for (size_t at = path.find('\\', path.find('\\') + 1); at != std::string::npos; at = path.find('\\', at + 1)) {
      const std::string prefix = path.substr(0, at);
      if (CanEnterFolder(prefix.c_str())) continue;
      if (!CreateDirectoryA(prefix.c_str(), nullptr) || !CanEnterFolder(prefix.c_str())) {
        ::MessageBoxA(m_dialog.m_hWnd, CHostedDialog::LoadMessage(IDS_FLUX_CANNOT_CREATE_DIRECTORY, CString(prefix)), nullptr, MB_OK);
        return FALSE;
      }
    }
  }
  // A length of 3 is a root such as "C:\", which needs its backslash; "C:\fcs\" becomes "C:\fcs".
  if (directory.GetLength() > 3 && directory[directory.GetLength() - 1] == '\\')
    directory = directory.Left(directory.GetLength() - 1);
  m_directory = directory;
  SetComboText(m_directory);
  return TRUE;
}

void CAutoSaveDirectoryList::BrowseDirectory() {
  // Typed text is taken over first, so it survives when the chooser is cancelled.
  m_directory = ComboEditText();
  CChooseDirectoryDialog chooser(m_dialog.m_hWnd, IDD_FLUX_CHOOSE_DIRECTORY, YREL_THIS_MODULE());
  CString invalid;
  invalid.LoadString(IDS_FLUX_INVALID_PATH);
  chooser.SetInvalidPathText(invalid);
  // It starts in the directory shown when that exists, else in the default one.
  const CString start = CanEnterFolder(Trimmed(m_directory)) ? Trimmed(m_directory) : DefaultDirectory();
  chooser.SetInitialFolder(start.str());
  CSafeString chosen;
  if (chooser.Choose(chosen) && !chosen.IsEmpty()) {
    const CString data = DataPathOf(static_cast<const char*>(chosen));
    if (!data.IsEmpty()) m_directory = data;
  }
  SetComboText(m_directory);
  UpdateFileName();
}

BOOL CAutoSaveDirectoryList::OnCommand(int id, int code) {
  switch (id) {
    case kAutoSaveCheck:
      if (code != BN_CLICKED) return TRUE;
      SetAutoSave(::IsDlgButtonChecked(m_dialog.m_hWnd, kAutoSaveCheck) == BST_CHECKED);
      CHostedDialog::WriteProfileLong(kSection, kAutoSaveEntry, m_autoSave ? 1 : 0);
      return TRUE;
    case kBrowseButton:
      if (code == BN_CLICKED) BrowseDirectory();
      return TRUE;
    case kDirectoryCombo:
      if (code == CBN_EDITCHANGE || code == CBN_CLOSEUP) {
        m_directory = ComboEditText();
        UpdateFileName();
      } else if (code == CBN_SELCHANGE) {
        CString selected;
        // At CBN_SELCHANGE the edit field still holds the old text, so the choice is asked for
        // through the dialog instead of ComboEditText.
        if (m_dialog.GetComboText(kDirectoryCombo, selected)) {
          m_directory = selected;
          UpdateFileName();
        }
      }
      return TRUE;
    default: return FALSE;
  }
}
