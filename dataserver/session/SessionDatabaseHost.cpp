/*
 * Answers the database windows by way of the session root: list layout and start choices come from
 * its options store, recordings open through its operations, and refreshes go to its database
 * windows. Recordings are copied by two routes. One gathers them in the stored transfer list
 * through AddToTransferList and writes them with PasteTransferList; the other, TransferRecordings,
 * is handed its recordings directly and leaves that list alone. Both use a copy dialog that lives
 * for the one call and the same choice of images folder.
 */
#include "dataserver/session/SessionDatabaseHost.h"

#include "dataserver/session/UserOptions.h"

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/FileCopyDialog.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/afx/DocTemplate.h"

long CSessionDatabaseHost::GetStartRecordOption() { return m_root.Options().GetDatabaseFormInitalRecord(); }

long CSessionDatabaseHost::GetStartViewOption() { return m_root.Options().GetDatabaseStartView(); }

BOOL CSessionDatabaseHost::IsReuseEnabled() { return m_root.Options().IsReuseEnabled(); }

BOOL CSessionDatabaseHost::IsListAutoArrange() { return m_root.Options().GetDatabaseListAutoArrange() != 0; }

BOOL CSessionDatabaseHost::IsListColumnShown(int column) {
  // The shown-flags are consecutive options in column order, so the count comes from the first and
  // last of them: ids 10 to 14 would give 5 columns, 0 to 4. An option put between them, or a
  // changed order, would shift what each column reads.
  constexpr int kListColumns = CUserOptions::kStatusDatabaseListUser - CUserOptions::kStatusDatabaseListName + 1;
  if (column < 0 || column >= kListColumns) return FALSE;
  return m_root.Options().Is(static_cast<CUserOptions::IntegerOption>(CUserOptions::kStatusDatabaseListName + column));
}

int CSessionDatabaseHost::GetColumnDisplayOrder(int position) {
  int column = -1;
  // The store fills its first argument and reports success apart; -1 stands for a position it has
  // no column for.
  return m_root.Options().GetColumnDisplayOrder(column, position) ? column : -1;
}

int CSessionDatabaseHost::GetListColumnWidth(int column) {
  int width = -1;
  return m_root.Options().GetColumnWidth(width, column) ? width : -1;
}

BOOL CSessionDatabaseHost::SetColumnsDisplayOrder(const std::vector<int>& columnAtPosition) {
  CUserOptions& options = m_root.Options();
  // An order the store refuses returns before anything is saved. FALSE can also come from
  // SaveColumns, and by then the store has already accepted the new order.
  if (!options.SetColumnsDisplayOrder(columnAtPosition.data(), static_cast<int>(columnAtPosition.size()))) return FALSE;
  return options.SaveColumns();
}

BOOL CSessionDatabaseHost::SetColumnsWidth(const std::vector<int>& widths) {
  CUserOptions& options = m_root.Options();
  if (!options.SetColumnsWidth(widths.data(), static_cast<int>(widths.size()))) return FALSE;
  return options.SaveColumns();
}

BOOL CSessionDatabaseHost::OpenRecording(const char* databasePath, long recordingId, BOOL reduced) {
  CSessionOperations* operations = m_root.EnsureOperations();
  return operations && operations->OpenRecording(databasePath, recordingId, reduced) != nullptr;
}

void CSessionDatabaseHost::ReuseParameters(COleRecording* recording) { m_root.ReuseParameters(recording); }

void CSessionDatabaseHost::RefreshDatabases(const char* databasePath) { m_root.RefreshDatabaseWindows(databasePath); }

void CSessionDatabaseHost::MakeCurrentDatabaseDocument(CDatabaseDocument* document) {
  m_root.SetCurrentDatabaseDocument(document);
}

void CSessionDatabaseHost::UpdateAllDatabaseViews() {
  CMultiDocTemplate* databases = m_root.GetDatabaseTemplate();
  if (!databases) return;
  // The loop walks a copy, so a change to the template's own list during an update does not
  // disturb it. The cast below relies on this template holding database documents and nothing
  // else.
  const std::vector<CDocument*> documents = databases->Documents();
  for (CDocument* document : documents) static_cast<CDatabaseDocument*>(document)->UpdateViews();
}

BOOL CSessionDatabaseHost::UseImagesFolder() { return m_root.Options().GetSaveModel() == 0; }

BOOL CSessionDatabaseHost::AddToTransferList(const char* databasePath, long recordingId, ULONGLONG fileSize) {
  return m_transferList.Add(databasePath, recordingId, fileSize) != 0;
}

BOOL CSessionDatabaseHost::PasteTransferList(const char* targetDatabasePath) {
  if (!targetDatabasePath) return FALSE;
  CFileCopyDialog copier;
  // Only a result of 1 counts as success; any other value reaches the caller as FALSE.
  return m_transferList.PasteInto(targetDatabasePath, copier, UseImagesFolder()) == 1;
}

BOOL CSessionDatabaseHost::TransferRecordings(const char* sourcePath, const std::vector<long>& recordingIds,
                                              const char* targetPath, BOOL move) {
  if (!sourcePath || !targetPath) return FALSE;
  CFileCopyDialog copier;
  return ::TransferRecordings(targetPath, sourcePath, recordingIds, move, copier, UseImagesFolder()) == 1;
}
