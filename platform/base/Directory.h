#pragma once
// Folders and the current directory. Paths go through PathLayer.h; the paths
// these functions hand out are POSIX paths. Nothing in the system changes the
// current directory, so SetCurrentDirectory is not offered.
#include "platform/base/WinTypes.h"

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
#define CreateDirectory CreateDirectoryA
BOOL RemoveDirectoryA(LPCSTR pathName);
#define RemoveDirectory RemoveDirectoryA

// Both answer the length copied without the NUL, or, when the buffer is too
// small, the size needed including the NUL (the buffer is left alone); 0 on
// failure.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
#define GetCurrentDirectory GetCurrentDirectoryA
// Folds "." and ".." and maps drive C (PathLayer.h) without looking at the
// file system; a trailing separator is kept. filePart (optional) receives
// the start of the last name in the buffer, or null when the path ends in a
// separator.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
#define GetFullPathName GetFullPathNameA

// There are no short (8.3) names: both give the path as it is, once it is
// known to exist (ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND otherwise).
// The length copied, or the size needed with the NUL.
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength);
#define GetShortPathName GetShortPathNameA
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength);
#define GetLongPathName GetLongPathNameA
