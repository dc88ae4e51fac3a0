#pragma once
// A file mapping behind a HANDLE: the descriptor views are mapped from, its
// size and protection, the file it keeps open (when file-backed) and, when
// named, the record that shares it with other processes. Held by the handle
// table and by every view; it ends with the last of them.
#include <memory>

#include "platform/base/FileObject.h"
#include "platform/base/FileMapping.h"
#include "platform/base/SharedMappingRecord.h"

namespace yrel::platform {

class MappingObject : public KernelObject {
 public:
  // Takes fd over (closing it at the end) unless it belongs to file.
  MappingObject(int fd, ULONGLONG size, DWORD protect, std::shared_ptr<FileObject> file,
                std::unique_ptr<SharedMappingRecord> record);
  ~MappingObject() override;

  int Fd() const { return fd_; }
  ULONGLONG Size() const { return size_; }
  bool Writable() const { return protect_ == PAGE_READWRITE; }

 private:
  int fd_;
  ULONGLONG size_;  // bytes
  DWORD protect_;
  std::shared_ptr<FileObject> file_;
  std::unique_ptr<SharedMappingRecord> record_;
};

}  // namespace yrel::platform
