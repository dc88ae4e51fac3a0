#pragma once
// The calling thread's last-error code, as Win32 keeps it.
#include "platform/base/WinError.h"

DWORD GetLastError();
void SetLastError(DWORD error);

namespace yrel::platform {
// The Win32 code that best matches a POSIX errno value.
DWORD ErrorFromErrno(int error);
// Sets the last error from errno and returns it.
DWORD SetLastErrorFromErrno();
}  // namespace yrel::platform
