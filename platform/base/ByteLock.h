#pragma once
// Open-file-description locks on single bytes: the primitive behind the state
// that processes share through files (named mutexes, file share modes, named
// mappings). The kernel drops such a lock when the description's last file
// descriptor closes, however the process ends, and two descriptions conflict
// even inside one process.
#include <sys/types.h>

namespace yrel::platform {

// Places (F_RDLCK, F_WRLCK) or removes (F_UNLCK) a lock on one byte; with wait
// it blocks until the lock is free. False (errno set) when it could not.
bool LockByte(int fd, off_t byte, short type, bool wait);

// Whether another open file description holds any lock on the byte.
bool OtherHolds(int fd, off_t byte);

}  // namespace yrel::platform
