#pragma once
// The C runtime's path helpers with their Windows behaviour: both separators,
// a drive only as "X:" at the start. _fullpath gives POSIX paths (see
// PathLayer.h), as every function that makes a path absolute does here.
#include <cstddef>

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a path into drive ("C:"), folder (with its leading and trailing
// separators), name and extension (with its dot). Any output may be null;
// each is cut to its _MAX_ size less one.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// Joins the parts: "X:" from the drive's first letter, the folder followed by
// "\" unless it ends in a separator, the name, the extension after a "."
// unless it starts with one. Any part may be null or empty; the buffer must
// hold the result.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// The absolute form of relPath (the current directory for null or ""). With a
// null buffer, a malloc'ed one of at least _MAX_PATH bytes (the caller frees
// it); null when the result does not fit maxLength bytes or the path is invalid.
char* _fullpath(char* absPath, const char* relPath, size_t maxLength);

// Whether a path exists (mode 0) and may be written (2), read (4) or both
// (6): 0, or -1 with errno ENOENT, EACCES (a read-only file for writing) or
// EINVAL (another mode).
int _access(const char* path, int mode);
