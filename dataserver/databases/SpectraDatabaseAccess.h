#pragma once
// CSpectraDatabaseAccess: reading, writing and deleting dyes and folders of
// the spectra database for its dialogs. It keeps the database as the
// IUnknown its caller hands over (a reference held) and asks it for
// IDyeDatabase at the start of each operation. Wavelengths cross as
// nanometres and are metres here. Used on the window thread.
#include <vector>

#include "dataserver/databases/DyeSpectrumRecord.h"
#include "dataserver/databases/DyeTreeNode.h"
#include "interfaces/dataserver/IDyeDatabase.h"

class CKqvDyeTreeControl;

class CSpectraDatabaseAccess {
 public:
  explicit CSpectraDatabaseAccess(IUnknown* database);
  ~CSpectraDatabaseAccess();
  CSpectraDatabaseAccess(const CSpectraDatabaseAccess&) = delete;
  CSpectraDatabaseAccess& operator=(const CSpectraDatabaseAccess&) = delete;

  // Empties the record, then fills it; a dye without emission points cannot
  // be read. FALSE on any failure (the record may be partly filled).
  BOOL ReadDyeRecord(CDyeSpectrumRecord& record, const char* folder, const char* name);
  // Writes the dye (as many emission points as both arrays hold), then its
  // MBS and objective; TRUE when all three succeeded.
  BOOL WriteDyeRecord(const CDyeSpectrumRecord& record, const char* folder);
  // Saves the record under its name in `folder` (made when missing). An
  // empty name is reported. Over an existing dye the user is asked first:
  // Yes writes (the new contents replace the old ones in one write, so a
  // failed write keeps the old dye), No keeps the old dye and counts as done
  // (TRUE), Cancel gives FALSE. `written` (may be null) tells whether the
  // record reached the database.
  BOOL SaveDyeRecord(const CDyeSpectrumRecord& record, const char* folder, BOOL* written = nullptr);
  // Creates the folder when it is missing. No messages.
  BOOL EnsureFolder(const char* folder);

  BOOL SetDyeComment(const char* folder, const char* name, const char* text);
  BOOL SetDyeMbs(const char* folder, const char* name, const char* text);
  BOOL SetDyeObjective(const char* folder, const char* name, const char* text);
  // One excitation entry per lower wavelength (metres).
  BOOL SetDyeExcitation(const char* folder, const char* name, const CDynArray<double>& from,
                        const CDynArray<double>& to);

  // Deletes the entries from the last to the first (a dye where the name is
  // not empty, else a folder), so what lies in a folder goes before it.
  // Stops at the first failure, which it reports. `done` receives how many
  // entries were deleted; TRUE only when all were.
  BOOL DeleteEntries(const std::vector<CSafeString>& folders, const std::vector<CSafeString>& names, long& done);

  // The tree control the tree operations fill (not owned; null: none).
  void SetTreeControl(CKqvDyeTreeControl* tree) { m_pTree = tree; }
  // Reads every folder and dye into a new tree and shows it; on failure the
  // shown tree stays. Ends a pending cut display (greyed marks cleared).
  BOOL LoadDyeTree();
  // The same deletion for the entries of a selection; with `ask` the user
  // confirms first (No deletes nothing, FALSE). The tree is reloaded
  // afterwards; TRUE once confirmed, also when a failure stopped the
  // deletion (what was deleted stays deleted, `done` counts it).
  BOOL DeleteEntries(const std::vector<CSafeString>& folders, const std::vector<CSafeString>& names,
                     const char* description, BOOL ask, long& done);
  // Renames the folder of `node`, then each sub-folder by its own full
  // path; FALSE at the first failure (a failed rename is reported).
  BOOL RenameFolderTree(const CDyeTreeNode* node, const char* newPath);
  // The folder path and name of a dye node; FALSE for a folder or null.
  static BOOL GetDyeLocation(const CDyeTreeNode* node, CSafeString& folder, CSafeString& name);
  BOOL SetDyeComment(const CDyeTreeNode* node, const char* text);
  BOOL SetDyeMbs(const CDyeTreeNode* node, const char* text);
  BOOL SetDyeObjective(const CDyeTreeNode* node, const char* text);
  BOOL SetDyeExcitation(const CDyeTreeNode* node, const CDynArray<double>& from, const CDynArray<double>& to);

 private:
  // The database's IDyeDatabase (a reference added), or null.
  IDyeDatabase* Database() const;

  IUnknown* m_pDatabase;
  CKqvDyeTreeControl* m_pTree = nullptr;
};
