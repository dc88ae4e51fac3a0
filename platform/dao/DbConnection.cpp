/*
 * Opens and creates SQLite database files, runs SQL on them and reports failures as DAO errors.
 * Open takes the file lock, opens the handle, configures it and reads the schema once before
 * handing the connection out; Create makes the file and then goes through Open. SQL passes through
 * Prepare, whose DbStatement points back here, so compile and run failures meet in ThrowError. The
 * transaction calls share depth_, and RestrictToReading changes what Prepare accepts from then on.
 */
#include "platform/dao/DbConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/PathLayer.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/JetLike.h"

namespace yrel::dao {

namespace {

// A file's application id, so the files this layer makes can be told apart.
const int kApplicationId = 0x5952454C;

// "X LIKE Y [ESCAPE Z]" calls like(Y, X[, Z]); the engine's wildcards replace SQLite's.
void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  for (int i = 0; i < 2; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(context);
      return;
    }
  }
  (void)argc;
  const char* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  sqlite3_result_int(context, JetLikeMatch(pattern ? pattern : "", text ? text : "") ? 1 : 0);
}

// Cuts out the word after prefix, without quotes: with the prefix "table ", the message table
// "Orders" already exists gives Orders. A message without the prefix gives an empty string.
std::string After(const std::string& message, const char* prefix) {
  size_t at = message.find(prefix);
  if (at == std::string::npos) return std::string();
  std::string rest = message.substr(at + std::strlen(prefix));
  if (!rest.empty() && rest.front() == '"') rest.erase(0, 1);
  size_t end = rest.find_first_of("\" ");
  return end == std::string::npos ? rest : rest.substr(0, end);
}

// The column of "NOT NULL constraint failed: Table.Column".
std::string ConstraintColumn(const std::string& message) {
  // Orders.Customer is left after the last colon, then Customer after the dot. A CHECK message can
  // carry a bare constraint name; having no dot, it is returned whole.
  size_t colon = message.rfind(": ");
  std::string what = colon == std::string::npos ? message : message.substr(colon + 2);
  size_t dot = what.find('.');
  return dot == std::string::npos ? what : what.substr(dot + 1);
}

// The engine starts with the first database opened or made. An engine that
// cannot start is told apart from every failure of a file: it throws the
// framework's engine error, and no file has been touched.
void StartEngine() {
  if (sqlite3_initialize() != SQLITE_OK) AfxThrowDaoException(AFX_DAO_ERROR_ENGINE_INITIALIZATION);
}

}  // namespace

std::shared_ptr<DbConnection> DbConnection::Open(const std::string& path, bool exclusive, bool readOnly) {
  StartEngine();
  std::string posix;
  if (path.empty() || !yrel::platform::ToPosixPath(path.c_str(), posix)) ThrowDaoError(kErrInvalidPath, path);
  struct stat st;
  if (stat(posix.c_str(), &st) != 0) {
    struct stat folder;
    std::string parent = yrel::platform::PosixParent(posix);
    if (stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) ThrowDaoError(kErrInvalidPath, path);
    ThrowDaoError(kErrFileNotFound, path);
  }
  if (S_ISDIR(st.st_mode)) ThrowDaoError(kErrCannotOpenFile, path);
  // A file without write permission carries the read-only attribute; it opens only read-only.
  if (!readOnly && ((st.st_mode & 0222) == 0 || access(posix.c_str(), W_OK) != 0))
    ThrowDaoError(kErrCannotOpenFile, path);

  // From here on a throw destroys this object, and the destructor gives back what was obtained so
  // far, so each resource is recorded as soon as it is held.
  std::shared_ptr<DbConnection> connection(new DbConnection);
  connection->path_ = path;
  connection->posix_ = posix;
  connection->readOnly_ = readOnly;
  connection->exclusive_ = exclusive;
  switch (AcquireFileLock(posix, exclusive, connection->lock_)) {
    case FileLockResult::kGranted:
      // Set on a granted lock alone: after a refusal the destructor must not release another
      // connection's claim.
      connection->locked_ = true;
      break;
    case FileLockResult::kHeldExclusively:
      ThrowDaoError(kErrAlreadyExclusive, path);
    case FileLockResult::kInUse:
      ThrowDaoError(kErrFileInUse, path);
    case FileLockResult::kFailed:
      ThrowDaoError(kErrCannotOpenFile, path);
  }
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // SQLite usually hands back a handle even when the open fails; it lands in db_, so the
  // destructor closes it.
  int rc = sqlite3_open_v2(posix.c_str(), &connection->db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) ThrowDaoError(kErrCannotOpenFile, path);
  connection->Configure();
  // A file that is no database fails here, before anything is changed.
  rc = sqlite3_exec(connection->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // The low byte is the primary code: SQLITE_BUSY_RECOVERY, 261, becomes 5, SQLITE_BUSY.
    int code = rc & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) ThrowDaoError(kErrFileInUse, path);
    if (code == SQLITE_CANTOPEN || code == SQLITE_READONLY) ThrowDaoError(kErrCannotOpenFile, path);
    ThrowDaoError(kErrUnrecognisedFormat, path);
  }
  return connection;
}

