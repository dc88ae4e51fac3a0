#include "platform/base/FileObject.h"

#include <sys/stat.h>
#include <unistd.h>

namespace yrel::platform {

FileObject::FileObject(int fd, std::string posixPath, DWORD access, bool deleteOnClose,
                       std::unique_ptr<ShareModeLock> shareLock)
    : fd_(fd),
      posixPath_(std::move(posixPath)),
      access_(access),
      deleteOnClose_(deleteOnClose),
      shareLock_(std::move(shareLock)) {}

FileObject::~FileObject() {
  if (deleteOnClose_) unlink(posixPath_.c_str());
  close(fd_);
}

bool IsReadOnlyMode(unsigned mode) { return S_ISREG(mode) && !(mode & S_IWUSR); }

}  // namespace yrel::platform
