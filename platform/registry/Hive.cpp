/*
 * Stores every predefined registry root in an SQLite file of its own and answers registry calls
 * with SQL on a table of keys and a table of values. A call takes lock_, opens the database on
 * first use, starts a transaction, checks that the key still exists, does its work and commits; an
 * early return rolls back. Helpers whose names end in Locked expect the caller to hold lock_.
 * Prepared statements are cached per connection and go back to the cache when their wrapper leaves
 * scope. While a batch is open, calls become savepoints of one long transaction, which is
 * committed when the outermost batch ends.
 */
#include "platform/registry/Hive.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/base/ProgramFolder.h"
#include "platform/base/WinError.h"
#include "platform/registry/KeyName.h"
#include "platform/registry/Registry.h"

namespace yrel::platform {
namespace {

// How long a call waits for another process's write to finish (ms).
constexpr int kBusyTimeoutMs = 30000;

// UNIQUE(parent, fold) lets siblings differ by more than case alone and serves as the index for
// lookups by name. AUTOINCREMENT keeps the id of a deleted key from being handed out again, so a
// stale id finds no row instead of a stranger's key. Rising seq numbers record the order in which
// values were first set.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, name TEXT NOT NULL,"
    " fold TEXT NOT NULL, class TEXT NOT NULL, written INTEGER NOT NULL,"
    " UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS keyvalues("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL, name TEXT NOT NULL,"
    " fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " UNIQUE(key, fold));";

std::filesystem::path RegistryFolder() { return std::filesystem::path(ProgramFolder()) / "registry"; }

int64_t Now() {
  // FILETIME: 100 ns units since 1601-01-01.
  auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // Nanoseconds divided by 100 give FILETIME ticks, and the constant moves the start from 1970
  // back to 1601. One second after the 1970 epoch is 1000000000 / 100 = 10000000 ticks plus the
  // constant.
  return since1970 / 100 + 116444736000000000LL;
}

FILETIME ToFileTime(int64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFF);
  // The cast to unsigned comes before the shift so that zeros fill in from the top: 0x100000002
  // splits into high 1 and low 2.
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
  return time;
}

LONG ErrorOf(int sqliteCode, bool writing) {
  // The low byte of an extended SQLite code is its primary code, so SQLITE_BUSY_SNAPSHOT, 517,
  // becomes 517 & 0xFF = 5, SQLITE_BUSY. Codes without a case of their own, such as I/O errors,
  // are reported by the direction of the call.
  switch (sqliteCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return ERROR_SUCCESS;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_NOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ERROR_BADDB;
    case SQLITE_CANTOPEN:
      return ERROR_CANTOPEN;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    default:
      return writing ? ERROR_CANTWRITE : ERROR_CANTREAD;
  }
}

}  // namespace

