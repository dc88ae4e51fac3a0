/*
 * Wraps fcntl's open-file-description locks for ranges one byte long.
 */
#include "platform/base/ByteLock.h"

#include <fcntl.h>

#include <cerrno>

namespace yrel::platform {

bool LockByte(int fd, off_t byte, short type, bool wait) {
  // Zeroed because these commands require l_pid to be 0.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  int command = wait ? F_OFD_SETLKW : F_OFD_SETLK;
  while (fcntl(fd, command, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Asks about a write lock, since that conflicts with both read and write locks; a failed query
// counts as not held.
bool OtherHolds(int fd, off_t byte) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = byte;
  probe.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

}  // namespace yrel::platform
