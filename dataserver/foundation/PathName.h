#pragma once
// CPathName: a path and its parts (drive "C:", directory with its leading
// and trailing backslashes, name, extension with its dot), with the
// process's error mode kept while the object changes it.
// Owner: a local of its user; not guarded.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class CPathName {
 public:
  CPathName() = default;
  ~CPathName();
  CPathName(const CPathName&) = delete;
  CPathName& operator=(const CPathName&) = delete;

  // The first call saves the process's mode; the destructor restores it.
  void SetErrorMode(UINT mode);
  int SetPath(const char* text);
  // Path into drive, directory, name and extension.
  int Split();
  // Drive, directory, name and extension into the path.
  int MakePath();
  // The file name of a loaded module (null: the executable).
  int SetModulePath(HMODULE module);
  int SetToCurrentDirectory();
  // Whether the path is a folder the process could make its current one:
  // the process's current directory is shared by every thread, so it is
  // never changed; TRUE, or FALSE with ERROR_PATH_NOT_FOUND.
  BOOL MakeCurrentDirectory();

  CSafeString m_path;
  CSafeString m_drive;
  CSafeString m_dir;
  CSafeString m_name;
  CSafeString m_ext;

 private:
  UINT m_savedErrorMode = 0;
  BOOL m_errorModeChanged = FALSE;
};
