#include "platform/base/Directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"

using namespace yrel::platform;

namespace {

DWORD CopyOut(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  if (!buffer || bufferLength < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

DWORD DirectoryError(int error) {
  switch (error) {
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOENT: return ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_DIRECTORY;
    default: return ErrorFromErrno(error);
  }
}

}  // namespace

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  std::string posix;
  if (!ToPosixPath(pathName, posix)) return FALSE;
  if (mkdir(posix.c_str(), 0777) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : DirectoryError(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  std::string posix;
  if (!ToPosixPath(pathName, posix)) return FALSE;
  if (rmdir(posix.c_str()) != 0) {
    SetLastError(errno == ENOENT ? NotFoundError(posix) : DirectoryError(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  std::string current(4096, '\0');
  while (!getcwd(current.data(), current.size())) {
    if (errno != ERANGE) {
      SetLastErrorFromErrno();
      return 0;
    }
    current.resize(current.size() * 2);
  }
  return CopyOut(current.c_str(), bufferLength, buffer);
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  std::string full;
  if (!TranslatePath(fileName, full)) return 0;
  size_t length = strlen(fileName);
  bool trailing = length > 0 && (fileName[length - 1] == '\\' || fileName[length - 1] == '/');
  if (trailing && full != "/") full += '/';
  DWORD result = CopyOut(full, bufferLength, buffer);
  if (filePart && result == full.size()) {
    size_t slash = full.find_last_of('/');
    *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
  }
  return result;
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength) {
  std::string posix;
  struct stat info {};
  if (!longPath || !ToPosixPath(longPath, posix)) {
    if (!longPath) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (stat(posix.c_str(), &info) != 0) {
    SetLastError(NotFoundError(posix));
    return 0;
  }
  return CopyOut(longPath, bufferLength, shortPath);
}

DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength) {
  return GetShortPathNameA(shortPath, longPath, bufferLength);
}
