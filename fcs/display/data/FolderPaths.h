#pragma once
// Folder paths typed by the user: creating one level by level, making one
// absolute and testing whether one can be entered. The process's current
// directory is never changed (it is shared by every thread): a relative
// path is taken against it and "entering" a folder proves that it can be
// entered. The system's critical-error boxes stay off meanwhile.
#include "dataserver/foundation/SafeString.h"

// Creates every folder of the path; a last component without a trailing
// backslash counts as a file name. TRUE when the folder exists afterwards;
// else "Can not create directory \"%s\"." (the display server's 28775)
// with the folder (drive and directory, no trailing backslash) unless
// silent.
BOOL CreateFolderPath(const char* path, BOOL silent);
// Replaces the text by its absolute form (at most 260 characters); FALSE
// when that does not fit or memory runs out.
BOOL MakeAbsolutePath(CSafeString& path);
// TRUE when the whole path is a folder that can be entered (a drive root
// keeps its backslash).
BOOL FolderPathExists(const char* path);
// A name (a task's, a method's) as a file name: separators, what else a file
// name cannot hold (: * ? " < > | and control characters) and ".." replaced
// by "_".
CSafeString PlainFileName(const char* name);
