#pragma once
// CSessionDatabaseHost: what the session root offers its database windows.
// Options come from the session's user options store, recordings open
// through the session operations and refreshes go to every database
// window of the session. It keeps the session's one transfer list, so that
// recordings copied in one database window paste into another. It stores no
// list-column layout: the columns start from their defaults.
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

  BOOL IsListColumnShown(int) override { return TRUE; }
  int GetColumnDisplayOrder(int) override { return -1; }
  int GetListColumnWidth(int) override { return -1; }
  BOOL IsListAutoArrange() override;
  BOOL SetColumnsDisplayOrder(const std::vector<int>&) override { return FALSE; }
  BOOL SetColumnsWidth(const std::vector<int>&) override { return FALSE; }
  void UpdateAllDatabaseViews() override;

 private:
  // Image files go into the database's "IMAGES" folder unless the save
  // model gives each database a folder of its own.
  BOOL UseImagesFolder();

  CDarvoSessionRoot& m_root;
  CRecordingTransferList m_transferList;
};
