#pragma once
// The open database file under one CDaoDatabase: the connection, how it was
// opened, the lock that stands in for the engine's exclusive and shared
// opening, and the transaction depth. Shared (shared_ptr) by the database and
// the record sets, table and query definitions made on it; used by one
// thread at a time, like the DAO objects over it.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dao/DbStatement.h"
#include "platform/dao/DbValue.h"
#include "platform/dao/FileLockTable.h"

namespace yrel::dao {

class DbConnection {
 public:
  // Opens an existing file; exclusive takes the file for this connection
  // alone, readOnly opens it without ever writing to it. Throws the engine
  // errors for a missing, locked or foreign file, and the framework's
  // AFX_DAO_ERROR_ENGINE_INITIALIZATION when the engine cannot start (so
  // does Create).
  static std::shared_ptr<DbConnection> Open(const std::string& path, bool exclusive, bool readOnly);
  // Makes a new empty database file; kErrDatabaseExists when the file exists.
  static std::shared_ptr<DbConnection> Create(const std::string& path);
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& PosixPath() const { return posix_; }
  bool ReadOnly() const { return readOnly_; }
  bool Exclusive() const { return exclusive_; }
  sqlite3* Handle() { return db_; }

  // Compiles one statement; with reading-only set, a statement that could
  // write, attach or change the schema, or text after the first statement,
  // is refused (kErrCannotUpdate).
  DbStatement Prepare(const std::string& sql);
  // From now on the connection only reads, whatever SQL it is given: the
  // engine's read-only statement check, and an authorizer that allows
  // reading tables, functions and the schema-reading pragmas only.
  void RestrictToReading();
  bool RestrictedToReading() const { return readingOnly_; }
  // Runs a statement with bound values; the number of rows it changed.
  long Run(const std::string& sql, const std::vector<DbValue>& values = {});
  // The first column of the first row, or null.
  DbValue Scalar(const std::string& sql, const std::vector<DbValue>& values = {});
  int64_t LastInsertRowId();

  // Transactions nest: the outermost is a real transaction, inner ones save points.
  void Begin();
  void Commit();
  void Rollback();
  int TransactionDepth() const { return depth_; }
  // Runs work inside its own transaction (a save point when one is open), so
  // that a failure half way leaves nothing behind.
  void Atomically(const std::function<void()>& work);

  // Turns an engine result code into the matching CDaoException.
  [[noreturn]] void ThrowError(int rc, const std::string& subject = std::string());

  // Objects made on this database (record sets, definitions) register a
  // closer that runs when the database closes before them.
  void Register(void* owner, std::function<void()> closer);
  void Unregister(void* owner);
  void CloseDependents();

 private:
  DbConnection() = default;
  void Configure();

  sqlite3* db_ = nullptr;
  FileLockKey lock_;
  bool locked_ = false;
  std::string path_;
  std::string posix_;
  bool readOnly_ = false;
  bool exclusive_ = false;
  bool readingOnly_ = false;
  int depth_ = 0;
  std::vector<std::pair<void*, std::function<void()>>> dependents_;
};

}  // namespace yrel::dao
