#pragma once
// Temporary files. The temporary folder is the program folder's "TEMP"
// (created on first use), not the user's $TMPDIR: temporary image files can
// be large, belong with the installation whose data they hold, and tests get
// a folder of their own with their program folder.
#include "platform/base/WinTypes.h"

// The temporary folder as a POSIX path ending in "/"; the length copied, or
// the size needed (with the NUL) when the buffer is too small; 0 on failure.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
#define GetTempPath GetTempPathA

// tempFileName receives pathName (a separator added when missing), the first
// three characters of prefix, the unique number in upper-case hexadecimal and
// ".tmp". With unique 0 a free number is found and the file created empty (so
// the name stays taken), readable and writable by its user only; otherwise
// the name is only formed. Returns the number
// used, or 0 (ERROR_DIRECTORY when pathName is no folder). tempFileName must
// hold MAX_PATH characters.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);
#define GetTempFileName GetTempFileNameA
