#pragma once
// The name of the user the process runs as, in the system's ANSI code page.
#include "platform/base/WinTypes.h"

// *size: the buffer's length in; out the characters copied with the NUL, or
// the length needed when the buffer is too small (FALSE,
// ERROR_INSUFFICIENT_BUFFER). ERROR_INVALID_PARAMETER for a null size.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
#define GetUserName GetUserNameA
