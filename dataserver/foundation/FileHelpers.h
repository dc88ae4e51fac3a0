#pragma once
// File and folder helpers of the data server: default parameter files, path
// parts, unique names, folders, drives, and its self-description. None
// throws or shows a system box; only CreateDirectoryPath reports.
#include "dataserver/foundation/SafeString.h"

// Files of one kind in the program's folder: folder + "\\" + kind folder +
// "\\" + name + extension (drive C: is the program folder). The 3D and camera
// code call it GetProgramFolderPath.
BOOL GetFileKindPattern(CSafeString& out, const char* kindFolder, const char* name, const char* extension);

// While it lives, a missing drive or file shows no system box (the error
// mode that it found is restored when it goes).
class CQuietErrorMode {
 public:
  CQuietErrorMode();
  ~CQuietErrorMode();
  CQuietErrorMode(const CQuietErrorMode&) = delete;
  CQuietErrorMode& operator=(const CQuietErrorMode&) = delete;

 private:
  UINT m_previous;
};

// Default files below the running program's folder.
BOOL GetDefaultDataFilePath(CSafeString& out, const char* folder, const char* baseName, const char* extension);
BOOL GetDefaultKernelPath(CSafeString& out);
BOOL GetDefaultPalettePath(CSafeString& out);
BOOL GetDefaultRenderPropertiesPath(CSafeString& out);
BOOL GetDefaultRegionListPath(CSafeString& out);
BOOL GetDefaultCameraConfigurationPath(CSafeString& out);
BOOL GetDefaultDatabaseFilterPath(CSafeString& out);
BOOL GetGuidedModeDatabasePath(CSafeString& out);
BOOL GetFluorescenceDatabasePath(CSafeString& out);
BOOL GetDyeDatabasePath(CSafeString& out);

// User folders; the buffers are new[] (free with StrFree).
BOOL GetUserName(CSafeString& out);
char* GetHomeFolder();
char* GetCurrentFolder();
// The start folder of the image files' dialogs: the current directory's
// "IMAGES" when it exists, else the program folder's "Data", else the
// program folder ("C:\\"); null without a current directory.
char* GetDefaultImageFolder();

// out holds 260 characters; FALSE when the estimate of the parts exceeds it
// (out then holds the first 259 characters).
BOOL MakePathName(char* out, const char* drive, const char* dir, const char* name, const char* ext);
// Drive cut to 2, the others to 255 characters; TRUE only when nothing was cut.
BOOL SplitPathName(const char* path, char* drive, char* dir, char* name, char* ext);
BOOL MakeUniqueFileName(CSafeString& out, const char* pathInFolder, const char* extension, const char* baseName);
// The codes a folder that cannot be made reports (the path is the
// argument) and a failed allocation; silent adds the silent flag to both.
struct DirectoryMessages {
  DWORD cannotCreate;  // "Can not create directory \"%s\"."
  DWORD lowOnMemory;   // "System is low on memory."
};
// Creates every folder down to the last backslash, with no system box for
// a missing drive; the data server's messages (3225) or a library's own.
BOOL CreateDirectoryPath(const char* path, BOOL silent);
BOOL CreateDirectoryPath(const char* path, BOOL silent, const DirectoryMessages& messages);
// Whether the folder path can be entered (the current directory stays).
BOOL ChangeDirectoryPath(const char* path);
BOOL MakeFullPath(char** slot);
// TRUE when the name was free and is now claimed: the file is created
// exclusively (empty), so two callers never get the same free name. The
// caller writes over the empty file or deletes it.
BOOL IsFileNameFree(const char* path);
BOOL IsFileReadOnly(const char* path);
DWORD GetFileSizeLow(const char* path);
UINT GetPathDriveType(const char* path);
ULONGLONG GetDiskFreeBytes(const char* path);

// Self-description.
void GetProductModelName(CSafeString& out);
BOOL GetOwnModulePath(CSafeString& out);
BOOL GetVersionText(CSafeString& out, BOOL withDescription);
// The legal notice ("LegalCopyright") of the module's version block.
BOOL GetLegalNoticeText(CSafeString& out);
