#pragma once
// Shared and exclusive opening of database files, between the connections
// of this process and between processes. Each file has one descriptor per
// process carrying a flock() lock; it is closed only when the last
// connection of the process has let go of the file, because closing any
// descriptor of a file drops the engine's own record locks on it.
// Process-wide; any thread.
#include <cstdint>
#include <string>

namespace yrel::dao {

enum class FileLockResult { kGranted, kHeldExclusively, kInUse, kFailed };

// Takes the file shared or exclusive; kHeldExclusively when another opener
// has it exclusively, kInUse when exclusive was asked and others have it.
struct FileLockKey {
  uint64_t device = 0;
  uint64_t inode = 0;
};

FileLockResult AcquireFileLock(const std::string& posixPath, bool exclusive, FileLockKey& key);
void ReleaseFileLock(const FileLockKey& key, bool exclusive);

}  // namespace yrel::dao