// A prepared statement with positional binding; finalised when it ends.
// A statement of the hive's cache, reset when it goes out of scope.
class Hive::Statement {
 public:
  // A failed prepare is kept in status_; the binds then do nothing and Step returns that code, so
  // callers check one result at the end of the chain.
  Statement(Hive& hive, const char* sql) { status_ = hive.PrepareLocked(sql, &statement_, &owned_); }
  // One of its own, outside the cache.
  Statement(sqlite3* db, const char* sql) : owned_(true) {
    // OpenLocked needs this form because the cache works on db_, which is not set until opening
    // has succeeded.
    status_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  ~Statement() {
    // Null when the prepare failed, so there is nothing to give back.
    if (!statement_) return;
    if (owned_) {
      sqlite3_finalize(statement_);
      return;
    }
    // The reset ends the statement's read and clears its busy state, by which PrepareLocked tells
    // whether the cached statement is free. Clearing the bindings releases the copied values and
    // keeps them out of the next use.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // A copy would reset or finalize the same statement a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int64_t value) {
    // SQLite numbers parameters from 1, hence the increment before use. Values must be bound in
    // the order of the question marks.
    if (status_ == SQLITE_OK) status_ = sqlite3_bind_int64(statement_, ++bound_, value);
    return *this;
  }
  // SQLITE_TRANSIENT has SQLite take its own copy, so the string passed in may be a temporary.
  Statement& Bind(const std::string& text) {
    if (status_ == SQLITE_OK)
      status_ = sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
    return *this;
  }
  // A NULL would also break the NOT NULL rule of the data column, and setting an empty value would
  // fail.
  Statement& BindBlob(const std::string& bytes) {
    // A zero-length blob must still be a blob, not NULL.
    if (status_ == SQLITE_OK)
      status_ = sqlite3_bind_blob(statement_, ++bound_, bytes.empty() ? "" : bytes.data(),
                                  static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() {
    // An earlier prepare or bind error is returned as it is, without stepping a statement that may
    // be null or only partly bound.
    if (status_ != SQLITE_OK && status_ != SQLITE_ROW && status_ != SQLITE_DONE) return status_;
    status_ = sqlite3_step(statement_);
    return status_;
  }
  // The column readers are valid only while the last Step returned SQLITE_ROW.
  int64_t Integer(int column) { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) {
    // Reading as a blob keeps embedded zero bytes. The pointer is fetched before the size, so that
    // the size belongs to the same form of the data. A blob of length zero comes back as a null
    // pointer and becomes an empty string.
    const void* bytes = sqlite3_column_blob(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool owned_ = false;  // not from the cache: finalized here
  int status_ = SQLITE_OK;
  int bound_ = 0;
};

// One transaction; rolled back unless committed. Writers begin IMMEDIATE so
// that two processes never both hold a read lock they then try to upgrade.
// Inside a batch each call is a savepoint of the batch's transaction.
class Hive::Transaction {
 public:
  Transaction(Hive& hive, bool writing, bool nested) : hive_(hive), writing_(writing), nested_(nested) {
    // One savepoint name is enough, since a call holds lock_ and finishes its savepoint before the
    // next call starts one. A nested call ignores the writing flag here because the batch already
    // began IMMEDIATE.
    status_ = hive_.ExecLocked(nested ? "SAVEPOINT hive_call" : writing ? "BEGIN IMMEDIATE" : "BEGIN");
  }
  // Statements declared after the transaction are destroyed before it, so their reads have ended
  // when the rollback runs. If the start failed there is nothing to undo.
  ~Transaction() {
    if (status_ != SQLITE_OK || done_) return;
    if (nested_) {
      hive_.ExecLocked("ROLLBACK TO hive_call");
      // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE takes it off the
      // stack.
      hive_.ExecLocked("RELEASE hive_call");
    } else {
      hive_.ExecLocked("ROLLBACK");
    }
  }
  LONG Started() const { return ErrorOf(status_, writing_); }
  LONG Commit() {
    int status = hive_.ExecLocked(nested_ ? "RELEASE hive_call" : "COMMIT");
    // A failed commit leaves done_ false, so the destructor still rolls back. For a nested call,
    // success means that the changes have joined the batch; they reach the file with the batch's
    // own COMMIT.
    if (status == SQLITE_OK) done_ = true;
    return ErrorOf(status, writing_);
  }

 private:
  Hive& hive_;
  bool writing_;
  bool nested_;
  int status_;
  bool done_ = false;
};

// Touches no file; the database is opened by the first call that needs it.
Hive::Hive(std::string fileName) : fileName_(std::move(fileName)) {}

Hive::~Hive() { Close(); }

void Hive::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  // Work done so far in an open batch is kept. With the depth back at zero, an EndBatch that comes
  // later finds nothing to do.
  if (db_ && batchDepth_ > 0) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  batchDepth_ = 0;
  // Statements must be finalized before the close, or SQLite keeps the connection alive behind
  // them.
  for (auto& entry : statements_) sqlite3_finalize(entry.second);
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  // A null db_ makes the next call open the file again, so a closed hive stays usable.
  db_ = nullptr;
}

// Hands out the cached statement if it is idle, prepares and caches one if there is none, and
// otherwise, when the cached one is still running, prepares a second that the caller owns. Sharing
// a running statement would reset it under its first user.
int Hive::PrepareLocked(const char* sql, sqlite3_stmt** statement, bool* owned) {
  *statement = nullptr;
  *owned = false;
  if (!db_) return SQLITE_MISUSE;
  auto found = statements_.find(sql);
  if (found != statements_.end() && !sqlite3_stmt_busy(found->second)) {
    *statement = found->second;
    return SQLITE_OK;
  }
  const bool cache = found == statements_.end();
  const int status = sqlite3_prepare_v3(db_, sql, -1, cache ? SQLITE_PREPARE_PERSISTENT : 0, statement, nullptr);
  if (status != SQLITE_OK || !*statement) return status;
  // A statement of the cache still running: this one is the caller's own.
  if (cache) statements_.emplace(sql, *statement);
  else *owned = true;
  return status;
}

// Runs a single SQL statement, since the prepare stops at the end of the first one. Rows are
// stepped over, and SQLITE_DONE is turned into SQLITE_OK so that callers have one success code to
// test.
int Hive::ExecLocked(const char* sql) {
  Statement statement(*this, sql);
  int status = SQLITE_ROW;
  while ((status = statement.Step()) == SQLITE_ROW) {
  }
  return status == SQLITE_DONE ? SQLITE_OK : status;
}

// The batch belongs to the hive, not to a thread: lock_ is released on return, and calls made from
// any thread until the matching EndBatch run inside it.
LONG Hive::BeginBatch() {
  std::lock_guard<std::mutex> guard(lock_);
  LONG opened = OpenLocked();
  if (opened != ERROR_SUCCESS) return opened;
  if (batchDepth_ == 0) {
    const int status = ExecLocked("BEGIN IMMEDIATE");
    if (status != SQLITE_OK) return ErrorOf(status, true);
  }
  // Counted only once the transaction is open, so a BeginBatch that fails must not be paired with
  // an EndBatch.
  ++batchDepth_;
  return ERROR_SUCCESS;
}

LONG Hive::EndBatch() {
  std::lock_guard<std::mutex> guard(lock_);
  if (batchDepth_ == 0 || !db_) return ERROR_SUCCESS;
  // Inner batches only count down: from depth 2 the first EndBatch leaves 1 and commits nothing,
  // the second reaches 0 and commits.
  if (--batchDepth_ > 0) return ERROR_SUCCESS;
  const int status = ExecLocked("COMMIT");
  if (status != SQLITE_OK) {
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail. The
    // rollback gives up the changes of the whole batch.
    ExecLocked("ROLLBACK");
    return ErrorOf(status, true);
  }
  return ERROR_SUCCESS;
}

HiveBatch::HiveBatch(HKEY predefined) : hive_(HiveFor(predefined)) {
  // With no hive, or a batch that could not start, hive_ is null and the destructor does nothing;
  // calls made meanwhile run in transactions of their own.
  if (hive_ && hive_->BeginBatch() != ERROR_SUCCESS) hive_ = nullptr;
}

HiveBatch::~HiveBatch() {
  if (hive_) hive_->EndBatch();
}

LONG Hive::OpenLocked() {
  if (db_) return ERROR_SUCCESS;
  std::filesystem::path folder = RegistryFolder();
  std::error_code error;
  // The error_code form does not throw. A folder that could not be made shows up as a failure to
  // open the file just below.
  std::filesystem::create_directories(folder, error);
  std::string path = (folder / fileName_).string();
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection; lock_ serializes its use instead.
  int status = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
  if (status != SQLITE_OK) {
    // SQLite may hand back a handle even when opening fails, and it has to be closed; closing null
    // does nothing.
    sqlite3_close_v2(db);
    return status == SQLITE_CANTOPEN ? ERROR_CANTOPEN : ErrorOf(status, true);
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Switching a file another process is creating at the same moment to WAL
  // can answer busy at once, without the busy handler: try again a while.
  for (int waited = 0;; waited += 10) {
    status = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    // The count covers the sleeps alone: 30000 / 10 gives up to 3000 pauses before the busy answer
    // is accepted.
    if ((status != SQLITE_BUSY && status != SQLITE_LOCKED) || waited >= kBusyTimeoutMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (status == SQLITE_OK) {
    // Tables and root row are made in one transaction, so another process opening the file sees
    // both or neither.
    status = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (status == SQLITE_OK) {
      status = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
      if (status == SQLITE_OK) {
        // OR IGNORE leaves the root of an existing file with its old write time. The statement's
        // scope ends before the COMMIT or ROLLBACK below.
        Statement root(db, "INSERT OR IGNORE INTO keys(id, parent, name, fold, class, written) VALUES(1, 0, '', '', '', ?)");
        status = root.Bind(Now()).Step();
        if (status == SQLITE_DONE) status = SQLITE_OK;
      }
      // An earlier error survives a successful ROLLBACK; if ending the transaction fails, the
      // result is SQLITE_ERROR.
      status = sqlite3_exec(db, status == SQLITE_OK ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK
                   ? status
                   : SQLITE_ERROR;
    }
  }
  if (status != SQLITE_OK) {
    sqlite3_close_v2(db);
    return ErrorOf(status, true);
  }
  // Set last, so a failed attempt leaves db_ null and the next call starts over.
  db_ = db;
  return ERROR_SUCCESS;
}

// Callers may hold an id after its key was deleted, perhaps by another process; that case is told
// apart from a database error.
LONG Hive::CheckKeyLocked(KeyId key) {
  Statement find(*this, "SELECT 1 FROM keys WHERE id = ?");
  int status = find.Bind(key).Step();
  if (status == SQLITE_ROW) return ERROR_SUCCESS;
  return status == SQLITE_DONE ? ERROR_KEY_DELETED : ErrorOf(status, false);
}

// Writes the child id on success alone; CreateKey relies on this when a name is missing.
LONG Hive::FindChildLocked(KeyId parent, const std::string& name, KeyId* child) {
  Statement find(*this, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
  int status = find.Bind(parent).Bind(FoldKeyName(name)).Step();
  if (status == SQLITE_ROW) {
    *child = find.Integer(0);
    return ERROR_SUCCESS;
  }
  return status == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : ErrorOf(status, false);
}

LONG Hive::TouchLocked(KeyId key) {
  Statement touch(*this, "UPDATE keys SET written = ? WHERE id = ?");
  return ErrorOf(touch.Bind(Now()).Bind(key).Step(), true);
}

LONG Hive::OpenKey(KeyId from, const std::vector<std::string>& path, KeyId* result) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  // The read transaction gives the whole walk down the path one consistent state. It is ended by
  // the destructor's rollback, as nothing was changed.
  Transaction transaction(*this, false, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(from)) return error;
  KeyId key = from;
  for (const std::string& name : path) {
    // The parent is passed by value, so key can be both input and output. An empty path leaves key
    // at from.
    if (LONG error = FindChildLocked(key, name, &key)) return error;
  }
  *result = key;
  return ERROR_SUCCESS;
}

LONG Hive::CreateKey(KeyId from, const std::vector<std::string>& path, const std::string& keyClass,
                     KeyId* result, bool* created) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, true, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(from)) return error;
  KeyId key = from;
  *created = false;
  for (const std::string& name : path) {
    LONG error = FindChildLocked(key, name, &key);
    if (error == ERROR_FILE_NOT_FOUND) {
      Statement insert(*this, "INSERT INTO keys(parent, name, fold, class, written) VALUES(?, ?, ?, ?, ?)");
      int64_t now = Now();
      // The class goes to the last name of the path; keys created on the way there get an empty
      // one.
      int status = insert.Bind(key).Bind(name).Bind(FoldKeyName(name)).Bind(&name == &path.back() ? keyClass : "").Bind(now).Step();
      if (status != SQLITE_DONE) return ErrorOf(status, true);
      // At this point key is still the parent, whose write time changes because it gained a
      // subkey. The UPDATE does not disturb the row id read next.
      if (LONG touched = TouchLocked(key)) return touched;
      key = sqlite3_last_insert_rowid(db_);
      *created = true;
    } else if (error != ERROR_SUCCESS) {
      return error;
    } else {
      *created = false;
    }
  }
  if (LONG error = transaction.Commit()) return error;
  *result = key;
  return ERROR_SUCCESS;
}

LONG Hive::DeleteKey(KeyId key, bool recursive) {
  std::lock_guard<std::mutex> guard(lock_);
  if (key == kRoot) return ERROR_ACCESS_DENIED;
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, true, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  // Fetches the parent, needed after the row is gone, together with the number of direct subkeys.
  Statement find(*this, "SELECT parent, (SELECT count(*) FROM keys AS c WHERE c.parent = k.id) FROM keys AS k WHERE id = ?");
  int status = find.Bind(key).Step();
  if (status == SQLITE_DONE) return ERROR_KEY_DELETED;
  if (status != SQLITE_ROW) return ErrorOf(status, false);
  KeyId parent = find.Integer(0);
  if (find.Integer(1) > 0 && !recursive) return ERROR_ACCESS_DENIED;
  // The recursion starts at the key itself and adds the children of each row found, so for A\B\C
  // deleting A collects the ids of A, B and C.
  const char* tree = "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
  // Values go first: the tree is found through the keys table, and once those rows are deleted it
  // could no longer be walked.
  Statement values(*this, (std::string(tree) + "DELETE FROM keyvalues WHERE key IN tree").c_str());
  if ((status = values.Bind(key).Step()) != SQLITE_DONE) return ErrorOf(status, true);
  Statement keys(*this, (std::string(tree) + "DELETE FROM keys WHERE id IN tree").c_str());
  if ((status = keys.Bind(key).Step()) != SQLITE_DONE) return ErrorOf(status, true);
  if (LONG error = TouchLocked(parent)) return error;
  return transaction.Commit();
}

LONG Hive::RenameKey(KeyId key, const std::string& newName, bool replace) {
  std::lock_guard<std::mutex> guard(lock_);
  if (key == kRoot || newName.empty()) return ERROR_ACCESS_DENIED;
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, true, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  Statement find(*this, "SELECT parent FROM keys WHERE id = ?");
  int status = find.Bind(key).Step();
  if (status == SQLITE_DONE) return ERROR_KEY_DELETED;
  if (status != SQLITE_ROW) return ErrorOf(status, false);
  const KeyId parent = find.Integer(0);
  KeyId sibling = 0;
  LONG error = FindChildLocked(parent, newName, &sibling);
  // Finding the key itself means that the new name folds to the same text, as in a change of case;
  // that is a plain rename, and nothing may be deleted.
  if (error == ERROR_SUCCESS && sibling != key) {
    if (!replace) return ERROR_ALREADY_EXISTS;
    const char* tree = "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
    // The sibling's whole tree has to go before the UPDATE, which UNIQUE(parent, fold) would
    // otherwise reject. Values again precede keys.
    Statement values(*this, (std::string(tree) + "DELETE FROM keyvalues WHERE key IN tree").c_str());
    if ((status = values.Bind(sibling).Step()) != SQLITE_DONE) return ErrorOf(status, true);
    Statement keys(*this, (std::string(tree) + "DELETE FROM keys WHERE id IN tree").c_str());
    if ((status = keys.Bind(sibling).Step()) != SQLITE_DONE) return ErrorOf(status, true);
  } else if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) {
    return error;
  }
  // Subkeys and values refer to the id, which stays the same, so they follow the key without being
  // touched.
  Statement rename(*this, "UPDATE keys SET name = ?, fold = ?, written = ? WHERE id = ?");
  if ((status = rename.Bind(newName).Bind(FoldKeyName(newName)).Bind(Now()).Bind(key).Step()) != SQLITE_DONE)
    return ErrorOf(status, true);
  if (LONG touched = TouchLocked(parent)) return touched;
  return transaction.Commit();
}

LONG Hive::DeleteContents(KeyId key) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, true, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(key)) return error;
  // The recursion starts at the children, so the key itself is not in the tree and survives; its
  // own values are covered by the extra condition on ?1. The numbered parameter is used twice but
  // bound once.
  const char* below = "WITH RECURSIVE tree(id) AS (SELECT id FROM keys WHERE parent = ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
  Statement values(*this, (std::string(below) + "DELETE FROM keyvalues WHERE key IN tree OR key = ?1").c_str());
  int status = values.Bind(key).Step();
  if (status != SQLITE_DONE) return ErrorOf(status, true);
  Statement keys(*this, (std::string(below) + "DELETE FROM keys WHERE id IN tree").c_str());
  if ((status = keys.Bind(key).Step()) != SQLITE_DONE) return ErrorOf(status, true);
  if (LONG error = TouchLocked(key)) return error;
  return transaction.Commit();
}

LONG Hive::SetValue(KeyId key, const std::string& name, DWORD type, const std::string& data) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, true, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(key)) return error;
  // An existing value keeps its place in the enumeration and its name's case.
  Statement set(*this,
                "INSERT INTO keyvalues(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
                " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
  int status = set.Bind(key).Bind(name).Bind(FoldKeyName(name)).Bind(type).BindBlob(data).Step();
  if (status != SQLITE_DONE) return ErrorOf(status, true);
  if (LONG error = TouchLocked(key)) return error;
  return transaction.Commit();
}

LONG Hive::QueryValue(KeyId key, const std::string& name, DWORD* type, std::string* data) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, false, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(key)) return error;
  Statement query(*this, "SELECT type, data FROM keyvalues WHERE key = ? AND fold = ?");
  int status = query.Bind(key).Bind(FoldKeyName(name)).Step();
  if (status == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (status != SQLITE_ROW) return ErrorOf(status, false);
  *type = static_cast<DWORD>(query.Integer(0));
  *data = query.Text(1);
  return ERROR_SUCCESS;
}

LONG Hive::DeleteValue(KeyId key, const std::string& name) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, true, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(key)) return error;
  Statement erase(*this, "DELETE FROM keyvalues WHERE key = ? AND fold = ?");
  int status = erase.Bind(key).Bind(FoldKeyName(name)).Step();
  if (status != SQLITE_DONE) return ErrorOf(status, true);
  // Must be read before TouchLocked, whose UPDATE would replace the count.
  if (sqlite3_changes(db_) == 0) return ERROR_FILE_NOT_FOUND;
  if (LONG error = TouchLocked(key)) return error;
  return transaction.Commit();
}

