#pragma once
// An open file behind a HANDLE from CreateFile. The handle table and every
// file mapping made over it hold references; the descriptor closes (and a
// delete-on-close file goes) when the last of them lets go. Calls on one
// handle from several threads share the one file pointer, as on Windows.
#include <atomic>
#include <memory>
#include <string>

#include "platform/base/KernelObject.h"
#include "platform/base/ShareModeLock.h"

namespace yrel::platform {

class FileObject : public KernelObject {
 public:
  FileObject(int fd, std::string posixPath, DWORD access, bool deleteOnClose,
             std::unique_ptr<ShareModeLock> shareLock);
  ~FileObject() override;

  int Fd() const { return fd_; }
  const std::string& PosixPath() const { return posixPath_; }
  bool CanRead() const { return AsksRead(access_); }
  bool CanWrite() const { return AsksWrite(access_); }

  // Mappings over the file: while any lives the file may not be cut shorter
  // (its views would lose their pages).
  void AddMapping() { ++mappings_; }
  void RemoveMapping() { --mappings_; }
  bool IsMapped() const { return mappings_ > 0; }

 private:
  int fd_;
  std::string posixPath_;
  DWORD access_;
  bool deleteOnClose_;
  std::unique_ptr<ShareModeLock> shareLock_;
  std::atomic<int> mappings_{0};
};

// Whether a file mode is read-only in the Windows sense: its owner may not write.
bool IsReadOnlyMode(unsigned mode);
// The hidden attribute, an extended attribute of the file: where the file
// system keeps none, a file is never hidden and hiding it is dropped. Setting
// it needs write access to the file; false with errno on failure.
bool IsHiddenFile(const std::string& posixPath);
bool SetHiddenFile(const std::string& posixPath, bool hidden);
bool SetHiddenFile(int fd, bool hidden);

}  // namespace yrel::platform
