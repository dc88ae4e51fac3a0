#pragma once
// CSessionDatabaseHost: what the session root offers its database windows.
// Options come from the session's user options store, recordings open
// through the session operations and refreshes go to every database
// window of the session. It keeps the session's one transfer list, so that
// recordings copied in one database window paste into another, and keeps the
// list-column layout in the user options.
// Owner: the session root, for its lifetime. Threads: the main thread.
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/RecordingTransferList.h"

class CDarvoSessionRoot;

class CSessionDatabaseHost : public IDatabaseDocumentHost {
 public:
  explicit CSessionDatabaseHost(CDarvoSessionRoot& root) : m_root(root) {}

  long GetStartRecordOption() override;
  long GetStartViewOption() override;
  BOOL IsReuseEnabled() override;

  BOOL HasTransferList() override { return TRUE; }
  void ClearTransferList() override { m_transferList.Clear(); }
  BOOL AddToTransferList(const char* databasePath, long recordingId, ULONGLONG fileSize) override;
  long GetTransferListCount() override { return m_transferList.GetCount(); }
  ULONGLONG GetTransferListSize() override { return m_transferList.GetTotalSize(); }
  BOOL PasteTransferList(const char* targetDatabasePath) override;
  BOOL TransferRecordings(const char* sourcePath, const std::vector<long>& recordingIds, const char* targetPath,
                          BOOL move) override;

  BOOL OpenRecording(const char* databasePath, long recordingId, BOOL reduced) override;
  void ReuseParameters(COleRecording* recording) override;
  void RefreshDatabases(const char* databasePath) override;
  void MakeCurrentDatabaseDocument(CDatabaseDocument* document) override;

  // The list columns of the user options ("DatabaseDocumentFlags"); a new
  // layout is written to the profile at once, so the next session has it.
  BOOL IsListColumnShown(int column) override;
  int GetColumnDisplayOrder(int position) override;
  int GetListColumnWidth(int column) override;
  BOOL IsListAutoArrange() override;
  BOOL SetColumnsDisplayOrder(const std::vector<int>& columnAtPosition) override;
  BOOL SetColumnsWidth(const std::vector<int>& widths) override;
  void UpdateAllDatabaseViews() override;

 private:
  // Image files go into the database's "IMAGES" folder unless the save
  // model gives each database a folder of its own.
  BOOL UseImagesFolder();

  CDarvoSessionRoot& m_root;
  CRecordingTransferList m_transferList;
};
