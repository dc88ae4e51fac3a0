// The spectra database access operations on the dye tree.
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/databases/DyeDatabaseTexts.h"
#include "dataserver/databases/KqvDyeTreeControl.h"
#include "dataserver/databases/SpectraDatabaseAccess.h"
#include "platform/afx/WinApp.h"
#include "platform/com/Bstr.h"
#include "platform/win/WaitCursor.h"

namespace {

// The caller frees the result with SysFreeString; null text gives an empty string, and a null
// result means the conversion failed.
BSTR Text(const char* text) { return yrel::com::BstrFromUtf8(text ? text : ""); }

// Adds the folder path's components below `root`, reusing existing folders.
CDyeTreeNode* FolderNode(CDyeTreeNode& root, const std::string& path) {
  CDyeTreeNode* node = &root;
  size_t start = 0;
  // Splits at backslashes: "Lasers\Blue" gives "Lasers" from position 0, then "Blue" from position
  // 7, where no further separator ends the loop. Empty components from leading, trailing or
  // doubled backslashes are skipped, so an empty path returns the root itself.
  while (start <= path.size()) {
    const size_t end = path.find('\\', start);
    const std::string component = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!component.empty()) {
      // FALSE asks for a folder in both calls, while dyes are appended with TRUE. Looking before
      // appending lets "A\B" and "A\C" share one node "A", whatever order the server lists them
      // in.
      CDyeTreeNode* next = node->FindChild(component.c_str(), FALSE);
      if (!next) next = node->AppendChild(component.c_str(), FALSE);
      if (!next) return nullptr;
      node = next;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return node;
}

}  // namespace

BOOL CSpectraDatabaseAccess::LoadDyeTree() {
  if (!m_pTree) return FALSE;
  IDyeDatabase* database = Database();
  if (!database) return FALSE;
  m_pTree->ClearGreyed();
  // Built aside and handed to the control only when complete, which is why a failure halfway
  // leaves the displayed tree untouched.
  CDyeTreeNode tree;
  bool ok = tree.name.Assign("Spectra Database");
  LONG folders = 0;
  ok = ok && SUCCEEDED(database->GetFolderCount(&folders));
  for (LONG i = 0; ok && i < folders; ++i) {
    BSTR folder = nullptr;
    ok = SUCCEEDED(database->GetFolderName(i, &folder));
    const std::string path = yrel::com::BstrToUtf8(folder);
    // FolderNode is called only when the name was fetched; otherwise a failed call would look like
    // an empty path and yield the root.
    CDyeTreeNode* node = ok ? FolderNode(tree, path) : nullptr;
    LONG dyes = 0;
    ok = node && SUCCEEDED(database->GetDyeCount(folder, &dyes));
    for (LONG j = 0; ok && j < dyes; ++j) {
      BSTR name = nullptr;
      LONG value = 0;
      ok = SUCCEEDED(database->GetDyeName(folder, j, &name, &value)) &&
           node->AppendChild(yrel::com::BstrToUtf8(name).c_str(), TRUE) != nullptr;
      // Freed inside the round, also after a failure, because `ok` ends the loop only at its next
      // test. The folder string below follows the same rule and must live until its dyes are read,
      // as GetDyeName takes it.
      SysFreeString(name);
    }
    SysFreeString(folder);
  }
  database->Release();
  return ok && m_pTree->SetTree(tree) ? TRUE : FALSE;
}

BOOL CSpectraDatabaseAccess::DeleteEntries(const std::vector<CSafeString>& folders,
                                           const std::vector<CSafeString>& names, const char* description,
                                           BOOL ask, long& done) {
  done = 0;
  if (!m_pTree) return FALSE;
  // Only a probe, so the user is not asked to confirm when the database cannot be reached. The
  // reference goes back at once because the deletion and the reload each fetch their own.
  IDyeDatabase* database = Database();
  if (!database) return FALSE;
  database->Release();
  if (ask) {
    CSafeString format, question;
    if (!LoadDyeText(format, kTextDeleteWarning) || !question.Format(format, description ? description : "")) {
      ReportOutOfMemory();
      return FALSE;
    }
    if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) != IDYES) return FALSE;
    // Repaints what the closed message box covered before the deletion keeps the thread busy.
    if (CWnd* owner = m_pTree->GetParent()) owner->UpdateWindow();
  }
  {
    // The reload belongs to the deletion: the cursor comes back after it.
    CWaitCursor wait;
    // The result is not needed: `done` carries the count, and the tree is reloaded after a failure
    // too, so that it shows what is left.
    DeleteEntries(folders, names, done);
    LoadDyeTree();
  }
  m_pTree->Invalidate(FALSE);
  return TRUE;
}

