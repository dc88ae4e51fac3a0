/*
 * Holds a separate error code for each thread and translates errno values into Win32 codes for it.
 * After a failed POSIX call, SetLastErrorFromErrno reads errno, stores the translation and returns
 * it.
 */
#include "platform/base/LastError.h"

#include <cerrno>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

namespace yrel::platform {

// Several errno values share a code, so the result cannot be turned back: ENOSPC and EFBIG both
// give ERROR_DISK_FULL. A value not listed gives ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY: return ERROR_BUSY;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EIO: return ERROR_GEN_FAILURE;
    case ENOSYS:
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EOVERFLOW: return ERROR_ARITHMETIC_OVERFLOW;
    default: return ERROR_GEN_FAILURE;
  }
}

// Must follow the failed call directly, since a library call in between may overwrite errno.
DWORD SetLastErrorFromErrno() {
  DWORD error = ErrorFromErrno(errno);
  SetLastError(error);
  return error;
}

}  // namespace yrel::platform
