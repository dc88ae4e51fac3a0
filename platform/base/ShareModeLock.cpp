#include "platform/base/ShareModeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/ByteLock.h"
#include "platform/base/FileApi.h"
#include "platform/base/WinError.h"

namespace yrel::platform {
namespace {

// The lock bytes sit at the top of the offset range, where no file has data.
constexpr off_t kBase = 0x7FFFFFFFFFFFF000;
constexpr off_t kHasRead = kBase + 0;
constexpr off_t kHasWrite = kBase + 1;
constexpr off_t kHasDelete = kBase + 2;
constexpr off_t kDeniesRead = kBase + 3;
constexpr off_t kDeniesWrite = kBase + 4;
constexpr off_t kDeniesDelete = kBase + 5;
// Held while one opener checks and places its bytes: a byte of its own, so
// that whole-file locks others keep on the file (a database's) never stop it.
constexpr off_t kChecking = kBase + 6;

// A description of its own for the lock bytes; writable when the file
// lets us, for the checking lock.
int ReopenForLocks(int fd, bool* writable) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int rw = open(self.c_str(), O_RDWR | O_CLOEXEC);
  *writable = rw >= 0;
  return rw >= 0 ? rw : open(self.c_str(), O_RDONLY | O_CLOEXEC);
}

// Whole-file locks are the fallback for files we may only read.
void Checking(int fd, bool writable, bool on) {
  if (writable) {
    LockByte(fd, kChecking, on ? F_WRLCK : F_UNLCK, on);
    return;
  }
  while (flock(fd, on ? LOCK_EX : LOCK_UN) != 0 && errno == EINTR) {
  }
}

}  // namespace

bool AsksRead(DWORD access) { return access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA); }
bool AsksWrite(DWORD access) {
  return access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
}
bool AsksDelete(DWORD access) { return access & (DELETE | GENERIC_ALL); }

std::unique_ptr<ShareModeLock> ShareModeLock::Acquire(int fd, DWORD access, DWORD share, DWORD* error) {
  *error = ERROR_SUCCESS;
  struct Bit {
    bool has;
    off_t hasByte;
    bool denies;
    off_t deniesByte;
  };
  const Bit bits[] = {
      {AsksRead(access), kHasRead, !(share & FILE_SHARE_READ), kDeniesRead},
      {AsksWrite(access), kHasWrite, !(share & FILE_SHARE_WRITE), kDeniesWrite},
      {AsksDelete(access), kHasDelete, !(share & FILE_SHARE_DELETE), kDeniesDelete},
  };
  if (!bits[0].has && !bits[1].has && !bits[2].has) return nullptr;
  bool writable = false;
  int lockFd = ReopenForLocks(fd, &writable);
  if (lockFd < 0) return nullptr;  // unreadable: nothing to hold the locks with
  std::unique_ptr<ShareModeLock> lock(new ShareModeLock(lockFd));
  Checking(lockFd, writable, true);
  for (const Bit& bit : bits) {
    if ((bit.has && OtherHolds(lockFd, bit.deniesByte)) || (bit.denies && OtherHolds(lockFd, bit.hasByte))) {
      Checking(lockFd, writable, false);
      *error = ERROR_SHARING_VIOLATION;
      return nullptr;
    }
  }
  for (const Bit& bit : bits) {
    if (bit.has) LockByte(lockFd, bit.hasByte, F_RDLCK, false);
    if (bit.denies) LockByte(lockFd, bit.deniesByte, F_RDLCK, false);
  }
  Checking(lockFd, writable, false);
  return lock;
}

ShareModeLock::~ShareModeLock() { close(fd_); }

bool ShareModeLock::DeleteDenied(const std::string& posix) {
  int fd = open(posix.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool denied = OtherHolds(fd, kDeniesDelete);
  close(fd);
  return denied;
}

bool ShareModeLock::OpenAnywhere(const std::string& posix) {
  int fd = open(posix.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool open = OtherHolds(fd, kHasRead) || OtherHolds(fd, kHasWrite) || OtherHolds(fd, kHasDelete);
  close(fd);
  return open;
}

}  // namespace yrel::platform
