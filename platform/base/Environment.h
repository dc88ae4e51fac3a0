#pragma once
// The process environment with Windows rules: names compare without regard
// to case (an exact match wins), and the calls count characters of the
// system's code page (bytes of UTF-8). "COMPUTERNAME" that the environment
// does not set reads as the host name.
#include "platform/base/WinTypes.h"

// The value's length without the NUL, or the size needed with it when the
// buffer is too small; 0 with ERROR_ENVVAR_NOT_FOUND when not set.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
#define GetEnvironmentVariable GetEnvironmentVariableA
// A null value removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
#define SetEnvironmentVariable SetEnvironmentVariableA
// Replaces each %NAME% by its value; names that are not set stay as written.
// Returns the size of the result with its NUL (also when the buffer is too
// small, which then receives nothing); 0 on failure.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size);
#define ExpandEnvironmentStrings ExpandEnvironmentStringsA
