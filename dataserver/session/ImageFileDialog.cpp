#include "dataserver/session/ImageFileDialog.h"

#include <cstring>
#include <vector>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/PathName.h"
#include "dataserver/parameters/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"

namespace {

constexpr DWORD kMsgNoSessionRoot = kCategoryInternal | 5207;  // "Internal program error!\nSession root object not available!"
constexpr DWORD kMsgCannotOpenDatabase = kCategorySystemResources | 3459;
constexpr UINT kStrOpenDatabase = 4002, kStrChooseDatabase = 3722, kStrCreateDatabase = 3916;
constexpr DWORD kMsgNoCurrentDirectory = kCategorySystemResources | kMessageAppendSystemText | 5212;
constexpr DWORD kMsgNotAValidPath = kCategoryUserInput | 5213;  // "\"%s\" is not a valid path"
constexpr size_t kFolderRoom = 256;

std::string ModuleText(UINT id) {
  CSafeString text;
  return LoadModuleString(id, text) ? std::string(static_cast<const char*>(text)) : std::string();
}

// The process's windows are disabled through the dialog base's own lists.
class WindowDisabler : public CExtendedDialog {
 public:
  bool Disable() { return DisableProcessWindows(m_lists); }
  void Restore() { RestoreProcessWindows(m_lists); }

 private:
  WindowLists m_lists;
};

// Runs a database chooser in the session's database folder.
std::string ChooseInDatabaseFolder(CDarvoSessionRoot* root, CImageFileDialog& dialog) {
  std::string folder;
  if (root->Options().EnterDirectory(CUserOptions::kDatabasePath, folder)) dialog.SetInitialFolder(folder);
  const INT_PTR result = dialog.DoModal();
  if (result != IDOK) return std::string();
  root->Options().LeaveDirectory(CUserOptions::kDatabasePath, dialog.GetFolder());
  return dialog.GetPathName();
}

}  // namespace

CImageFileDialog::CImageFileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags,
                                   const char* filter, HWND parent)
    : m_open(open), m_filter(filter ? filter : ""), m_extension(defaultExtension ? defaultExtension : "") {
  if (!m_extension.empty() && m_extension[0] == '.') m_extension.erase(0, 1);
  for (char& c : m_filter)
    if (c == '|') c = '\0';
  m_filter.push_back('\0');
  if (fileName) std::strncpy(m_file, fileName, sizeof m_file - 1);
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent;
  m_ofn.Flags = flags;
  m_ofn.nFilterIndex = 1;
}

std::string CImageFileDialog::GetFolder() const {
  const std::string path = m_file;
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

INT_PTR CImageFileDialog::DoModal() {
  std::string folder = m_folder;
  if (folder.empty()) {
    char current[MAX_PATH] = {};
    if (GetCurrentDirectoryA(sizeof current, current)) folder = current;
  }
  m_ofn.lpstrFilter = m_filter.size() > 1 ? m_filter.c_str() : nullptr;
  m_ofn.lpstrFile = m_file;
  m_ofn.nMaxFile = sizeof m_file;
  m_ofn.lpstrInitialDir = folder.c_str();
  m_ofn.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
  m_ofn.lpstrDefExt = m_extension.empty() ? nullptr : m_extension.c_str();
  HWND active = GetActiveWindow();
  WindowDisabler disabler;
  if (!disabler.Disable()) return -1;
  const BOOL chosen = m_open ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
  disabler.Restore();
  if (active && IsWindow(active)) SetActiveWindow(active);
  return chosen ? IDOK : IDCANCEL;
}

COpenDatabaseDialog::COpenDatabaseDialog(HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrOpenDatabase).c_str());
}

CChooseDatabaseDialog::CChooseDatabaseDialog(DWORD flags, HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, flags, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrChooseDatabase).c_str());
}

CCreateDatabaseDialog::CCreateDatabaseDialog(HWND parent)
    : CImageFileDialog(FALSE, ".mdb", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrCreateDatabase).c_str());
}

CChooseDirectoryDialog::CChooseDirectoryDialog(HWND parent)
    : CImageFileDialog(TRUE, nullptr, nullptr, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, nullptr, parent) {
  SetTitle("Choose Directory");
}

int CChooseDirectoryDialog::Choose(CSafeString& out) {
  CPathName current;
  if (!current.SetToCurrentDirectory()) {
    ReportMessage(kMsgNoCurrentDirectory);
    return 0;
  }
  SetInitialFolder(static_cast<const char*>(current.m_path));
  for (;;) {
    if (DoModal() != IDOK) return 1;
    std::string chosen = GetPathName();
    const DWORD attributes = GetFileAttributesA(chosen.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) chosen = GetFolder();
    const DWORD folder = chosen.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(chosen.c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) {
      ReportMessage(kMsgNotAValidPath, GetPathName().c_str());
      continue;
    }
    if (!out.Assign(chosen.c_str())) return ReportOutOfMemory();
    return 1;
  }
}

std::string OpenImageDatabase(CDarvoSessionRoot* root, const char* path) {
  if (!root) {
    ReportMessage(kMsgNoSessionRoot);
    return std::string();
  }
  std::string chosen = path ? path : "";
  if (chosen.empty()) {
    COpenDatabaseDialog dialog;
    chosen = ChooseInDatabaseFolder(root, dialog);
    if (chosen.empty()) return chosen;
  }
  {
    CDaoDatabaseAccess access;
    if (!access.Open(chosen.c_str(), TRUE)) {
      ReportMessage(kMsgCannotOpenDatabase, chosen.c_str());
      return std::string();
    }
  }
  root->SetCurrentImageDatabase(chosen.c_str());
  root->AddRecentDatabase(chosen.c_str());
  return chosen;
}

std::string CreateImageDatabase(CDarvoSessionRoot* root, const char* path) {
  if (!root) {
    ReportMessage(kMsgNoSessionRoot);
    return std::string();
  }
  std::string chosen = path ? path : "";
  if (chosen.empty()) {
    CCreateDatabaseDialog dialog;
    chosen = ChooseInDatabaseFolder(root, dialog);
    if (chosen.empty()) return chosen;
  }
  CPathName parts;
  if (!parts.SetPath(chosen.c_str()) || !parts.Split()) {
    ReportOutOfMemory();
    return std::string();
  }
  std::string folder = static_cast<const char*>(parts.m_dir);
  const std::string file = std::string(static_cast<const char*>(parts.m_name)) + static_cast<const char*>(parts.m_ext);
  // A database of its own folder: D:\Data\Cells.mdb becomes D:\Data\Cells.mdb\Cells.mdb.
  if (root->Options().GetSaveModel() == 2 && folder.size() + file.size() + 10 < kFolderRoom) {
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    folder += file + '\\';
  }
  const std::string drive = static_cast<const char*>(parts.m_drive);
  if (!(drive + folder).empty() && !CreateDirectoryPath((drive + folder).c_str(), FALSE)) return std::string();
  const std::string database = drive + folder + file;
  if (!CreateEmptyUserDatabase(database.c_str())) return std::string();
  return OpenImageDatabase(root, database.c_str());
}
