/*
 * Publishes a named mapping to other processes through a record file whose locks count the holders
 * and whose text describes the mapping. Open takes the guard byte, learns from the existence byte
 * whether another process holds the name, then either reads the description or writes a new one,
 * and leaves with its own existence lock set. The destructor takes the same guard, drops that lock
 * and removes the files if nobody else holds them. The descriptor must stay open for as long as
 * the object lives, since the locks hang on it.
 */
#include "platform/base/SharedMappingRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/ByteLock.h"
#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"

namespace yrel::platform {
namespace {

// Bytes 0 and 1 carry no data; only the locks on them matter.
constexpr off_t kExistenceByte = 0;
constexpr off_t kGuardByte = 1;
constexpr off_t kTextStart = 16;  // "<size> <protect> <anonymous 0/1>\n<backing path>"

// Compares device and inode, so it is false when the path is gone or now names a newer file than
// the one open here.
bool SameFile(int fd, const std::string& path) {
  struct stat open {}, named {};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// Parses the text form: for "65536 4 1\n/a/b" the header takes 10 characters, so used is 10 and
// the path is the rest. An empty file, a malformed header or an empty path gives false.
bool ReadDescription(int fd, MappingDescription& description, bool& anonymous) {
  char text[4200];
  ssize_t got = pread(fd, text, sizeof text - 1, kTextStart);
  if (got <= 0) return false;
  text[got] = 0;
  unsigned long long size = 0;
  unsigned protect = 0, anonymousFlag = 0;
  int used = 0;
  if (sscanf(text, "%llu %u %u\n%n", &size, &protect, &anonymousFlag, &used) != 3 || used <= 0) return false;
  description.size = size;
  description.protect = protect;
  description.backingPath = text + used;
  anonymous = anonymousFlag != 0;
  return !description.backingPath.empty();
}

bool WriteDescription(int fd, const MappingDescription& description, bool anonymous) {
  char head[64];
  snprintf(head, sizeof head, "%llu %u %u\n", static_cast<unsigned long long>(description.size),
           static_cast<unsigned>(description.protect), anonymous ? 1u : 0u);
  std::string text = std::string(head) + description.backingPath;
  // Cutting the file back to the text start first keeps the tail of a longer old description from
  // following a shorter new one.
  return ftruncate(fd, kTextStart) == 0 &&
         pwrite(fd, text.data(), text.size(), kTextStart) == static_cast<ssize_t>(text.size());
}

}  // namespace

std::unique_ptr<SharedMappingRecord> SharedMappingRecord::Open(const std::string& key, bool create,
                                                               MappingDescription* mine, MappingDescription* found,
                                                               bool* existedElsewhere, DWORD* error) {
  std::string path = SharedObjectPath(key, ".mapping", error);
  if (path.empty()) return nullptr;
  for (;;) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
      *error = errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
      return nullptr;
    }
    if (!LockByte(fd, kGuardByte, F_WRLCK, true)) {
      *error = ErrorFromErrno(errno);
      close(fd);
      return nullptr;
    }
    // The wait for the guard may outlast a close that unlinks the record; a lock on that nameless
    // file would be seen by nobody who opens the path, so the loop starts over.
    if (!SameFile(fd, path)) {  // the last holder removed it meanwhile
      close(fd);
      continue;
    }
    auto fail = [&](DWORD code) {
      *error = code;
      close(fd);
      return nullptr;
    };
    // With the guard held, no other open or orderly close can change this answer before the
    // existence lock below is taken.
    const bool elsewhere = OtherHolds(fd, kExistenceByte);
    std::string anonymousBacking;
    if (elsewhere) {
      bool anonymous = false;
      if (!ReadDescription(fd, *found, anonymous)) return fail(ERROR_INVALID_DATA);
    } else {
      if (!create) {
        unlink(path.c_str());  // left by a process that ended without closing
        return fail(ERROR_FILE_NOT_FOUND);
      }
      const bool anonymous = mine->backingPath.empty();
      if (anonymous) {
        anonymousBacking = SharedObjectPath(key, ".memory", error);
        if (anonymousBacking.empty()) return fail(*error);
        // O_TRUNC drops the content of a leftover file, so the mapping starts as zero bytes once
        // it is sized.
        int memory = open(anonymousBacking.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (memory < 0) return fail(ErrorFromErrno(errno));
        bool sized = ftruncate(memory, static_cast<off_t>(mine->size)) == 0;
        close(memory);
        if (!sized) return fail(errno == EFBIG || errno == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(errno));
        mine->backingPath = anonymousBacking;
      }
      if (!WriteDescription(fd, *mine, anonymous)) return fail(ErrorFromErrno(errno));
    }
    // This lock comes before the guard is released; in the reverse order a closing process could
    // see no holder and remove the record in between.
    LockByte(fd, kExistenceByte, F_RDLCK, false);
    LockByte(fd, kGuardByte, F_UNLCK, false);
    if (existedElsewhere) *existedElsewhere = elsewhere;
    // A later holder also remembers an anonymous backing file, as it may be the last to close and
    // must then remove it.
    if (elsewhere) {
      bool anonymous = false;
      MappingDescription again;
      if (ReadDescription(fd, again, anonymous) && anonymous) anonymousBacking = again.backingPath;
    }
    return std::unique_ptr<SharedMappingRecord>(new SharedMappingRecord(fd, path, anonymousBacking));
  }
}

// The own existence lock goes while the guard is held, so of two holders closing together the
// second finds no other and does the removal.
SharedMappingRecord::~SharedMappingRecord() {
  LockByte(fd_, kGuardByte, F_WRLCK, true);
  LockByte(fd_, kExistenceByte, F_UNLCK, false);
  if (!OtherHolds(fd_, kExistenceByte) && SameFile(fd_, path_)) {
    if (!anonymousBacking_.empty()) unlink(anonymousBacking_.c_str());
    unlink(path_.c_str());
  }
  close(fd_);
}

}  // namespace yrel::platform
