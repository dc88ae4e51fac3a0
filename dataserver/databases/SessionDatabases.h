#pragma once
// CSessionDatabases: the session's open user databases. It keeps the
// fluorescence collection opened last (one reference) until the next open
// or its own end, which detach it, and the guided-mode database object from
// its first use to its own end (one reference). Used on the session's thread.
#include <functional>
#include <memory>

#include "interfaces/dataserver/links/DatabaseOwnerLink.h"
#include "platform/base/WinTypes.h"

class CGuidedModeDatabase;
class COleFlurescenceCollection;
class COleRecording;
class CSafeString;

class CSessionDatabases {
 public:
  CSessionDatabases() = default;
  ~CSessionDatabases();
  CSessionDatabases(const CSessionDatabases&) = delete;
  CSessionDatabases& operator=(const CSessionDatabases&) = delete;

  // Forgets the collection opened before, then loads a new one from `path`
  // (the default fluorescence database when null or empty) with `sql`. The
  // new collection (no reference added) or null on failure, when the session
  // has none open.
  COleFlurescenceCollection* OpenFluorescenceDatabase(const char* path, const char* sql);
  COleFlurescenceCollection* FluorescenceCollection() const { return m_pFluorescence; }

  // The session's guided-mode database, made on first use (no reference added).
  CGuidedModeDatabase* GetGuidedModeDatabase();
  // The guided-mode database file, written when missing; FALSE when it
  // cannot be provided.
  BOOL GetGuidedModeDatabaseFile(CSafeString& path);
  // A new object on the recording database `path`, only ever read; the
  // caller owns its one reference. Null for a null or empty path.
  CGuidedModeDatabase* OpenDatabaseForReading(const char* path);
  // Stores a copy of `source` as a new method of the guided-mode database
  // under the name, description and notes the user gives, with the
  // document's thumbnail that `renderThumbnail` makes once the user said OK
  // (a BMP image in a block freed with free; may be empty or give null).
  // Recordings that cannot be methods are refused with the reason. TRUE
  // when stored.
  BOOL ExportToGuidedMode(const COleRecording* source, BOOL hasScanInformation,
                          const std::function<BYTE*()>& renderThumbnail);
  // Fills `current` from the stored method `id`, keeping its objective,
  // and rebuilds it in the scan controller.
  BOOL ReuseFromGuidedMode(COleRecording* current, long id);

  // Where the database-owner requests of the guided-mode recordings and the
  // exported copies go on; the session links it to its own part.
  IDatabaseOwnerLink* GetDatabaseOwnerLink() { return m_ownerPart.get(); }

 private:
  struct COwnerPart final : IDatabaseOwnerLink {};

  void ForgetFluorescence();

  // Shared with the guided-mode databases, which may outlive the holder.
  std::shared_ptr<COwnerPart> m_ownerPart = std::make_shared<COwnerPart>();

  COleFlurescenceCollection* m_pFluorescence = nullptr;
  CGuidedModeDatabase* m_pGuidedMode = nullptr;
};
