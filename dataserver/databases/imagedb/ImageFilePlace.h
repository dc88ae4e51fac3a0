#pragma once
// Where a stored recording's image file lies, and whether deleting a row may
// take the file with it: only a file inside the database's folder tree
// that no other row of the database names is removed.
#include "platform/base/WinTypes.h"

class CDaoDatabaseAccess;

// Size of a file in bytes; 0 when it does not exist.
ULONGLONG ImageFileSize(const char* path);
// Whether the file lies in the folder of the database file or below it
// (".." folded first).
BOOL IsInsideDatabaseFolder(const char* imagePath, const char* databasePath);
// Whether a row of the open database names the file ("SampleData" expanded).
BOOL IsNamedByARow(CDaoDatabaseAccess* access, const char* imagePath, const char* databasePath);
// Deletes the image file when both rules allow it; TRUE when it was deleted.
BOOL RemoveImageFileOfDatabase(const char* imagePath, const char* databasePath, CDaoDatabaseAccess* access);
