/*
 * Lets the user pick or name an image database and opens it in the session. Both entry functions
 * take a path or, when it is empty, run a dialog that starts in the session's database folder and
 * records where the user ended up. Creating works out the folder, makes the directories and an
 * empty database, and then goes through the opening function, so a new database is attached, made
 * current and listed as recent in the same way as an existing one. An empty string returned means
 * that nothing was opened.
 */
#include "dataserver/session/DatabaseFileDialogs.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/PathName.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SaveJournal.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Exception.h"
#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

constexpr DWORD kMsgNoSessionRoot = kCategoryInternal | 5207;  // "Internal program error!\nSession root object not available!"
constexpr DWORD kMsgCannotOpenDatabase = kCategorySystemResources | 3459;
constexpr UINT kStrOpenDatabase = 4002, kStrChooseDatabase = 3722, kStrCreateDatabase = 3916;

constexpr UINT kStrChoose = 3721, kStrCreate = 3913, kStrCreateIn = 3914, kStrCreateType = 3915;
constexpr size_t kFolderRoom = 256;

// A text that cannot be loaded gives an empty string, so a caption turns blank but the dialog
// still runs.
std::string ModuleText(UINT id) {
  CSafeString text;
  return LoadModuleString(id, text) ? std::string(static_cast<const char*>(text)) : std::string();
}

// Runs a database chooser in the session's database folder.
std::string ChooseInDatabaseFolder(CDarvoSessionRoot* root, CImageFileDialog& dialog) {
  std::string folder;
  // Without a stored folder the dialog keeps its own choice of starting place.
  if (root->Options().EnterDirectory(CUserOptions::kDatabasePath, folder)) dialog.SetInitialFolder(folder);
  const INT_PTR result = dialog.DoModal();
  // Also a cancelled dialog leaves its folder for the next one.
  root->Options().LeaveDirectory(CUserOptions::kDatabasePath, dialog.GetEndFolder());
  return result == IDOK ? dialog.GetPathName() : std::string();
}

}  // namespace

// The file must exist here, unlike in the create dialog, which has to accept a new name.
COpenDatabaseDialog::COpenDatabaseDialog(HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrOpenDatabase).c_str());
}

CChooseDatabaseDialog::CChooseDatabaseDialog(DWORD flags, HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, flags, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrChooseDatabase).c_str());
}

void CChooseDatabaseDialog::OnInitDone() {
  // The base class goes first; the button text is replaced only after its own set-up has run.
  CImageFileDialog::OnInitDone();
  SetControlText(IDOK, ModuleText(kStrChoose).c_str());
}

// Open mode without file-must-exist: "C&reate" confirms like OK.
CCreateDatabaseDialog::CCreateDatabaseDialog(HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrCreateDatabase).c_str());
}

void CCreateDatabaseDialog::OnInitDone() {
  CImageFileDialog::OnInitDone();
  SetControlText(IDOK, ModuleText(kStrCreate).c_str());
  SetControlText(stc4, ModuleText(kStrCreateIn).c_str());
  SetControlText(stc2, ModuleText(kStrCreateType).c_str());
}

std::string OpenImageDatabase(CDarvoSessionRoot* root, const char* path) {
  // A missing root and a root without a database template end in the same message.
  CMultiDocTemplate* databases = root ? root->GetDatabaseTemplate() : nullptr;
  if (!databases) {
    ReportMessage(kMsgNoSessionRoot);
    return std::string();
  }
  std::string chosen = path ? path : "";
  if (chosen.empty()) {
    COpenDatabaseDialog dialog;
    chosen = ChooseInDatabaseFolder(root, dialog);
    // Cancel is no failure: it returns empty without a message.
    if (chosen.empty()) return chosen;
  }
  // Saves into it that a crash cut short are cleaned up before it shows.
  CSaveJournal::Recover(chosen.c_str());
  // The document reports its own failures to open; what the framework
  // throws is reported here, and a document made so far stays open.
  CDatabaseDocument* document = nullptr;
  try {
    // The cast is unchecked, so the database template must make CDatabaseDocument objects and no
    // others.
    document = static_cast<CDatabaseDocument*>(databases->OpenDocumentFile(chosen.c_str(), TRUE));
    if (!document) return std::string();
    document->AttachSession(root->DatabaseHost());
    document->MakeCurrentDatabaseDocument();
  } catch (CException* failure) {
    char text[256] = "";
    failure->GetErrorMessage(text, sizeof text);
    // The exception was caught by pointer and must be deleted here, but only after its text has
    // been copied out.
    failure->Delete();
    ReportMessage(kMsgCannotOpenDatabase, text);
    // Null means that OpenDocumentFile itself threw. If a later step threw, the document exists
    // and the function goes on to make its path current.
    if (!document) return std::string();
  }
  root->SetCurrentImageDatabase(chosen.c_str());
  try {
    root->AddRecentDatabase(chosen.c_str());
  } catch (...) {
    ReportOutOfMemory();
    // The empty result tells the caller that nothing is open, so the document is closed to match
    // it.
    document->OnCloseDocument();
    return std::string();
  }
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
    // The separator keeps folder and file name apart: "\Data" and "Cells.mdb" give
    // "\Data\Cells.mdb\", not "\DataCells.mdb\". If the length test above fails, the database goes
    // straight into the chosen folder.
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    folder += file + '\\';
  }
  const std::string drive = static_cast<const char*>(parts.m_drive);
  // A bare file name has neither drive nor folder, so there is no directory to create and the
  // current one is used.
  if (!(drive + folder).empty() && !CreateDirectoryPath((drive + folder).c_str(), FALSE)) return std::string();
  const std::string database = drive + folder + file;
  if (!CreateEmptyUserDatabase(database.c_str())) return std::string();
  // The path is not empty here, so opening shows no second dialog.
  return OpenImageDatabase(root, database.c_str());
}
