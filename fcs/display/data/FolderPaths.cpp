#include "fcs/display/data/FolderPaths.h"

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"

BOOL CreateFolderPath(const char* path, BOOL silent) { return CreateDirectoryPath(path, silent, kFcsDirectoryMessages); }

BOOL MakeAbsolutePath(CSafeString& path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return FALSE;
  return path.Assign(full) ? TRUE : FALSE;
}

BOOL FolderPathExists(const char* path) {
  CQuietErrorMode quiet;
  return path && *path && CanEnterFolder(path) ? TRUE : FALSE;
}
