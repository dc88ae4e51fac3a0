/*
 * Counts itself on the backing file for as long as it lives and closes its descriptor at the end.
 */
#include "platform/base/MappingObject.h"

#include <unistd.h>

namespace yrel::platform {

MappingObject::MappingObject(int fd, ULONGLONG size, DWORD protect, std::shared_ptr<FileObject> file,
                             std::unique_ptr<SharedMappingRecord> record)
    : fd_(fd), size_(size), protect_(protect), file_(std::move(file)), record_(std::move(record)) {
  if (file_) file_->AddMapping();
}

MappingObject::~MappingObject() {
  if (file_) {
    file_->RemoveMapping();
    // A descriptor that belongs to the file is left open for it.
    if (fd_ != file_->Fd()) close(fd_);
  } else {
    close(fd_);
  }
}

}  // namespace yrel::platform
