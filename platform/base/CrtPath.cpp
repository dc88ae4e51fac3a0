#include "platform/base/CrtPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/Directory.h"
#include "platform/base/FileObject.h"
#include "platform/base/PathLayer.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void CopyCut(char* out, const char* from, size_t length, size_t size) {
  if (!out) return;
  if (length > size - 1) length = size - 1;
  memcpy(out, from, length);
  out[length] = 0;
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (!path) path = "";
  const char* p = path;
  if (p[0] && p[1] == ':') {
    CopyCut(drive, p, 2, _MAX_DRIVE);
    p += 2;
  } else {
    CopyCut(drive, p, 0, _MAX_DRIVE);
  }
  const char* lastSeparator = nullptr;
  const char* lastDot = nullptr;
  for (const char* q = p; *q; ++q) {
    if (IsSeparator(*q)) {
      lastSeparator = q;
      lastDot = nullptr;
    } else if (*q == '.') {
      lastDot = q;
    }
  }
  const char* name = lastSeparator ? lastSeparator + 1 : p;
  CopyCut(dir, p, static_cast<size_t>(name - p), _MAX_DIR);
  const char* end = name + strlen(name);
  const char* dot = lastDot ? lastDot : end;
  CopyCut(fname, name, static_cast<size_t>(dot - name), _MAX_FNAME);
  CopyCut(ext, dot, static_cast<size_t>(end - dot), _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  char* p = path;
  if (drive && *drive) {
    *p++ = *drive;
    *p++ = ':';
  }
  if (dir && *dir) {
    size_t n = strlen(dir);
    memcpy(p, dir, n);
    p += n;
    if (!IsSeparator(dir[n - 1])) *p++ = '\\';
  }
  if (fname) {
    size_t n = strlen(fname);
    memcpy(p, fname, n);
    p += n;
  }
  if (ext && *ext) {
    if (*ext != '.') *p++ = '.';
    size_t n = strlen(ext);
    memcpy(p, ext, n);
    p += n;
  }
  *p = 0;
}

char* _fullpath(char* absPath, const char* relPath, size_t maxLength) {
  std::string full;
  if (!relPath || !*relPath) {
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    full.resize(needed);
    if (needed == 0 || GetCurrentDirectoryA(needed, full.data()) != needed - 1) return nullptr;
    full.resize(needed - 1);
  } else {
    DWORD needed = GetFullPathNameA(relPath, 0, nullptr, nullptr);
    if (needed == 0) return nullptr;
    full.resize(needed);
    if (GetFullPathNameA(relPath, needed, full.data(), nullptr) != needed - 1) return nullptr;
    full.resize(needed - 1);
  }
  if (!absPath) {
    size_t size = full.size() + 1 > _MAX_PATH ? full.size() + 1 : _MAX_PATH;
    absPath = static_cast<char*>(malloc(size));
    if (!absPath) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (full.size() + 1 > maxLength) {
    errno = ERANGE;
    return nullptr;
  }
  memcpy(absPath, full.c_str(), full.size() + 1);
  return absPath;
}

int _access(const char* path, int mode) {
  if (mode != 0 && mode != 2 && mode != 4 && mode != 6) {
    errno = EINVAL;
    return -1;
  }
  const int saved = errno;  // success leaves errno alone
  std::string posix;
  struct stat info {};
  if (!path || !yrel::platform::ToPosixPath(path, posix) || stat(posix.c_str(), &info) != 0) {
    errno = ENOENT;
    return -1;
  }
  if ((mode & 2) && yrel::platform::IsReadOnlyMode(info.st_mode)) {
    errno = EACCES;
    return -1;
  }
  if ((mode & 4) && !S_ISDIR(info.st_mode) && access(posix.c_str(), R_OK) != 0) {
    errno = EACCES;
    return -1;
  }
  errno = saved;
  return 0;
}
