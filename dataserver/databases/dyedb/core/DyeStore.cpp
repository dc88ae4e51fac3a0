/*
 * Runs the operations on a dye database as lambdas handed to Run, which refuses to work without an
 * open file, wraps writes in one workspace transaction and turns exceptions into an HRESULT with a
 * text in lastError_. Inside a body the helpers look up ids from paths and names and throw Failure
 * when a rule is broken, which rolls back what the body has written so far. Folders are rows with
 * full paths rather than a linked tree, so work on a subtree picks its rows by comparing paths.
 * Open must succeed before the other operations can do anything, and a failed Open leaves the
 * store closed.
 */
#include "dataserver/databases/dyedb/core/DyeStore.h"

#include <algorithm>

#include "dataserver/databases/dyedb/core/FolderPath.h"
#include "platform/base/WinError.h"
#include "platform/dao/Dao.h"

namespace yrel::dyedb {

namespace {

// Separate codes let a caller tell a missing folder from a missing dye. Open also returns
// kDyeMissing, there for a database file that does not exist.
const HRESULT kFolderMissing = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
const HRESULT kDyeMissing = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT kExists = HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);

// The result is pasted into SQL as a column name, so it must come from these fixed literals and
// match the columns of [Dyes]. Leaving out a default case lets a compiler warn when DyeText gains
// a value that is not handled here.
const char* TextColumn(DyeText which) {
  switch (which) {
    case DyeText::kMbs: return "Mbs";
    case DyeText::kObjective: return "Objective";
    case DyeText::kComment: break;
  }
  return "Comment";
}

// Takes the variant by value because ChangeType converts it in place. A value that does not
// convert reads as 0, which RecordChoice relies on for an empty table.
long LongOf(COleVariant value) {
  return SUCCEEDED(value.ChangeType(VT_I4)) ? value.lVal : 0;
}

double DoubleOf(COleVariant value) {
  return SUCCEEDED(value.ChangeType(VT_R8)) ? value.dblVal : 0;
}

}  // namespace

// Ends an operation with its result and description.
class DyeStore::Failure {
 public:
  Failure(HRESULT hr, std::string text) : hr(hr), text(std::move(text)) {}
  HRESULT hr;
  std::string text;
};

// The workspace stays open for the life of the store; databases are opened in it one after
// another, and its transactions cover their writes.
DyeStore::DyeStore() : workspace_(std::make_unique<CDaoWorkspace>()) { workspace_->Open(); }

// The database was opened with a raw pointer to the workspace, so it has to go first. The
// destructor is defined here because the header only declares the two DAO classes, and unique_ptr
// needs their full definitions to delete them.
DyeStore::~DyeStore() {
  database_.reset();
  workspace_.reset();
}

bool DyeStore::IsOpen() const { return database_ && database_->IsOpen(); }

// A body reports failure by throwing: whatever HRESULT it returns, even a negative one, is
// committed. Bodies should call the private helpers and not other public operations, since a
// nested Run would clear lastError_, begin a second transaction and swallow the Failure meant to
// end the outer one.
template <class Body>
HRESULT DyeStore::Run(bool write, Body body) {
  lastError_.clear();
  if (!IsOpen()) {
    lastError_ = "No dye database is open.";
    return E_UNEXPECTED;
  }
  bool inTransaction = false;
  try {
    if (write) {
      workspace_->BeginTrans();
      // Set only after BeginTrans has returned, so a failure to begin does not lead to a rollback
      // of a transaction that never started.
      inTransaction = true;
    }
    const HRESULT hr = body();
    // If the commit itself throws, inTransaction is still true and the handler below rolls back.
    if (inTransaction) workspace_->CommitTrans();
    return hr;
  } catch (const Failure& failure) {
    lastError_ = failure.text;
    if (inTransaction) workspace_->Rollback();
    return failure.hr;
  } catch (CDaoException* e) {
    // The message is copied out before Delete, because DAO exceptions are thrown as pointers to
    // objects that the catcher must release.
    char text[512] = {};
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    lastError_ = text;
    if (inTransaction) {
      // A second exception from the rollback is dropped so that the caller sees the first error,
      // the one that explains what went wrong.
      try {
        workspace_->Rollback();
      } catch (CDaoException* again) {
        again->Delete();
      }
    }
    return E_FAIL;
  }
}

