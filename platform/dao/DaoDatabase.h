#pragma once
// CDaoDatabase: one open database file. Opened shared and read-write by
// default; exclusive keeps every other opener (this process or another) out;
// read-only never writes to the file. Record sets, table and query
// definitions made on it are closed when it closes. Owned by its creator;
// used by one thread at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoInfo.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/OleVariant.h"

class CDaoWorkspace;

namespace yrel::dao {
class DbConnection;
}

class CDaoDatabase {
 public:
  explicit CDaoDatabase(CDaoWorkspace* workspace = nullptr);
  virtual ~CDaoDatabase();
  CDaoDatabase(const CDaoDatabase&) = delete;
  CDaoDatabase& operator=(const CDaoDatabase&) = delete;

  virtual void Open(LPCTSTR name, BOOL exclusive = FALSE, BOOL readOnly = FALSE, LPCTSTR connect = "");
  // A new empty database file; kErrDatabaseExists when the file exists.
  virtual void Create(LPCTSTR name, LPCTSTR locale = dbLangGeneral, int options = 0);
  virtual void Close();

  // From now on only reading statements run on this database; any other is
  // refused with kErrCannotUpdate, as is text after the first statement.
  void RestrictToReading();

  BOOL IsOpen() const;
  BOOL CanUpdate() const;
  BOOL CanTransact() const;
  std::string GetName() const;
  std::string GetConnect() const;
  std::string GetVersion() const;

  // Runs an action query (INSERT, UPDATE, DELETE) or a definition (CREATE,
  // ALTER, DROP) in the engine's SQL; a select query is refused. All or
  // nothing: a failing row undoes the statement.
  void Execute(LPCTSTR sql, int options = dbFailOnError);
  // The same with the statement's "?" bound to the values in order.
  void Execute(LPCTSTR sql, const std::vector<COleVariant>& values, int options = dbFailOnError);
  long GetRecordsAffected() const { return recordsAffected_; }

  short GetTableDefCount();
  void GetTableDefInfo(int index, CDaoTableDefInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  void GetTableDefInfo(LPCTSTR name, CDaoTableDefInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  void DeleteTableDef(LPCTSTR name);

  short GetQueryDefCount();
  void GetQueryDefInfo(int index, CDaoQueryDefInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  void GetQueryDefInfo(LPCTSTR name, CDaoQueryDefInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  void DeleteQueryDef(LPCTSTR name);

  short GetRelationCount();
  void GetRelationInfo(int index, CDaoRelationInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  void GetRelationInfo(LPCTSTR name, CDaoRelationInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  // table is the primary (referenced) table, foreignTable the one whose rows refer to it.
  void CreateRelation(LPCTSTR name, LPCTSTR table, LPCTSTR foreignTable, long attributes, LPCTSTR field,
                      LPCTSTR foreignField);
  void CreateRelation(CDaoRelationInfo& info);
  void DeleteRelation(LPCTSTR name);

  CDaoWorkspace* m_pWorkspace;

  // The open file, for the DAO classes built on the database.
  std::shared_ptr<yrel::dao::DbConnection> Connection() const;

 private:
  // The table and query collections as last read, kept while the schema stays
  // as it was: walking a collection by index reads the file's catalog once.
  struct Collections;
  Collections& CurrentCollections();

  std::shared_ptr<yrel::dao::DbConnection> connection_;
  std::unique_ptr<Collections> collections_;
  long recordsAffected_ = 0;
};
