#pragma once
// The part of a named mutex that lives outside the process: a file in the
// shared-object folder with three locked bytes, so that every process that
// uses the name sees one mutex and a process that dies lets go of it.
//   byte 0: read-locked by every process that has the name open (existence);
//   byte 1: write-locked by the process whose thread owns the mutex;
//   byte 2: 1 while owned, 0 after a proper release; the next owner that finds
//           1 knows the previous owner ended without releasing (abandoned);
//   byte 3: write-locked while a process opens or creates the name.
// The locks are open-file-description locks, which the kernel drops when the
// process ends, however it ends.
//
// Ownership: one per named MutexObject, used under the wait lock.
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

class SharedMutexFile {
 public:
  // Opens the file of a key. With create, makes it when missing and tells in
  // existedElsewhere whether another process has the name open; without
  // create, returns null unless another process has it open. Null with *error
  // set on failure.
  static std::unique_ptr<SharedMutexFile> Open(const std::string& key, bool create, bool* existedElsewhere,
                                               DWORD* error);
  ~SharedMutexFile();
  SharedMutexFile(const SharedMutexFile&) = delete;
  SharedMutexFile& operator=(const SharedMutexFile&) = delete;

  // Takes the process-wide ownership without blocking; tells whether the
  // previous owner left it abandoned.
  bool TryLock(bool* abandoned);
  // Records that a thread of this process owns it now.
  void MarkOwned();
  // Lets go; released = a proper release (else it stays marked abandoned, or
  // unchanged when it was only reserved).
  void Unlock(bool released);

 private:
  explicit SharedMutexFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace yrel::platform