HRESULT DyeStore::Open(const std::string& path) {
  lastError_.clear();
  // The earlier database is closed before the new path is even checked, so after any failure here
  // IsOpen is false and the old file is not silently used on.
  database_.reset();
  if (path.empty()) {
    lastError_ = "No dye database path is given.";
    return E_INVALIDARG;
  }
  // Kept in a local until the check has passed; database_ therefore never holds a file that was
  // found not to be a dye database.
  auto database = std::make_unique<CDaoDatabase>(workspace_.get());
  try {
    database->Open(path.c_str());
    // A file without the dye tables is not a dye database.
    CDaoRecordset check(database.get());
    // Naming the four tables makes the engine fail if one is missing, while 1 = 0 keeps it from
    // joining any rows. [Favorites] is left out on purpose of the check's reach: files without it
    // are accepted, and RecordChoice adds it.
    check.Open(dbOpenSnapshot, "SELECT COUNT(*) FROM [Folders], [Dyes], [Emission], [Excitation] WHERE 1 = 0");
  } catch (CDaoException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof text);
    // Must be read before Delete, as the error info belongs to the exception.
    const bool missing = e->m_pErrorInfo && e->m_pErrorInfo->m_lErrorCode == yrel::dao::kErrFileNotFound;
    e->Delete();
    if (missing) {
      lastError_ = "The dye database \"" + path + "\" does not exist.";
      return kDyeMissing;
    }
    lastError_ = "\"" + path + "\" is not a dye database: " + text;
    return E_FAIL;
  }
  database_ = std::move(database);
  return S_OK;
}

// 0 can mean "missing" because the [ID] counter starts at 1. The engine compares text without
// regard to case, so "green" finds "Green".
long DyeStore::FolderId(const std::string& folder) {
  CDaoRecordset set(database_.get());
  set.Open(dbOpenSnapshot, "SELECT [ID] FROM [Folders] WHERE [Path] = ?", {COleVariant(folder)});
  return set.IsEOF() ? 0 : LongOf(set.GetFieldValue("ID"));
}

// Checks the form of the path before looking it up, so a malformed path gives E_INVALIDARG and a
// well-formed but unknown one kFolderMissing. Throws, so it belongs inside a Run body.
long DyeStore::RequireFolder(const std::string& folder) {
  if (!IsValidFolderPath(folder)) throw Failure(E_INVALIDARG, "\"" + folder + "\" is not a folder path.");
  const long id = FolderId(folder);
  if (!id) throw Failure(kFolderMissing, "The folder \"" + folder + "\" does not exist.");
  return id;
}

// The folder is required first, so when both are missing the folder is the one reported.
long DyeStore::RequireDye(const std::string& folder, const std::string& name) {
  const long folderId = RequireFolder(folder);
  CDaoRecordset set(database_.get());
  set.Open(dbOpenSnapshot, "SELECT [ID] FROM [Dyes] WHERE [Folder] = ? AND [Name] = ?",
           {COleVariant(folderId), COleVariant(name)});
  if (set.IsEOF()) throw Failure(kDyeMissing, "The dye \"" + name + "\" is not in the folder \"" + folder + "\".");
  return LongOf(set.GetFieldValue("ID"));
}

// Walks from the top down and inserts only what is missing: with "Green" present,
// "Green\Fluoresceins\FITC" adds two rows. The path itself comes last, so the id left at the end
// is that of the requested folder. The caller must have validated the path.
long DyeStore::MakeFolders(const std::string& folder) {
  long id = 0;
  for (const std::string& path : PathAndParents(folder)) {
    id = FolderId(path);
    if (id) continue;
    database_->Execute("INSERT INTO [Folders] ([Path]) VALUES (?)", {COleVariant(path)});
    // The insert does not hand back the counter value, so the new id is read by path, which is
    // unique in the table.
    id = FolderId(path);
  }
  return id;
}

