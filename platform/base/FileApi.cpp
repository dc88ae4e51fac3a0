#include "platform/base/FileApi.h"

#include "platform/base/Devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/FileObject.h"
#include "platform/base/FileTime.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"

using namespace yrel::platform;

namespace {

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

BOOL FailBool(DWORD error) {
  SetLastError(error);
  return FALSE;
}

LONGLONG OffsetOf(const OVERLAPPED* overlapped) {
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
}

// The new file pointer for a move, or -1 with the last error set.
LONGLONG MovePointer(const FileObject& file, LONGLONG distance, DWORD moveMethod) {
  LONGLONG base = 0;
  if (moveMethod == FILE_CURRENT) {
    base = lseek(file.Fd(), 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    struct stat info {};
    base = fstat(file.Fd(), &info) == 0 ? info.st_size : -1;
  } else if (moveMethod != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (base < 0) {
    SetLastErrorFromErrno();
    return -1;
  }
  if ((distance < 0 && base + distance < 0) || (distance > 0 && base > INT64_MAX - distance)) {
    SetLastError(distance < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
    return -1;
  }
  LONGLONG target = base + distance;
  if (lseek(file.Fd(), target, SEEK_SET) < 0) {
    SetLastErrorFromErrno();
    return -1;
  }
  return target;
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  if (!fileName || creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING)
    return Fail(ERROR_INVALID_PARAMETER);
  std::string device;
  if (DeviceNameOf(fileName, &device)) {
    if (creationDisposition != OPEN_EXISTING) return Fail(ERROR_FILE_NOT_FOUND);
    return OpenDevice(device.c_str(), desiredAccess, shareMode);
  }
  std::string posix;
  if (!ToPosixPath(fileName, posix)) return INVALID_HANDLE_VALUE;
  const bool deleteOnClose = flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
  const bool wantRead = AsksRead(desiredAccess);
  const bool wantWrite = AsksWrite(desiredAccess);
  const bool truncate = creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
  if (creationDisposition == TRUNCATE_EXISTING && !wantWrite) return Fail(ERROR_INVALID_PARAMETER);

  // Another process may create the file between the look and the open: then look again.
  struct stat info {};
  bool exists = false;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    exists = stat(posix.c_str(), &info) == 0;
    if (exists) {
      if (creationDisposition == CREATE_NEW) return Fail(ERROR_FILE_EXISTS);
      if (S_ISDIR(info.st_mode) && (!(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || wantWrite))
        return Fail(ERROR_ACCESS_DENIED);
      if (IsReadOnlyMode(info.st_mode) && (wantWrite || truncate || deleteOnClose)) return Fail(ERROR_ACCESS_DENIED);
    } else if (creationDisposition == OPEN_EXISTING || creationDisposition == TRUNCATE_EXISTING) {
      return Fail(NotFoundError(posix));
    }
    int flags = O_CLOEXEC | (wantRead && wantWrite ? O_RDWR : wantWrite ? O_WRONLY : O_RDONLY);
    if (!exists) flags |= O_CREAT | O_EXCL;
    if (exists && S_ISDIR(info.st_mode)) flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // A hidden file is marked before it becomes read-only: the mark needs write permission.
    const bool hidden = flagsAndAttributes & FILE_ATTRIBUTE_HIDDEN;
    const bool readOnly = flagsAndAttributes & FILE_ATTRIBUTE_READONLY;
    const mode_t mode = readOnly && !hidden ? 0444 : 0666;
    fd = open(posix.c_str(), flags, mode);
    if (fd >= 0) {
      if (!exists && hidden) {
        SetHiddenFile(fd, true);
        struct stat made {};
        if (readOnly && fstat(fd, &made) == 0) fchmod(fd, made.st_mode & 07555);
      }
      break;
    }
    if ((errno == EEXIST || errno == ENOENT) && attempt < 3) continue;
    if (errno == EEXIST) return Fail(ERROR_FILE_EXISTS);
    if (errno == ENOENT) return Fail(NotFoundError(posix));
    if (errno == EISDIR) return Fail(ERROR_ACCESS_DENIED);
    return Fail(ErrorFromErrno(errno));
  }
  DWORD shareError = ERROR_SUCCESS;
  auto shareLock =
      ShareModeLock::Acquire(fd, desiredAccess | (deleteOnClose ? DELETE : 0), shareMode, &shareError);
  if (shareError != ERROR_SUCCESS) {
    close(fd);
    return Fail(shareError);
  }
  if (exists && truncate && ftruncate(fd, 0) != 0) {
    DWORD error = ErrorFromErrno(errno);
    close(fd);
    return Fail(error);
  }
  HANDLE handle = InsertHandle(std::make_shared<FileObject>(fd, posix, desiredAccess, deleteOnClose, std::move(shareLock)));
  const bool reopened = exists && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  SetLastError(reopened ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  if (bytesRead) *bytesRead = 0;
  if (auto device = std::dynamic_pointer_cast<DeviceObject>(LookupHandle(handle))) {
    DWORD done = 0;
    const BOOL ok = device->Read(buffer, bytesToRead, &done);
    if (bytesRead) *bytesRead = done;
    return ok;
  }
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!file->CanRead()) return FailBool(ERROR_ACCESS_DENIED);
  if (!buffer && bytesToRead) return FailBool(ERROR_NOACCESS);
  const LONGLONG start = overlapped ? OffsetOf(overlapped) : -1;
  DWORD total = 0;
  while (total < bytesToRead) {
    char* at = static_cast<char*>(buffer) + total;
    ssize_t got = start >= 0 ? pread(file->Fd(), at, bytesToRead - total, start + total)
                             : read(file->Fd(), at, bytesToRead - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (bytesRead) *bytesRead = total;
      SetLastErrorFromErrno();
      return FALSE;
    }
    if (got == 0) break;
    total += static_cast<DWORD>(got);
  }
  if (start >= 0) lseek(file->Fd(), start + total, SEEK_SET);
  if (bytesRead) *bytesRead = total;
  if (overlapped) overlapped->InternalHigh = total;
  if (start >= 0 && total == 0 && bytesToRead > 0) return FailBool(ERROR_HANDLE_EOF);
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  if (auto device = std::dynamic_pointer_cast<DeviceObject>(LookupHandle(handle))) {
    DWORD done = 0;
    const BOOL ok = device->Write(buffer, bytesToWrite, &done);
    if (bytesWritten) *bytesWritten = done;
    return ok;
  }
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) return FailBool(ERROR_ACCESS_DENIED);
  if (!buffer && bytesToWrite) return FailBool(ERROR_NOACCESS);
  LONGLONG start = overlapped ? OffsetOf(overlapped) : -1;
  if (overlapped && overlapped->Offset == 0xFFFFFFFFu && overlapped->OffsetHigh == 0xFFFFFFFFu) {
    struct stat info {};  // the documented "write at the end" offset
    start = fstat(file->Fd(), &info) == 0 ? info.st_size : 0;
  }
  DWORD total = 0;
  while (total < bytesToWrite) {
    const char* at = static_cast<const char*>(buffer) + total;
    ssize_t put = start >= 0 ? pwrite(file->Fd(), at, bytesToWrite - total, start + total)
                             : write(file->Fd(), at, bytesToWrite - total);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (bytesWritten) *bytesWritten = total;
      SetLastError(put == 0 ? ERROR_DISK_FULL : ErrorFromErrno(errno));
      return FALSE;
    }
    total += static_cast<DWORD>(put);
  }
  if (start >= 0) lseek(file->Fd(), start + total, SEEK_SET);
  if (bytesWritten) *bytesWritten = total;
  if (overlapped) overlapped->InternalHigh = total;
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  LONGLONG move = distanceHigh ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                       static_cast<DWORD>(distance))
                               : distance;
  const LONGLONG previous = lseek(file->Fd(), 0, SEEK_CUR);
  LONGLONG target = MovePointer(*file, move, moveMethod);
  if (target < 0) return INVALID_SET_FILE_POINTER;
  if (!distanceHigh && target > 0xFFFFFFFFll) {
    lseek(file->Fd(), previous, SEEK_SET);
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(target >> 32);
  SetLastError(ERROR_SUCCESS);  // callers tell a real 0xFFFFFFFF position by this
  return static_cast<DWORD>(target);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  LONGLONG target = MovePointer(*file, distance.QuadPart, moveMethod);
  if (target < 0) return FALSE;
  if (newPosition) newPosition->QuadPart = target;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) return FailBool(ERROR_ACCESS_DENIED);
  off_t position = lseek(file->Fd(), 0, SEEK_CUR);
  struct stat info {};
  if (file->IsMapped() && fstat(file->Fd(), &info) == 0 && position < info.st_size)
    return FailBool(ERROR_USER_MAPPED_FILE);
  if (position < 0 || ftruncate(file->Fd(), position) != 0) return FailBool(ErrorFromErrno(errno));
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) return FailBool(ERROR_ACCESS_DENIED);
  if (fsync(file->Fd()) != 0) return FailBool(ErrorFromErrno(errno));
  return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  struct stat info {};
  if (fstat(file->Fd(), &info) != 0) return FailBool(ErrorFromErrno(errno));
  if (creation) *creation = FileTimeFromUnix(info.st_ctim);
  if (lastAccess) *lastAccess = FileTimeFromUnix(info.st_atim);
  if (lastWrite) *lastWrite = FileTimeFromUnix(info.st_mtim);
  return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME* /*creation*/, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) return FailBool(ERROR_ACCESS_DENIED);
  struct timespec times[2];
  times[0].tv_nsec = times[1].tv_nsec = UTIME_OMIT;
  if (lastAccess) times[0] = UnixFromFileTime(*lastAccess);
  if (lastWrite) times[1] = UnixFromFileTime(*lastWrite);
  if (futimens(file->Fd(), times) != 0) return FailBool(ErrorFromErrno(errno));
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER fileSize) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  if (!fileSize) return FailBool(ERROR_INVALID_PARAMETER);
  struct stat info {};
  if (fstat(file->Fd(), &info) != 0) return FailBool(ErrorFromErrno(errno));
  fileSize->QuadPart = info.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(size.QuadPart) >> 32);
  SetLastError(ERROR_SUCCESS);  // callers tell a real 0xFFFFFFFF low part by this
  return static_cast<DWORD>(size.QuadPart);
}

DWORD GetFileType(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) return FILE_TYPE_UNKNOWN;
  struct stat info {};
  if (fstat(file->Fd(), &info) != 0) return FILE_TYPE_UNKNOWN;
  SetLastError(ERROR_SUCCESS);
  return S_ISCHR(info.st_mode) ? FILE_TYPE_CHAR : FILE_TYPE_DISK;
}
