#pragma once
// CFcsMethodDatabase: the FCS method database: the file Methods.mdb in the
// sub-folder METHODS of the program's folder (drive C), written out from the
// empty database the display server carries ("FCSMethodDatabase" of type
// "RawDatabaseFile") when it is missing, and the storing of measure
// parameters as a method with its correlations, lasers, pinhole diameters
// and attenuator powers, and its beam path with its parts.
//
// Owner: the controller session (its back pointer). Threads: the main thread.
#include <memory>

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
  // Opens the database (writing it out first when it is missing).
  BOOL OpenMethodDatabase();
  BOOL IsOpen() const;
  // The open database, or null.
  CDaoDatabase* Database() const { return m_database.get(); }

  // Stores the parameters as the method of their name (an earlier method of
  // that name is replaced), with the beam path they name. FALSE (reported)
  // when the parameters have no method name or the database refuses.
  BOOL StoreParameters(CFcsMeasureParameters& parameters);

 private:
  std::unique_ptr<CDaoDatabase> m_database;
  IFcsControllerLink* m_session = nullptr;
};
