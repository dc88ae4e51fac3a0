/*
 * Gives the caller's POSIX process id as an unsigned DWORD.
 */
#include "platform/base/ProcessId.h"

#include <unistd.h>

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
