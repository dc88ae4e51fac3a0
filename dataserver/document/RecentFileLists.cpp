/*
 * Treats the two lists as a pair for loading and storing, recordings before databases, and builds
 * the automation view directly on the address of the database member, which is why its lifetime
 * depends on this object.
 */
#include "dataserver/document/RecentFileLists.h"

#include "dataserver/document/OleMruList.h"

CRecentFileLists::CRecentFileLists(UINT firstRecordingCommand, UINT firstDatabaseCommand)
    : m_recordings(firstRecordingCommand, "Recent Recording File List", "Recording%d", kEntries, kDisplayLength),
      m_databases(firstDatabaseCommand, "Recent Database File List", "Database%d", kEntries, kDisplayLength) {}

void CRecentFileLists::Read() {
  m_recordings.ReadList();
  m_databases.ReadList();
}

void CRecentFileLists::Write() {
  m_recordings.WriteList();
  m_databases.WriteList();
}

COleMruList* CRecentFileLists::NewDatabaseView() { return new COleMruList(&m_databases); }