std::shared_ptr<DbConnection> DbConnection::Create(const std::string& path) {
  StartEngine();
  std::string posix;
  if (path.empty() || !yrel::platform::ToPosixPath(path.c_str(), posix)) ThrowDaoError(kErrInvalidPath, path);
  struct stat st;
  if (stat(posix.c_str(), &st) == 0) ThrowDaoError(kErrDatabaseExists, path);
  struct stat folder;
  if (stat(yrel::platform::PosixParent(posix).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
    ThrowDaoError(kErrInvalidPath, path);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(posix.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // Writing the id puts a database header into the file, which SQLite would otherwise leave empty.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(), nullptr, nullptr,
                      nullptr);
  sqlite3_close(db);
  if (rc != SQLITE_OK) {
    unlink(posix.c_str());
    ThrowDaoError(kErrCannotOpenFile, path);
  }
  return Open(path, false, false);
}

DbConnection::~DbConnection() {
  // The handle goes before the lock: releasing the lock may close this process's lock descriptor,
  // and doing that while SQLite still works on the file would drop SQLite's record locks.
  if (db_) sqlite3_close_v2(db_);
  if (locked_) ReleaseFileLock(lock_, exclusive_);
}

void DbConnection::Configure() {
  sqlite3_busy_timeout(db_, 2000);
  // A name in double quotes is a name: an unknown one is an error, never a text.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  // SQLite looks functions up by name and argument count, so the forms with and without ESCAPE are
  // replaced separately; otherwise one would keep the built-in wildcards.
  sqlite3_create_function(db_, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr,
                          nullptr);
  sqlite3_create_function(db_, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr,
                          nullptr);
}

namespace {

// The authorizer of a connection restricted to reading.
int ReadingOnlyAuthorizer(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_UPDATE:
      // The engine asks this while it reads its own schema for a table-valued
      // pragma; a real change of the schema table fails the read-only check.
      return first && (sqlite3_stricmp(first, "sqlite_master") == 0 || sqlite3_stricmp(first, "sqlite_temp_master") == 0)
                 ? SQLITE_OK
                 : SQLITE_DENY;
    case SQLITE_PRAGMA: {
      static const char* const kSchemaReading[] = {"table_info", "table_xinfo", "index_list", "index_info",
                                                   "index_xinfo", "foreign_key_list"};
      for (const char* name : kSchemaReading)
        if (first && sqlite3_stricmp(first, name) == 0) return SQLITE_OK;
      // Reading the schema version, never setting it.
      if (first && !second && sqlite3_stricmp(first, "schema_version") == 0) return SQLITE_OK;
      return SQLITE_DENY;
    }
    default:
      return SQLITE_DENY;
  }
}

// Judges what follows the first statement: further semicolons pass, while a second statement or a
// trailing comment does not. A null text counts as empty.
bool OnlySpaceOrSemicolons(const char* text) {
  for (; text && *text; ++text)
    if (*text != ';' && !std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

}  // namespace

// No method here lifts the restriction again. BEGIN, COMMIT, ROLLBACK and SAVEPOINT are among the
// statements refused, so the transaction calls cannot start or end anything afterwards.
void DbConnection::RestrictToReading() {
  readingOnly_ = true;
  sqlite3_set_authorizer(db_, ReadingOnlyAuthorizer, nullptr);
}

DbStatement DbConnection::Prepare(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
  if (rc != SQLITE_OK) {
    if (readingOnly_ && (rc & 0xFF) == SQLITE_AUTH) ThrowDaoError(kErrCannotUpdate);
    ThrowError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
  }
  // The raw statement gets its owner before the check below, so a refusal finalizes it. Empty SQL
  // compiles to a null statement with SQLITE_OK; a restricted connection refuses it, another one
  // returns a DbStatement that is not Valid.
  DbStatement compiled(this, statement);
  if (readingOnly_ && (!statement || !sqlite3_stmt_readonly(statement) || !OnlySpaceOrSemicolons(tail)))
    ThrowDaoError(kErrCannotUpdate);
  return compiled;
}

long DbConnection::Run(const std::string& sql, const std::vector<DbValue>& values) {
  DbStatement statement = Prepare(sql);
  statement.BindAll(values);
  while (statement.Step()) {
  }
  // SQLite keeps this count from the latest INSERT, UPDATE or DELETE, so the result has meaning
  // for those statements alone.
  return sqlite3_changes(db_);
}

DbValue DbConnection::Scalar(const std::string& sql, const std::vector<DbValue>& values) {
  DbStatement statement = Prepare(sql);
  statement.BindAll(values);
  if (!statement.Step()) return std::monostate();
  // Column copies the value, so it outlives the reset. No row and a stored null give the same
  // answer.
  DbValue value = statement.Column(0);
  statement.Reset();
  return value;
}

int64_t DbConnection::LastInsertRowId() { return sqlite3_last_insert_rowid(db_); }

// depth_ also names the save point. From 0, Begin runs BEGIN and a second Begin runs SAVEPOINT
// nest1; the first Commit then releases nest1 and the next runs COMMIT. The count moves after the
// SQL has succeeded, so a failed statement leaves it as it was.
void DbConnection::Begin() {
  Run(depth_ == 0 ? "BEGIN" : "SAVEPOINT nest" + std::to_string(depth_));
  ++depth_;
}

void DbConnection::Commit() {
  if (depth_ == 0) ThrowDaoError(kErrNoTransaction);
  Run(depth_ == 1 ? "COMMIT" : "RELEASE nest" + std::to_string(depth_ - 1));
  --depth_;
}

void DbConnection::Rollback() {
  if (depth_ == 0) ThrowDaoError(kErrNoTransaction);
  if (depth_ == 1) {
    Run("ROLLBACK");
  } else {
    std::string name = "nest" + std::to_string(depth_ - 1);
    // ROLLBACK TO undoes the changes but keeps the save point on SQLite's stack; RELEASE then
    // takes it off.
    Run("ROLLBACK TO " + name);
    Run("RELEASE " + name);
  }
  --depth_;
}

// With no transaction open, SAVEPOINT starts one and its RELEASE commits. Nested calls can share
// the name atom, because SQLite picks the most recent save point of that name. depth_ stays
// untouched, so work must not call Begin while it is 0: SQLite refuses BEGIN inside a transaction.
void DbConnection::Atomically(const std::function<void()>& work) {
  Run("SAVEPOINT atom");
  try {
    work();
  } catch (...) {
    // Bypasses Run and drops the result, because a throw here would replace the exception being
    // passed on.
    sqlite3_exec(db_, "ROLLBACK TO atom; RELEASE atom", nullptr, nullptr, nullptr);
    throw;
  }
  Run("RELEASE atom");
}

// Goes from the most exact information to the least: extended code, low byte, message text.
// SQLITE_CONSTRAINT_UNIQUE, 2067, is caught by the first switch; a constraint kind not listed
// there is reduced to 19, SQLITE_CONSTRAINT, and becomes kErrValidationRule. Cases need no break,
// as ThrowDaoError does not return.
void DbConnection::ThrowError(int rc, const std::string& subject) {
  const std::string& message = subject;
  switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
      ThrowDaoError(kErrDuplicateValue);
    case SQLITE_CONSTRAINT_NOTNULL:
      ThrowDaoError(kErrNotNull, ConstraintColumn(message));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      ThrowDaoError(kErrRelatedRecordRequired);
    case SQLITE_CONSTRAINT_CHECK:
      ThrowDaoError(kErrValidationRule, ConstraintColumn(message));
    default:
      break;
  }
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      ThrowDaoError(kErrLocked, path_);
    case SQLITE_READONLY:
      ThrowDaoError(kErrCannotUpdate);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      ThrowDaoError(kErrUnrecognisedFormat, path_);
    case SQLITE_CANTOPEN:
      ThrowDaoError(kErrCannotOpenFile, path_);
    case SQLITE_MISMATCH:
      ThrowDaoError(kErrTypeMismatch);
    case SQLITE_CONSTRAINT:
      ThrowDaoError(kErrValidationRule, ConstraintColumn(message));
    default:
      break;
  }
  if (message.find("no such table") != std::string::npos) ThrowDaoError(kErrInputTableNotFound, After(message, ": "));
  // A name that resolves to nothing is taken for a parameter without a value. Unknown
  // double-quoted names arrive here too, because of the settings in Configure.
  if (message.find("no such column") != std::string::npos) ThrowDaoError(kErrTooFewParameters, "1");
  if (message.find("already exists") != std::string::npos) {
    std::string name = After(message, "table ");
    if (message.rfind("table", 0) == 0) ThrowDaoError(kErrTableExists, name);
    ThrowDaoError(kErrObjectExists, After(message, " "));
  }
  if (message.find("duplicate column") != std::string::npos) ThrowDaoError(kErrFieldDefinedTwice);
  if (message.find("syntax error") != std::string::npos) ThrowDaoError(kErrSyntax, message);
  ThrowDaoError(kErrReserved, message);
}

// owner is just a key for Unregister. The closer can run until that call, so an owner has to
// unregister before it goes away.
void DbConnection::Register(void* owner, std::function<void()> closer) {
  dependents_.emplace_back(owner, std::move(closer));
}

void DbConnection::Unregister(void* owner) {
  dependents_.erase(std::remove_if(dependents_.begin(), dependents_.end(),
                                   [owner](const auto& entry) { return entry.first == owner; }),
                    dependents_.end());
}

void DbConnection::CloseDependents() {
  // Closers unregister themselves; take them out first.
  auto pending = std::move(dependents_);
  // A moved-from vector has no guaranteed content, so it is emptied. An Unregister made by a
  // closer then searches this list and cannot disturb the one being walked.
  dependents_.clear();
  for (auto& entry : pending) entry.second();
}

}  // namespace yrel::dao