HRESULT DyeStore::CreateFolder(const std::string& folder) {
  return Run(true, [&]() -> HRESULT {
    if (!IsValidFolderPath(folder)) throw Failure(E_INVALIDARG, "\"" + folder + "\" is not a folder path.");
    // S_FALSE is a success code; the transaction is committed with nothing in it.
    if (FolderId(folder)) return S_FALSE;
    MakeFolders(folder);
    return S_OK;
  });
}

HRESULT DyeStore::DeleteFolder(const std::string& folder) {
  return Run(true, [&]() -> HRESULT {
    RequireFolder(folder);
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, "SELECT [ID], [Path] FROM [Folders]");
    // The ids are gathered and the recordset closed before anything is deleted, so the deletes do
    // not run under an open read of the same table.
    std::vector<long> doomed;
    for (; !set.IsEOF(); set.MoveNext()) {
      // Compared here and not with a prefix match in SQL, so that deleting "Green" takes
      // "Green\Proteins" but leaves "Greenish".
      if (IsSameOrBelow(yrel::dao::VariantText(set.GetFieldValue("Path")), folder))
        doomed.push_back(LongOf(set.GetFieldValue("ID")));
    }
    set.Close();
    // The schema declares no foreign keys, so nothing cascades: the dyes of each folder must be
    // deleted explicitly before its row goes.
    for (long id : doomed) {
      CDaoRecordset dyes(database_.get());
      dyes.Open(dbOpenSnapshot, "SELECT [ID] FROM [Dyes] WHERE [Folder] = ?", {COleVariant(id)});
      std::vector<long> dyeIds;
      for (; !dyes.IsEOF(); dyes.MoveNext()) dyeIds.push_back(LongOf(dyes.GetFieldValue("ID")));
      dyes.Close();
      for (long dye : dyeIds) DeleteDyeRows(dye);
      database_->Execute("DELETE FROM [Folders] WHERE [ID] = ?", {COleVariant(id)});
    }
    return S_OK;
  });
}

// Only the paths in [Folders] change. Dyes refer to their folder by id and so move along without
// being touched.
HRESULT DyeStore::RenameFolder(const std::string& oldFolder, const std::string& newFolder) {
  return Run(true, [&]() -> HRESULT {
    RequireFolder(oldFolder);
    if (!IsValidFolderPath(newFolder)) throw Failure(E_INVALIDARG, "\"" + newFolder + "\" is not a folder path.");
    // A new spelling of the same path renames the folder and those below it too.
    if (!SamePath(oldFolder, newFolder)) {
      if (IsSameOrBelow(newFolder, oldFolder))
        throw Failure(E_INVALIDARG, "A folder cannot move into itself (\"" + newFolder + "\").");
      if (FolderId(newFolder)) throw Failure(kExists, "The folder \"" + newFolder + "\" exists.");
    }
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, "SELECT [ID], [Path] FROM [Folders] ORDER BY [ID]");
    std::vector<std::pair<long, std::string>> moved;
    for (; !set.IsEOF(); set.MoveNext()) {
      const std::string path = yrel::dao::VariantText(set.GetFieldValue("Path"));
      // The tail after the old path is kept, with its backslash: renaming "Green" to
      // "Spectra\Green" turns "Green\Proteins" into "Spectra\Green" + "\Proteins". For the folder
      // itself the tail is empty.
      if (IsSameOrBelow(path, oldFolder))
        moved.emplace_back(LongOf(set.GetFieldValue("ID")), newFolder + path.substr(oldFolder.size()));
    }
    set.Close();
    for (const auto& [id, path] : moved) {
      // newFolder was checked, but a longer new name can still push a folder below it past the
      // limit. Rows updated earlier in the loop are undone by the rollback.
      if (path.size() > kMaxNameLength) throw Failure(E_INVALIDARG, "The folder path \"" + path + "\" is too long.");
      database_->Execute("UPDATE [Folders] SET [Path] = ? WHERE [ID] = ?", {COleVariant(path), COleVariant(id)});
    }
    const std::vector<std::string> parents = PathAndParents(newFolder);
    // The last element is the new path itself, which now exists; the one before it is its parent.
    // A top-level path has just one element and needs no parent.
    if (parents.size() > 1) MakeFolders(parents[parents.size() - 2]);
    return S_OK;
  });
}