BOOL CSpectraDatabaseAccess::RenameFolderTree(const CDyeTreeNode* node, const char* newPath) {
  if (!node || node->isDye || !newPath) return FALSE;
  CSafeString oldPath;
  if (!node->GetFolderPath(oldPath)) {
    ReportOutOfMemory();
    return FALSE;
  }
  IDyeDatabase* database = Database();
  if (!database) return FALSE;
  BSTR oldText = Text(oldPath), newText = Text(newPath);
  VARIANT_BOOL exists = VARIANT_FALSE;
  BOOL ok = oldText && newText && SUCCEEDED(database->FolderExists(oldText, &exists));
  // A folder the database does not have is passed over without an error, and its sub-folders are
  // still visited.
  if (ok && exists && FAILED(database->RenameFolder(oldText, newText))) {
    CSafeString format, text;
    if (LoadDyeText(format, kTextCannotRenameFolder) &&
        text.Format(format, static_cast<const char*>(oldPath), newPath))
      AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    ok = FALSE;
  }
  SysFreeString(oldText);
  SysFreeString(newText);
  // Released before the recursion, as each level fetches its own reference.
  database->Release();
  for (int i = 0; ok && i < node->GetChildCount(); ++i) {
    const CDyeTreeNode* child = node->GetChild(i);
    if (child->isDye) continue;
    // Renaming "A" to "X" visits its sub-folder "B" with the new path "X\B". The old path "A\B"
    // comes from the node, whose names are not changed here, so the tree must be reloaded to show
    // the new names.
    const std::string childPath = std::string(newPath) + "\\" + static_cast<const char*>(child->name);
    ok = RenameFolderTree(child, childPath.c_str());
  }
  return ok;
}

BOOL CSpectraDatabaseAccess::GetDyeLocation(const CDyeTreeNode* node, CSafeString& folder, CSafeString& name) {
  if (!node || !node->isDye) return FALSE;
  return node->GetFolderPath(folder) && name.Assign(node->name) ? TRUE : FALSE;
}

BOOL CSpectraDatabaseAccess::SetDyeComment(const CDyeTreeNode* node, const char* text) {
  CSafeString folder, name;
  // Resolves the node, then calls the overload that takes folder and name. A null or folder node
  // fails before the database is asked for. The other node overloads below work the same way.
  return GetDyeLocation(node, folder, name) && SetDyeComment(folder, name, text);
}

BOOL CSpectraDatabaseAccess::SetDyeMbs(const CDyeTreeNode* node, const char* text) {
  CSafeString folder, name;
  return GetDyeLocation(node, folder, name) && SetDyeMbs(folder, name, text);
}

BOOL CSpectraDatabaseAccess::SetDyeObjective(const CDyeTreeNode* node, const char* text) {
  CSafeString folder, name;
  return GetDyeLocation(node, folder, name) && SetDyeObjective(folder, name, text);
}

BOOL CSpectraDatabaseAccess::SetDyeExcitation(const CDyeTreeNode* node, const CDynArray<double>& from,
                                              const CDynArray<double>& to) {
  CSafeString folder, name;
  return GetDyeLocation(node, folder, name) && SetDyeExcitation(folder, name, from, to);
}
