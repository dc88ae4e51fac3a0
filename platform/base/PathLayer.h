#pragma once
// The one place where the paths the system keeps as data become POSIX paths.
//
// Accepted forms (both separators everywhere, repeated separators collapse):
//   "C:\dir\name"   drive C is the program folder (ProgramFolder.h): "C:\x"
//                   is <program folder>/x; "C:x" is the same. No other drive
//                   letter exists (ERROR_PATH_NOT_FOUND).
//   "\dir\name"     rooted without a drive: the POSIX root, so POSIX paths
//                   ("/home/...") pass through unchanged.
//   "dir\name"      relative to the current directory.
//   "\\?\..."       the prefix is dropped.
//   "\\server\..."  network paths do not exist here (ERROR_BAD_NETPATH).
//   "\\.\NAME"      devices: only CreateFile knows them (RegisterDevice).
// "." and ".." are folded lexically as Windows does, never above the root of
// the drive, so "C:\..\x" is still inside the program folder. Trailing dots
// and spaces of a name are dropped ("file." is "file"); the characters
// < > : " | ? * and control characters make a name invalid (ERROR_INVALID_NAME).
//
// Windows names are case-insensitive: when the exact POSIX path does not
// exist, each name is looked up case-insensitively in its folder
// ("GUIDED\guided.mdb" finds "GUIDED/Guided.mdb"); where several entries differ only
// in case, the exact one wins, else the first in byte order. Names that do
// not exist are kept as given, so a path to create keeps the caller's case.
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

// The absolute POSIX path that a path names, folded lexically but without
// looking at the file system. False (last error set) for an invalid path.
bool TranslatePath(const char* path, std::string& posix);

// TranslatePath followed by the case-insensitive lookup above.
bool ToPosixPath(const char* path, std::string& posix);

// For an absolute POSIX path: the path with its existing names in the case
// found on disk.
std::string ResolveCase(const std::string& posix);

// ERROR_FILE_NOT_FOUND when the folder of a missing path exists, else
// ERROR_PATH_NOT_FOUND, as Windows tells the two apart.
DWORD NotFoundError(const std::string& posix);

// True for a device path "\\.\NAME" (either separator); name receives NAME.
bool IsDevicePath(const char* path, std::string* name);

// The folder part of a POSIX path ("/" for a name in the root).
std::string PosixParent(const std::string& posix);

// The Windows form of an absolute POSIX path, as the system keeps paths as
// data: "C:\..." inside the program folder (its root "C:\"), else rooted
// without a drive ("\tmp\x"). TranslatePath gives the POSIX path back.
std::string ToDataPath(const std::string& posix);

}  // namespace yrel::platform
