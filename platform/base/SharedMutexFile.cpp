/*
 * Keeps a mutex shared between processes as locks and one state byte in a file. Open registers
 * this process as a user of the name and resets the state when it is the first. TryLock then
 * reserves ownership, MarkOwned records it in the state byte, and Unlock gives it back. The file
 * stays in the folder after the last close, so existence is judged by the lock and not by the
 * file.
 */
#include "platform/base/SharedMutexFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/ByteLock.h"
#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"

namespace yrel::platform {
namespace {

constexpr off_t kMutexExistenceByte = 0;
constexpr off_t kOwnerByte = 1;
constexpr off_t kStateByte = 2;
constexpr off_t kOpenGuardByte = 3;
constexpr off_t kFileSize = 8;

void WriteState(int fd, char state) {
  while (pwrite(fd, &state, 1, kStateByte) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::unique_ptr<SharedMutexFile> SharedMutexFile::Open(const std::string& key, bool create, bool* existedElsewhere,
                                                       DWORD* error) {
  std::string path = SharedObjectPath(key, ".mutex", error);
  if (path.empty()) return nullptr;
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  int fd = open(path.c_str(), flags, 0600);
  if (fd < 0) {
    *error = (errno == ENOENT) ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
    return nullptr;
  }
  // From here the object owns the descriptor, so each early return closes it and drops the locks
  // taken so far.
  std::unique_ptr<SharedMutexFile> file(new SharedMutexFile(fd));
  if (!LockByte(fd, kOpenGuardByte, F_WRLCK, true)) {
    *error = ErrorFromErrno(errno);
    return nullptr;
  }
  bool elsewhere = OtherHolds(fd, kMutexExistenceByte);
  if (!elsewhere && !create) {
    LockByte(fd, kOpenGuardByte, F_UNLCK, false);
    *error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  if (!elsewhere) {
    // A fresh mutex: forget what a process that had the name before left behind.
    if (ftruncate(fd, kFileSize) != 0) {
      *error = ErrorFromErrno(errno);
      return nullptr;
    }
    // Needed besides the truncation, which leaves the bytes of a file that already has 8.
    WriteState(fd, 0);
  }
  bool held = LockByte(fd, kMutexExistenceByte, F_RDLCK, true);
  LockByte(fd, kOpenGuardByte, F_UNLCK, false);
  if (!held) {
    *error = ErrorFromErrno(errno);
    return nullptr;
  }
  if (existedElsewhere) *existedElsewhere = elsewhere;
  return file;
}

SharedMutexFile::~SharedMutexFile() { close(fd_); }  // drops every lock of this description

// State 1 read under a newly won owner lock means that the previous owner's lock went without a
// proper release. On false, *abandoned is left untouched.
bool SharedMutexFile::TryLock(bool* abandoned) {
  if (!LockByte(fd_, kOwnerByte, F_WRLCK, false)) return false;
  char state = 0;
  *abandoned = pread(fd_, &state, 1, kStateByte) == 1 && state == 1;
  return true;
}

void SharedMutexFile::MarkOwned() { WriteState(fd_, 1); }

void SharedMutexFile::Unlock(bool released) {
  // The state is cleared before the lock goes; afterwards the next owner could read a stale 1, or
  // have its own 1 overwritten.
  if (released) WriteState(fd_, 0);
  LockByte(fd_, kOwnerByte, F_UNLCK, false);
}

}  // namespace yrel::platform