HRESULT DyeStore::FolderNames(std::vector<std::string>& folders) {
  return Run(false, [&]() -> HRESULT {
    folders.clear();
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, "SELECT [Path] FROM [Folders] ORDER BY [Path]");
    for (; !set.IsEOF(); set.MoveNext()) folders.push_back(yrel::dao::VariantText(set.GetFieldValue("Path")));
    return S_OK;
  });
}

HRESULT DyeStore::FolderExists(const std::string& folder, bool& exists) {
  return Run(false, [&]() -> HRESULT {
    exists = IsValidFolderPath(folder) && FolderId(folder) != 0;
    return S_OK;
  });
}

// Table and column names cannot be SQL parameters, so they are pasted in and must be literals from
// this file. The columns are read by index because their names differ by table.
void DyeStore::ReadPairs(const char* table, const char* first, const char* second, long dye,
                         std::vector<SpectrumPair>& out) {
  out.clear();
  CDaoRecordset set(database_.get());
  const std::string sql = std::string("SELECT [") + first + "], [" + second + "] FROM [" + table +
                          "] WHERE [Dye] = ? ORDER BY [Position]";
  set.Open(dbOpenSnapshot, sql.c_str(), {COleVariant(dye)});
  for (; !set.IsEOF(); set.MoveNext()) out.push_back({DoubleOf(set.GetFieldValue(0)), DoubleOf(set.GetFieldValue(1))});
}

// Replaces the whole list, so empty pairs simply remove the old rows.
void DyeStore::WritePairs(const char* table, long dye, const std::vector<SpectrumPair>& pairs) {
  database_->Execute((std::string("DELETE FROM [") + table + "] WHERE [Dye] = ?").c_str(), {COleVariant(dye)});
  // Without a column list the values follow the order of the schema: dye, position, then the two
  // numbers. Reordering columns in either table would break this.
  const std::string insert = std::string("INSERT INTO [") + table + "] VALUES (?, ?, ?, ?)";
  long position = 0;
  for (const SpectrumPair& pair : pairs) {
    database_->Execute(insert.c_str(),
                       {COleVariant(dye), COleVariant(position++), COleVariant(pair.first), COleVariant(pair.second)});
  }
}

// Takes the rows that hang on the dye's id. [Favorites] stores folder and dye as texts and is not
// touched.
void DyeStore::DeleteDyeRows(long dye) {
  database_->Execute("DELETE FROM [Emission] WHERE [Dye] = ?", {COleVariant(dye)});
  database_->Execute("DELETE FROM [Excitation] WHERE [Dye] = ?", {COleVariant(dye)});
  database_->Execute("DELETE FROM [Dyes] WHERE [ID] = ?", {COleVariant(dye)});
}

HRESULT DyeStore::WriteDye(const std::string& folder, const std::string& name,
                           const std::vector<SpectrumPair>& emission, const std::vector<SpectrumPair>& excitation,
                           const std::string& comment) {
  return Run(true, [&]() -> HRESULT {
    if (!IsValidFolderPath(folder)) throw Failure(E_INVALIDARG, "\"" + folder + "\" is not a folder path.");
    if (!IsValidDyeName(name)) throw Failure(E_INVALIDARG, "\"" + name + "\" is not a dye name.");
    const long folderId = MakeFolders(folder);
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, "SELECT [ID] FROM [Dyes] WHERE [Folder] = ? AND [Name] = ?",
             {COleVariant(folderId), COleVariant(name)});
    // 0 marks a dye that is not there yet and selects the insert below.
    long dye = set.IsEOF() ? 0 : LongOf(set.GetFieldValue("ID"));
    set.Close();
    if (dye) {
      // Only the comment is set, so the Mbs and Objective texts survive a rewrite of the dye.
      database_->Execute("UPDATE [Dyes] SET [Comment] = ? WHERE [ID] = ?", {COleVariant(comment), COleVariant(dye)});
    } else {
      database_->Execute("INSERT INTO [Dyes] ([Folder], [Name], [Comment]) VALUES (?, ?, ?)",
                         {COleVariant(folderId), COleVariant(name), COleVariant(comment)});
      // Reads back the id the counter gave the new row; the spectra need it.
      dye = RequireDye(folder, name);
    }
    WritePairs("Emission", dye, emission);
    WritePairs("Excitation", dye, excitation);
    return S_OK;
  });
}

