/*
 * Keeps a shared list of files as text lines made of a boot id, a tab and a path. Adding appends
 * one line; a run reads the whole list, unlinks what an earlier boot left behind and writes back
 * the lines it keeps. Both work through ListFile, whose exclusive lock spans a run's read and
 * rewrite, so a line another process wants to add in between waits instead of being overwritten.
 */
#include "platform/base/PendingDeletions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"
#include "platform/base/ShareModeLock.h"

namespace yrel::platform {
namespace {

// Holds the list file locked for the life of the object.
class ListFile {
 public:
  // When the folder or the file cannot be had, fd_ stays -1, so callers test IsOpen before they
  // read or write.
  explicit ListFile(DWORD* error) {
    std::string folder = SharedObjectFolder(error);
    if (folder.empty()) return;
    path_ = folder + "/pending-deletions";
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      *error = ErrorFromErrno(errno);
      return;
    }
    // A signal can interrupt the wait for the lock; it is then taken up again. Each object opens
    // the file anew, so the lock also keeps two threads of one process apart.
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~ListFile() {
    if (fd_ >= 0) close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }

  std::string Read() const {
    std::string text;
    char chunk[4096];
    off_t at = 0;
    for (ssize_t got; (got = pread(fd_, chunk, sizeof chunk, at)) > 0; at += got) text.append(chunk, got);
    return text;
  }
  bool Replace(const std::string& text) const {
    // Truncating first matters when the new text is shorter: the end of the old list would
    // otherwise remain after it.
    return ftruncate(fd_, 0) == 0 && pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
  }
  bool Append(const std::string& line) const {
    off_t end = lseek(fd_, 0, SEEK_END);
    return end >= 0 && pwrite(fd_, line.data(), line.size(), end) == static_cast<ssize_t>(line.size());
  }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

std::string CurrentBootId() {
  std::ifstream source("/proc/sys/kernel/random/boot_id");
  std::string id;
  source >> id;
  return id.empty() ? "unknown" : id;
}

bool AddPendingDeletion(const std::string& posix) {
  // The list has one entry per line, so a newline inside a path would be read back as two entries;
  // the tab is the field separator.
  if (posix.find('\n') != std::string::npos || posix.find('\t') != std::string::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  DWORD error = ERROR_SUCCESS;
  ListFile list(&error);
  if (!list.IsOpen()) {
    SetLastError(error);
    return false;
  }
  static const std::string boot = CurrentBootId();  // fixed for the life of a process
  if (!list.Append(boot + "\t" + posix + "\n")) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

void RunPendingDeletions(const std::string& currentBoot) {
  DWORD error = ERROR_SUCCESS;
  ListFile list(&error);
  if (!list.IsOpen()) return;
  std::istringstream lines(list.Read());
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string path = line.substr(tab + 1);
    // A file already gone leaves nothing to delete: without this the list
    // grows with every temporary file of the boot, and each process reads it.
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 && errno == ENOENT) continue;
    // For "abc\t/tmp/x" the tab is at 3, so the first three characters are compared with
    // currentBoot. Entries of the running boot stay without a look at their locks; older ones stay
    // while a handle is open and are tried again by a later run.
    if (line.compare(0, tab, currentBoot) == 0 || ShareModeLock::OpenAnywhere(path)) {
      kept += line + "\n";
      continue;
    }
    unlink(path.c_str());
  }
  list.Replace(kept);
}

void RunPendingDeletionsOnce() {
  static std::once_flag once;
  std::call_once(once, [] { RunPendingDeletions(CurrentBootId()); });
}

}  // namespace yrel::platform
