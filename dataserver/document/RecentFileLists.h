#pragma once
// CRecentFileLists: the session root's two lists of recently used files,
// kept in the application's profile: recordings ("Recent Recording File
// List", "Recording%d") and databases ("Recent Database File List",
// "Database%d"), five entries each, names shown with at most 30 characters.
// Macros see the database list through a COleMruList view.
//
// Ownership: the session root's member; a view handed out must not outlive
// it. Threads: the main thread.
#include "platform/afx/RecentFileList.h"

class COleMruList;

class CRecentFileLists {
 public:
  static constexpr int kEntries = 5;
  static constexpr int kDisplayLength = 30;

  // The first menu command of each list's entries.
  CRecentFileLists(UINT firstRecordingCommand, UINT firstDatabaseCommand);

  // Both lists from the profile, and back into it.
  void Read();
  void Write();

  CRecentFileList& Recordings() { return m_recordings; }
  CRecentFileList& Databases() { return m_databases; }

  // A new automation view of the database list, with one reference.
  COleMruList* NewDatabaseView();

 private:
  CRecentFileList m_recordings;
  CRecentFileList m_databases;
};
