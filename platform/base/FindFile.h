#pragma once
// Folder searches with Windows wildcards: "*" (any run of characters) and "?"
// (one character), matched case-insensitively against whole names; "*.*"
// matches every name, with or without a dot. The search takes a snapshot of
// the folder, sorted case-insensitively, so the order is the same each time.
// "." and ".." are found as on Windows, except in the program folder (drive
// C's root).
#include <string_view>

#include "platform/base/WinTypes.h"

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches, or
// ERROR_PATH_NOT_FOUND when the folder does not exist.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findFileData);
#define FindFirstFile FindFirstFileA
// FALSE with ERROR_NO_MORE_FILES after the last match.
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findFileData);
#define FindNextFile FindNextFileA
BOOL FindClose(HANDLE findFile);

namespace yrel::platform {
// Whether a name matches a wildcard pattern by the rules above.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
}  // namespace yrel::platform
