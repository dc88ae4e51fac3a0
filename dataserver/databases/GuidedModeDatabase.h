#pragma once
// CGuidedModeDatabase: a recording database browsed one row of its table
// "Recordings" at a time: the session's guided-mode database (the file
// written from the packed database fitting the instrument when missing), or
// a named file opened for reading, which is only ever read and must exist.
//
// Life: reference counted through its automation identity; the creator holds
// the first reference. The current recording object is loaded on demand and
// detached when the current row changes or the object ends. Used on the
// session's thread.
#include <memory>

#include "dataserver/foundation/SafeString.h"
#include "interfaces/dataserver/IGuidedModeDatabase.h"
#include "interfaces/dataserver/links/DatabaseOwnerLink.h"
#include "platform/afx/InterfacePart.h"

class CDaoDatabaseAccess;
class COleRecording;

class CGuidedModeDatabase : public CCmdTarget, public AfxInterfacePart<CGuidedModeDatabase, IGuidedModeDatabase> {
 public:
  // An empty path means the default guided-mode database; `forReading`
  // opens a named file read-only and never creates it. The database-owner
  // requests of the recordings it loads go on to `holder` while that lives.
  explicit CGuidedModeDatabase(const char* path = "", BOOL forReading = FALSE,
                               std::weak_ptr<IDatabaseOwnerLink> holder = {});
  ~CGuidedModeDatabase() override;

  // The row at zero-based `index` of all recordings, or the recording `id`,
  // becomes current; FALSE (no current row) when there is none or the
  // database cannot be opened (reported).
  BOOL MoveToIndex(long index);
  BOOL MoveToId(long id);
  long CurrentId() const { return m_currentId; }
  const CSafeString& CurrentName() const { return m_currentName; }
  const CSafeString& CurrentDescription() const { return m_currentDescription; }
  // The current row's recording, loaded on the first call (no reference
  // added); null without a current row or when it cannot be loaded.
  COleRecording* CurrentRecording();
  // Deletes the current row's recording with its tree; FALSE when there is
  // no current row, the database is only read, or a row stays.
  BOOL DeleteCurrent();
  // The database file, made when missing (not for a file opened for
  // reading); FALSE when it cannot be provided.
  BOOL ProvideFile(CSafeString& path);
  BOOL IsForReading() const { return m_bExplicitFile; }
  // The part the recordings it loads have as their database owner.
  IDatabaseOwnerLink* GetDatabaseOwnerLink() { return &m_ownerPart; }

  STDMETHODIMP Recording(IDispatch** recording) override;
  STDMETHODIMP MoveIndex(LONG Index, SHORT* moved) override;
  STDMETHODIMP MoveID(LONG IdRecording, SHORT* moved) override;
  STDMETHODIMP GetIDRecording(LONG* id) override;
  STDMETHODIMP GetRecordingName(BSTR* name) override;
  STDMETHODIMP GetRecordingDescription(BSTR* text) override;
  STDMETHODIMP GetDatabaseName(BSTR* path) override;
  STDMETHODIMP DeleteRecording(SHORT* deleted) override;
  // A picture of the current row's thumbnail, owning its bitmap; null
  // without a current row, file or thumbnail.
  STDMETHODIMP Picture(IDispatch** picture) override;

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  BOOL MoveTo(const char* sql, long position);
  void ForgetCurrent();
  BOOL OpenDatabase(CDaoDatabaseAccess& access, const char* path);

  // Clients may hold the database on after its holder went: the holder is then no one.
  struct COwnerPart final : IDatabaseOwnerLink {
    IDatabaseOwnerLink* GetLinkA() override { return m_holder.lock().get(); }
    std::weak_ptr<IDatabaseOwnerLink> m_holder;
  };

  COwnerPart m_ownerPart;
  COleRecording* m_pRecording = nullptr;
  long m_currentId = 0;  // "IDRecording"; 0: no current row
  CSafeString m_currentName;
  CSafeString m_currentDescription;
  CSafeString m_databasePath;  // empty: the default
  BOOL m_bExplicitFile = FALSE;
};
