#include "dataserver/databases/SessionDatabases.h"

#include "dataserver/core/FileHelpers.h"
#include "dataserver/databases/GuidedModeDatabase.h"
#include "dataserver/databases/OleFlurescenceCollection.h"

CSessionDatabases::~CSessionDatabases() {
  if (m_pGuidedMode) m_pGuidedMode->ExternalRelease();
  ForgetFluorescence();
}

CGuidedModeDatabase* CSessionDatabases::GetGuidedModeDatabase() {
  if (!m_pGuidedMode) m_pGuidedMode = new CGuidedModeDatabase();
  return m_pGuidedMode;
}

BOOL CSessionDatabases::GetGuidedModeDatabaseFile(CSafeString& path) {
  return GetGuidedModeDatabase()->ProvideFile(path);
}

CGuidedModeDatabase* CSessionDatabases::OpenDatabaseForReading(const char* path) {
  if (!path || !*path) return nullptr;
  return new CGuidedModeDatabase(path, TRUE);
}

void CSessionDatabases::ForgetFluorescence() {
  if (!m_pFluorescence) return;
  m_pFluorescence->Detach();
  m_pFluorescence = nullptr;
}

COleFlurescenceCollection* CSessionDatabases::OpenFluorescenceDatabase(const char* path, const char* sql) {
  ForgetFluorescence();
  CSafeString file;
  if (path && *path) {
    if (!file.Assign(path)) return nullptr;
  } else if (!GetFluorescenceDatabasePath(file)) {
    return nullptr;
  }
  auto* collection = new COleFlurescenceCollection();
  if (!collection->Load(file, sql)) {
    collection->Detach();
    return nullptr;
  }
  m_pFluorescence = collection;
  return collection;
}
