/*
 * Keeps one table entry and one flock() descriptor for each database file open in this process.
 * The first opener takes the system lock; later shared openers just raise a count, and the last
 * release closes the descriptor. Both calls hold one mutex from start to end, so table and locks
 * change together.
 */
#include "platform/dao/FileLockTable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>

namespace yrel::dao {

namespace {

// A stored entry is either exclusive with shared at 0, or not exclusive with shared at least 1. It
// owns fd.
struct Entry {
  int fd = -1;
  int shared = 0;
  bool exclusive = false;
};

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::pair<dev_t, ino_t>, Entry>& Table() {
  static std::map<std::pair<dev_t, ino_t>, Entry> table;
  return table;
}

// Device and inode identify the file itself, so a symbolic or hard link to it leads to the same
// entry.
bool FileKey(const std::string& path, std::pair<dev_t, ino_t>& key) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  key = {st.st_dev, st.st_ino};
  return true;
}

}  // namespace

FileLockResult AcquireFileLock(const std::string& posixPath, bool exclusive, FileLockKey& lockKey) {
  std::lock_guard<std::mutex> guard(TableMutex());
  std::pair<dev_t, ino_t> key;
  if (!FileKey(posixPath, key)) return FileLockResult::kFailed;
  lockKey.device = key.first;
  lockKey.inode = key.second;
  auto& table = Table();
  auto it = table.find(key);
  if (it != table.end()) {
    if (it->second.exclusive) return FileLockResult::kHeldExclusively;
    if (exclusive) return FileLockResult::kInUse;
    ++it->second.shared;
    return FileLockResult::kGranted;
  }
  // O_CLOEXEC matters for the lock: a program started from this process would otherwise inherit
  // the descriptor and keep the flock alive after it is closed here.
  int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileLockResult::kFailed;
  // A shared lock first tells "held exclusively" from "in use by others".
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
    close(fd);
    return FileLockResult::kHeldExclusively;
  }
  if (exclusive && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return FileLockResult::kInUse;
  }
  Entry entry;
  entry.fd = fd;
  entry.exclusive = exclusive;
  entry.shared = exclusive ? 0 : 1;
  table.emplace(key, entry);
  return FileLockResult::kGranted;
}

// exclusive must be the value the lock was acquired with. The stored key is used, not the path, so
// release still works after the file was renamed or deleted.
void ReleaseFileLock(const FileLockKey& lockKey, bool exclusive) {
  std::lock_guard<std::mutex> guard(TableMutex());
  auto& table = Table();
  auto it = table.find({static_cast<dev_t>(lockKey.device), static_cast<ino_t>(lockKey.inode)});
  if (it == table.end()) return;
  if (exclusive)
    it->second.exclusive = false;
  else if (it->second.shared > 0)
    --it->second.shared;
  if (!it->second.exclusive && it->second.shared == 0) {
    close(it->second.fd);
    table.erase(it);
  }
}

}  // namespace yrel::dao