LONG Hive::EnumKey(KeyId key, DWORD index, std::string* name, std::string* keyClass,
                   FILETIME* lastWriteTime) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, false, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(key)) return error;
  // The index is a position in the current name order. After deleting index 0 of A, B, C, index 1
  // is C, so a caller that deletes while counting up would skip B.
  Statement enumerate(*this, "SELECT name, class, written FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
  int status = enumerate.Bind(key).Bind(static_cast<int64_t>(index)).Step();
  if (status == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (status != SQLITE_ROW) return ErrorOf(status, false);
  *name = enumerate.Text(0);
  *keyClass = enumerate.Text(1);
  *lastWriteTime = ToFileTime(enumerate.Integer(2));
  return ERROR_SUCCESS;
}

LONG Hive::EnumValue(KeyId key, DWORD index, std::string* name, DWORD* type, std::string* data) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, false, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  if (LONG error = CheckKeyLocked(key)) return error;
  // Ordered by seq, so values come in the order they were first set, not by name.
  Statement enumerate(*this, "SELECT name, type, data FROM keyvalues WHERE key = ? ORDER BY seq LIMIT 1 OFFSET ?");
  int status = enumerate.Bind(key).Bind(static_cast<int64_t>(index)).Step();
  if (status == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (status != SQLITE_ROW) return ErrorOf(status, false);
  *name = enumerate.Text(0);
  *type = static_cast<DWORD>(enumerate.Integer(1));
  *data = enumerate.Text(2);
  return ERROR_SUCCESS;
}

LONG Hive::QueryInfo(KeyId key, KeyInfo* info) {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  Transaction transaction(*this, false, batchDepth_ > 0);
  if (LONG error = transaction.Started()) return error;
  // This query also serves as the existence check, so CheckKeyLocked is not needed.
  Statement self(*this, "SELECT class, written FROM keys WHERE id = ?");
  int status = self.Bind(key).Step();
  if (status == SQLITE_DONE) return ERROR_KEY_DELETED;
  if (status != SQLITE_ROW) return ErrorOf(status, false);
  info->keyClass = self.Text(0);
  info->lastWriteTime = ToFileTime(self.Integer(1));
  // The cast makes length count bytes instead of characters: a name of one two-byte UTF-8 letter
  // measures 2. Without subkeys max is NULL, which ifnull turns into 0. The class length is the
  // longest among the subkeys, not the key's own.
  Statement subKeys(*this, "SELECT count(*), ifnull(max(length(CAST(name AS BLOB))), 0), ifnull(max(length(CAST(class AS BLOB))), 0) FROM keys WHERE parent = ?");
  if ((status = subKeys.Bind(key).Step()) != SQLITE_ROW) return ErrorOf(status, false);
  info->subKeys = static_cast<DWORD>(subKeys.Integer(0));
  info->maxSubKeyLength = static_cast<DWORD>(subKeys.Integer(1));
  info->maxClassLength = static_cast<DWORD>(subKeys.Integer(2));
  Statement values(*this, "SELECT count(*), ifnull(max(length(CAST(name AS BLOB))), 0), ifnull(max(length(data)), 0) FROM keyvalues WHERE key = ?");
  // An aggregate query yields a row even when no value matches, so anything but SQLITE_ROW is an
  // error.
  if ((status = values.Bind(key).Step()) != SQLITE_ROW) return ErrorOf(status, false);
  info->values = static_cast<DWORD>(values.Integer(0));
  info->maxValueNameLength = static_cast<DWORD>(values.Integer(1));
  info->maxValueLength = static_cast<DWORD>(values.Integer(2));
  return ERROR_SUCCESS;
}

LONG Hive::Flush() {
  std::lock_guard<std::mutex> guard(lock_);
  if (LONG error = OpenLocked()) return error;
  // A passive checkpoint copies what it can from the write-ahead log to the database file without
  // waiting for readers or writers; the rest stays in the log for a later one.
  int status = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return ErrorOf(status, true);
}

namespace {

// The map is filled in the constructor and only read afterwards, so lookups need no lock. At this
// level the roots are separate files, and a key written under one does not appear under another.
struct HiveTable {
  std::map<HKEY, Hive*> hives;
  HiveTable() {
    hives[HKEY_CLASSES_ROOT] = new Hive("classes.db");
    hives[HKEY_CURRENT_USER] = new Hive("user.db");
    hives[HKEY_LOCAL_MACHINE] = new Hive("machine.db");
    hives[HKEY_USERS] = new Hive("users.db");
    hives[HKEY_CURRENT_CONFIG] = new Hive("config.db");
  }
};

HiveTable& Hives() {
  static HiveTable* table = new HiveTable;  // outlives static destructors
  return *table;
}

}  // namespace

// Returns null for any handle that is not one of the five roots, including an opened key. The hive
// remains owned by the table.
Hive* HiveFor(HKEY predefined) {
  auto& hives = Hives().hives;
  auto it = hives.find(predefined);
  return it == hives.end() ? nullptr : it->second;
}

// The hives stay in the table, and a later call on one opens its file again.
void CloseAllHives() {
  for (auto& [root, hive] : Hives().hives) hive->Close();
}

}  // namespace yrel::platform
