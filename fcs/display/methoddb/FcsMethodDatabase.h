#pragma once
// CFcsMethodDatabase: the FCS method database: the file Methods.mdb in the
// sub-folder METHODS of the program's folder (drive C), written out from the
// empty database the display server carries ("FCSMethodDatabase" of type
// "RawDatabaseFile") when it is missing, and the storing of measure
// parameters as a method with its correlations, lasers, pinhole diameters
// and attenuator powers, and its beam path with its parts. Every opening
// upgrades the file to the current columns (the carried database has the
// older ones); an upgrade that fails closes the database after its report,
// so the next call tries again.
//
// Owner: the controller session (its back pointer). Threads: the main thread.
#include <memory>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/SafeString.h"

class CDaoDatabase;
class CFcsMeasureParameters;
class IFcsControllerLink;

class CFcsMethodDatabase {
 public:
  CFcsMethodDatabase();
  ~CFcsMethodDatabase();
  CFcsMethodDatabase(const CFcsMethodDatabase&) = delete;
  CFcsMethodDatabase& operator=(const CFcsMethodDatabase&) = delete;

  void SetSession(IFcsControllerLink* session) { m_session = session; }
  IFcsControllerLink* GetSession() const { return m_session; }

  // The database file's path; FALSE when memory runs out.
  static BOOL GetMethodDatabasePath(CSafeString& path);
  // TRUE when a file is at the path or was written there from the carried
  // database ("Internal program error loading database resource." and
  // nothing left behind when it cannot be).
  static BOOL EnsureDatabaseFile(const char* path);
  // Opens the database (writing it out first when it is missing) and
  // upgrades it.
  BOOL OpenMethodDatabase();
  BOOL IsOpen() const;
  void Close() { m_access.Close(); }
  // The open database, or null; its access object.
  CDaoDatabase* Database() const { return m_access.Database(); }
  CDaoDatabaseAccess& Access() { return m_access; }
  // Adds the columns older files lack (and drops the two they had instead);
  // FALSE after the report when a column cannot be tested or added.
  BOOL UpgradeMethodDatabase();

  // Stores the parameters as the method of their name (an earlier method of
  // that name is replaced), with the beam path they name. FALSE (reported)
  // when the parameters have no method name or the database refuses.
  BOOL StoreParameters(CFcsMeasureParameters& parameters);

 private:
  CDaoDatabaseAccess m_access;
  IFcsControllerLink* m_session = nullptr;
};
