#pragma once
// Share modes of open files, seen by every process. Each open that asks for
// data access holds read locks (ByteLock.h) on bytes far beyond any real data
// of the file itself: one per access it has (read, write, delete) and one per
// access it denies to others (the share flags it left out). An open is
// allowed when nobody denies what it asks for and nobody has what it denies.
// Check and lock happen under flock on the same file, so two opens that race
// see each other. The locks go with the lock's descriptor, so a process that
// dies lets go of its share modes.
//
// Ownership: one per FileObject, which keeps it for the life of the open.
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

class ShareModeLock {
 public:
  // Takes the share-mode locks of an open of the file behind fd with the given
  // access (GENERIC_*, DELETE ...) and FILE_SHARE_* flags. Null with
  // *error = ERROR_SHARING_VIOLATION when another open conflicts; null with
  // ERROR_SUCCESS when the open needs no locks (no data access, or a file that
  // cannot be read to hold them).
  static std::unique_ptr<ShareModeLock> Acquire(int fd, DWORD access, DWORD share, DWORD* error);
  ~ShareModeLock();
  ShareModeLock(const ShareModeLock&) = delete;
  ShareModeLock& operator=(const ShareModeLock&) = delete;

  // Whether some open of the file at a POSIX path left out FILE_SHARE_DELETE,
  // so that it may not be deleted or renamed.
  static bool DeleteDenied(const std::string& posix);
  // Whether any handle of any process has the file open with data access.
  static bool OpenAnywhere(const std::string& posix);

 private:
  explicit ShareModeLock(int fd) : fd_(fd) {}
  int fd_;
};

// Whether a desired access asks for reading, writing or deleting.
bool AsksRead(DWORD access);
bool AsksWrite(DWORD access);
bool AsksDelete(DWORD access);

}  // namespace yrel::platform
