/*
 * Ends the life of an opened file and reads or changes its Windows-style attributes. Read-only
 * comes from the mode bits, hidden from a one-byte extended attribute that both SetHiddenFile
 * forms write and IsHiddenFile reads.
 */
#include "platform/base/FileObject.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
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
  // This body runs before the members are destroyed, so shareLock_ goes after the descriptor has
  // closed.
  if (deleteOnClose_) unlink(posixPath_.c_str());
  close(fd_);
}

bool IsReadOnlyMode(unsigned mode) { return S_ISREG(mode) && !(mode & S_IWUSR); }

namespace {
constexpr const char* kHiddenAttribute = "user.hidden";
}  // namespace

bool IsHiddenFile(const std::string& posixPath) {
  char value = 0;
  // With a one-byte buffer a longer value fails with ERANGE, so it reads as not hidden.
  return getxattr(posixPath.c_str(), kHiddenAttribute, &value, 1) == 1 && value == '1';
}

bool SetHiddenFile(const std::string& posixPath, bool hidden) {
  if (hidden) return setxattr(posixPath.c_str(), kHiddenAttribute, "1", 1, 0) == 0 || errno == ENOTSUP;
  // ENODATA means there was nothing to remove, so unhiding a visible file succeeds.
  return removexattr(posixPath.c_str(), kHiddenAttribute) == 0 || errno == ENODATA || errno == ENOTSUP;
}

bool SetHiddenFile(int fd, bool hidden) {
  if (hidden) return fsetxattr(fd, kHiddenAttribute, "1", 1, 0) == 0 || errno == ENOTSUP;
  return fremovexattr(fd, kHiddenAttribute) == 0 || errno == ENODATA || errno == ENOTSUP;
}

}  // namespace yrel::platform