HRESULT DyeStore::DeleteDye(const std::string& folder, const std::string& name) {
  return Run(true, [&]() -> HRESULT {
    DeleteDyeRows(RequireDye(folder, name));
    return S_OK;
  });
}

HRESULT DyeStore::RenameDye(const std::string& folder, const std::string& oldName, const std::string& newName) {
  return Run(true, [&]() -> HRESULT {
    const long dye = RequireDye(folder, oldName);
    if (!IsValidDyeName(newName)) throw Failure(E_INVALIDARG, "\"" + newName + "\" is not a dye name.");
    // Changing "FITC" to "fitc" would find the dye itself, so the search for a taken name is only
    // made for a really different one.
    if (!SamePath(oldName, newName)) {
      CDaoRecordset set(database_.get());
      set.Open(dbOpenSnapshot, "SELECT [ID] FROM [Dyes] WHERE [Folder] = ? AND [Name] = ?",
               {COleVariant(RequireFolder(folder)), COleVariant(newName)});
      if (!set.IsEOF()) throw Failure(kExists, "The dye \"" + newName + "\" is in the folder \"" + folder + "\".");
    }
    database_->Execute("UPDATE [Dyes] SET [Name] = ? WHERE [ID] = ?", {COleVariant(newName), COleVariant(dye)});
    return S_OK;
  });
}

HRESULT DyeStore::DyeNames(const std::string& folder, std::vector<std::string>& names) {
  return Run(false, [&]() -> HRESULT {
    names.clear();
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, "SELECT [Name] FROM [Dyes] WHERE [Folder] = ? ORDER BY [Name]",
             {COleVariant(RequireFolder(folder))});
    for (; !set.IsEOF(); set.MoveNext()) names.push_back(yrel::dao::VariantText(set.GetFieldValue("Name")));
    return S_OK;
  });
}

HRESULT DyeStore::Emission(const std::string& folder, const std::string& name, std::vector<SpectrumPair>& points) {
  return Run(false, [&]() -> HRESULT {
    // RequireDye runs before ReadPairs clears the list, so a missing folder or dye leaves the
    // caller's points as they were. Excitation behaves the same way.
    ReadPairs("Emission", "Wavelength", "Intensity", RequireDye(folder, name), points);
    return S_OK;
  });
}

HRESULT DyeStore::Excitation(const std::string& folder, const std::string& name,
                             std::vector<SpectrumPair>& entries) {
  return Run(false, [&]() -> HRESULT {
    ReadPairs("Excitation", "Lower", "Upper", RequireDye(folder, name), entries);
    return S_OK;
  });
}

HRESULT DyeStore::SetExcitation(const std::string& folder, const std::string& name,
                                const std::vector<SpectrumPair>& entries) {
  return Run(true, [&]() -> HRESULT {
    WritePairs("Excitation", RequireDye(folder, name), entries);
    return S_OK;
  });
}

HRESULT DyeStore::Text(const std::string& folder, const std::string& name, DyeText which, std::string& text) {
  return Run(false, [&]() -> HRESULT {
    const long dye = RequireDye(folder, name);
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, (std::string("SELECT [") + TextColumn(which) + "] FROM [Dyes] WHERE [ID] = ?").c_str(),
             {COleVariant(dye)});
    text = set.IsEOF() ? std::string() : yrel::dao::VariantText(set.GetFieldValue(0));
    return S_OK;
  });
}

