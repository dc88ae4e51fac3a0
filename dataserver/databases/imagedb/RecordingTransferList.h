#pragma once
// CRecordingTransferList: the recordings chosen by a database window's
// Copy, waiting to be pasted into another image database; and the transfer
// of recordings with their image files between two databases.
// Owner: the session root (one list); main thread only.
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"

class CFileCopyDialog;

class CRecordingTransferList {
 public:
  struct Entry {
    std::string databasePath;
    long recordingId;
  };

  // 0 after "System is low on memory.".
  int Add(const char* databasePath, long recordingId, unsigned long long size);
  void Clear();
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  unsigned long long GetTotalSize() const { return m_totalSize; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Copies every entry into the target database; 1 when all were copied.
  int PasteInto(const char* targetDatabasePath, CFileCopyDialog& copier, BOOL useImagesFolder);

 private:
  std::vector<Entry> m_entries;
  unsigned long long m_totalSize = 0;
};

// Copies the records of the source database into the target (rows, child
// rows, thumbnails, descriptions and image files, the files under new names
// in the target's folder, or its "IMAGES" folder); with move the source
// records go afterwards, and only when every one was copied. 1 on completion.
int TransferRecordings(const char* targetDatabasePath, const char* sourceDatabasePath, const std::vector<long>& ids,
                       BOOL move, CFileCopyDialog& copier, BOOL useImagesFolder);
// Copies one recording; FALSE (reported) when it was not copied.
BOOL CopyDatabaseRecording(const char* sourceDatabasePath, long id, const char* targetDatabasePath,
                           CFileCopyDialog& copier, BOOL useImagesFolder);
// Deletes a record with its child rows; its image file goes too when it
// lies in the database's folder tree and no other row names it.
BOOL DeleteDatabaseRecording(const char* databasePath, long id);
