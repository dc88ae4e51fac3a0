#pragma once
// One hive: the keys and values under one predefined root, kept in one SQLite
// database file that every process of the user opens (WAL journal, busy
// time-out), so readers and writers of several processes work at once and
// each call is one transaction.
//
// Owned by the process-wide table of HiveFor; it lives until the process ends.
// Any thread may call it; calls are serialised by the hive's own lock. The
// file is opened at first use and closed by Close (the next call reopens it).
//
// Keys are rows with an id that is never reused, so the id an open handle
// keeps can never reach a key created after its own was deleted.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/WinTypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace yrel::platform {

typedef int64_t KeyId;

struct KeyInfo {
  std::string keyClass;
  DWORD subKeys = 0;
  DWORD maxSubKeyLength = 0;  // bytes of the longest subkey name
  DWORD maxClassLength = 0;   // bytes of the longest subkey class
  DWORD values = 0;
  DWORD maxValueNameLength = 0;  // bytes
  DWORD maxValueLength = 0;      // bytes of the largest value's data
  FILETIME lastWriteTime{};
};

class Hive {
 public:
  static constexpr KeyId kRoot = 1;

  // fileName: the database's name inside the registry folder.
  explicit Hive(std::string fileName);
  ~Hive();
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  // Each returns ERROR_SUCCESS or the Win32 code of what went wrong;
  // ERROR_KEY_DELETED when the starting key no longer exists.
  LONG OpenKey(KeyId from, const std::vector<std::string>& path, KeyId* result);
  LONG CreateKey(KeyId from, const std::vector<std::string>& path, const std::string& keyClass,
                 KeyId* result, bool* created);
  // Deletes the key (not the root); refuses one with subkeys unless recursive.
  LONG DeleteKey(KeyId key, bool recursive);
  // Deletes every subkey and value of the key, keeping the key.
  LONG DeleteContents(KeyId key);
  // Gives the key a new name among its siblings, in one transaction. A
  // sibling of that name is refused (ERROR_ALREADY_EXISTS), or, with
  // replace, deleted with everything below it first.
  LONG RenameKey(KeyId key, const std::string& newName, bool replace);

  LONG SetValue(KeyId key, const std::string& name, DWORD type, const std::string& data);
  LONG QueryValue(KeyId key, const std::string& name, DWORD* type, std::string* data);
  LONG DeleteValue(KeyId key, const std::string& name);

  LONG EnumKey(KeyId key, DWORD index, std::string* name, std::string* keyClass,
               FILETIME* lastWriteTime);
  LONG EnumValue(KeyId key, DWORD index, std::string* name, DWORD* type, std::string* data);
  LONG QueryInfo(KeyId key, KeyInfo* info);

  LONG Flush();
  // Closes the database file (ending a batch); the next call opens it again.
  void Close();
  // Between the two every call of any thread joins one transaction, which
  // the last EndBatch commits: many writes, one commit. Batches nest.
  LONG BeginBatch();
  LONG EndBatch();

 private:
  class Statement;
  class Transaction;

  LONG OpenLocked();
  // A prepared statement of the cache (kept until Close), and one run to its end.
  int PrepareLocked(const char* sql, sqlite3_stmt** statement, bool* owned);
  int ExecLocked(const char* sql);
  LONG CheckKeyLocked(KeyId key);
  LONG FindChildLocked(KeyId parent, const std::string& name, KeyId* child);
  LONG TouchLocked(KeyId key);

  std::string fileName_;
  std::mutex lock_;
  sqlite3* db_ = nullptr;
  int batchDepth_ = 0;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// The hive of a predefined root key, or null when key is not one.
Hive* HiveFor(HKEY predefined);

// Closes the files of every hive.
void CloseAllHives();

// Writes to a predefined root's hive for the life of the object go out in
// one commit (nothing happens for a key that is no predefined root).
class HiveBatch {
 public:
  explicit HiveBatch(HKEY predefined);
  ~HiveBatch();
  HiveBatch(const HiveBatch&) = delete;
  HiveBatch& operator=(const HiveBatch&) = delete;

 private:
  Hive* hive_;
};

}  // namespace yrel::platform
