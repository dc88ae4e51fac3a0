#pragma once
// CSessionDatabaseHost: what the session root offers its database windows.
// Options come from the session's user options store, recordings open
// through the session operations and refreshes go to every database
// window of the session. The session keeps no transfer list and stores no
// list-column layout: copy and paste between windows are unavailable and
// the columns start from their defaults.
// Owner: the session root, for its lifetime. Threads: the main thread.
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocumentHost.h"

class CDarvoSessionRoot;

class CSessionDatabaseHost : public IDatabaseDocumentHost {
 public:
  explicit CSessionDatabaseHost(CDarvoSessionRoot& root) : m_root(root) {}

  long GetStartRecordOption() override;
  long GetStartViewOption() override;
  BOOL IsReuseEnabled() override;

  BOOL HasTransferList() override { return FALSE; }
  void ClearTransferList() override {}
  BOOL AddToTransferList(const char*, long, ULONGLONG) override { return FALSE; }
  long GetTransferListCount() override { return 0; }
  ULONGLONG GetTransferListSize() override { return 0; }
  BOOL PasteTransferList(const char*) override { return FALSE; }
  BOOL TransferRecordings(const char*, const std::vector<long>&, const char*, BOOL) override { return FALSE; }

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
  CDarvoSessionRoot& m_root;
};
