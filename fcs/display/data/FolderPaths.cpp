#include "fcs/display/data/FolderPaths.h"

#include <cstring>
#include <string>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"

BOOL CreateFolderPath(const char* path, BOOL silent) { return CreateDirectoryPath(path, silent, kFcsDirectoryMessages); }

BOOL MakeAbsolutePath(CSafeString& path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return FALSE;
  // In the form the system keeps paths in, so that a name joined to it with
  // a backslash (a saved file's, a window's title) reads as one path.
  const std::string kept = yrel::platform::ToDataPath(full);
  if (kept.size() >= MAX_PATH) return FALSE;
  return path.Assign(kept.c_str()) ? TRUE : FALSE;
}

BOOL FolderPathExists(const char* path) {
  CQuietErrorMode quiet;
  return path && *path && CanEnterFolder(path) ? TRUE : FALSE;
}

CSafeString PlainFileName(const char* name) {
  std::string plain = name ? name : "";
  for (char& c : plain) {
    if (static_cast<unsigned char>(c) < 32 || std::strchr("\\/:*?\"<>|", c)) c = '_';
  }
  for (size_t at = plain.find(".."); at != std::string::npos; at = plain.find("..")) plain.replace(at, 2, "_");
  CSafeString text;
  text.Assign(plain.c_str(), static_cast<int>(plain.size()));
  return text;
}
