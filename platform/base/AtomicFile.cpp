#include "platform/base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace yrel::platform {
namespace {

// The process's file-mode creation mask, read without changing it (setting
// it to read it back would race other threads creating files).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "Umask:") == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 022;
}

}  // namespace

bool CommitReplacement(const std::string& temporary, const std::string& posixPath) {
  struct stat old {};
  const mode_t mode = stat(posixPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  chmod(temporary.c_str(), mode);
  return std::rename(temporary.c_str(), posixPath.c_str()) == 0;
}

bool CanOpenForReplacement(const std::string& posixPath) {
  struct stat old {};
  const bool existed = stat(posixPath.c_str(), &old) == 0;
  const int fd = open(posixPath.c_str(), O_RDWR | O_CREAT, 0666);
  if (fd < 0) return false;
  close(fd);
  if (!existed) unlink(posixPath.c_str());
  return true;
}

bool WriteFileAtomically(const std::string& posixPath, const void* data, size_t size) {
  const std::string temporary = posixPath + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written || !CommitReplacement(temporary, posixPath)) {
    const int error = errno ? errno : EIO;  // the caller reports the write's error, not the clean-up's
    std::remove(temporary.c_str());
    errno = error;
    return false;
  }
  return true;
}

}  // namespace yrel::platform
