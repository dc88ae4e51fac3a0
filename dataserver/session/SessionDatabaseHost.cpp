#include "dataserver/session/SessionDatabaseHost.h"

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/afx/DocTemplate.h"

long CSessionDatabaseHost::GetStartRecordOption() { return m_root.Options().GetDatabaseFormInitalRecord(); }

long CSessionDatabaseHost::GetStartViewOption() { return m_root.Options().GetDatabaseStartView(); }

BOOL CSessionDatabaseHost::IsReuseEnabled() { return m_root.Options().IsReuseEnabled(); }

BOOL CSessionDatabaseHost::IsListAutoArrange() { return m_root.Options().GetDatabaseListAutoArrange() != 0; }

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
  const std::vector<CDocument*> documents = databases->Documents();
  for (CDocument* document : documents) static_cast<CDatabaseDocument*>(document)->UpdateViews();
}