HRESULT DyeStore::SetText(const std::string& folder, const std::string& name, DyeText which,
                          const std::string& text) {
  return Run(true, [&]() -> HRESULT {
    const long dye = RequireDye(folder, name);
    // The comment is a MEMO column and has no such limit; the other two are TEXT(255).
    if (which != DyeText::kComment && text.size() > kMaxNameLength)
      throw Failure(E_INVALIDARG, "The text is longer than 255 characters.");
    database_->Execute((std::string("UPDATE [Dyes] SET [") + TextColumn(which) + "] = ? WHERE [ID] = ?").c_str(),
                       {COleVariant(text), COleVariant(dye)});
    return S_OK;
  });
}

HRESULT DyeStore::DyeExists(const std::string& folder, const std::string& name, bool& exists) {
  // Set before Run, so the answer is false even when no database is open.
  exists = false;
  return Run(false, [&]() -> HRESULT {
    if (!IsValidFolderPath(folder)) return S_OK;
    const long folderId = FolderId(folder);
    if (!folderId) return S_OK;
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, "SELECT [ID] FROM [Dyes] WHERE [Folder] = ? AND [Name] = ?",
             {COleVariant(folderId), COleVariant(name)});
    exists = !set.IsEOF();
    return S_OK;
  });
}

// Probes the table with a query that reads no rows. It catches the exception itself, so a missing
// table does not reach Run and a write in progress can go on.
bool DyeStore::HasFavorites() {
  try {
    CDaoRecordset check(database_.get());
    check.Open(dbOpenSnapshot, "SELECT COUNT(*) FROM [Favorites] WHERE 1 = 0");
    return true;
  } catch (CDaoException* e) {
    e->Delete();
    return false;
  }
}

HRESULT DyeStore::Favorites(std::vector<std::pair<std::string, std::string>>& pairs) {
  return Run(false, [&]() -> HRESULT {
    pairs.clear();
    if (!HasFavorites()) return S_OK;
    CDaoRecordset set(database_.get());
    set.Open(dbOpenSnapshot, "SELECT [Folder], [Dye] FROM [Favorites] ORDER BY [Position] DESC");
    for (; !set.IsEOF(); set.MoveNext())
      pairs.emplace_back(yrel::dao::VariantText(set.GetFieldValue("Folder")),
                         yrel::dao::VariantText(set.GetFieldValue("Dye")));
    return S_OK;
  });
}

HRESULT DyeStore::RecordChoice(const std::string& folder, const std::string& name) {
  // Checked ahead of Run, so lastError_ is set here directly. Whether the folder and dye exist is
  // not checked.
  if (folder.size() > kMaxNameLength || name.size() > kMaxNameLength) {
    lastError_ = "The folder or dye name is longer than 255 characters.";
    return E_INVALIDARG;
  }
  return Run(true, [&]() -> HRESULT {
    // The columns must stay the same as those in kDyeDatabaseSchema, since both kinds of file are
    // read by the same queries.
    if (!HasFavorites())
      database_->Execute(
          "CREATE TABLE [Favorites] ([Position] LONG NOT NULL, [Folder] TEXT(255) NOT NULL, [Dye] TEXT(255) NOT NULL)");
    database_->Execute("DELETE FROM [Favorites] WHERE [Folder] = ? AND [Dye] = ?",
                       {COleVariant(folder), COleVariant(name)});
    CDaoRecordset last(database_.get());
    last.Open(dbOpenSnapshot, "SELECT MAX([Position]) AS [Last] FROM [Favorites]");
    // MAX over an empty table gives one row holding NULL, not zero rows; LongOf makes that 0 and
    // the first choice gets position 1. With A at 1 and B at 2, choosing A again deletes its row
    // and inserts it at 3, ahead of B.
    const long position = last.IsEOF() ? 1 : LongOf(last.GetFieldValue("Last")) + 1;
    database_->Execute("INSERT INTO [Favorites] ([Position], [Folder], [Dye]) VALUES (?, ?, ?)",
                       {COleVariant(position), COleVariant(folder), COleVariant(name)});
    return S_OK;
  });
}

}  // namespace yrel::dyedb
