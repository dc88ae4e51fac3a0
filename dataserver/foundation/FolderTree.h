#pragma once
// Folder trees. Folders are created and checked by absolute path; the
// process's current directory is never changed (it is shared by every
// thread), so "entering" a folder means proving that it can be entered.
#include "platform/base/WinTypes.h"

// Creates every folder of the directory part of `path` (the name after the
// last backslash counts as a file name): true when the folder exists after.
bool CreateFolderTree(const char* path);
// True when every folder down `path` (all of it, a last name included) is
// an existing folder.
bool CanEnterFolder(const char* path);

// With the data server's messages: 1 on success; 0 after reporting 3225
// (a system-resources error) unless bSilent.
int CreateDirectoryTree(const char* path, BOOL bSilent);
// Checks that the folder path can be entered: 1 when it can.
int SetCurrentDirectoryPath(const char* path);
