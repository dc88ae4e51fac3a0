#include "fcs/display/data/FolderPaths.h"

#include <cstring>
#include <new>
#include <string>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PathName.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"

namespace {

// The folder a path names, as its message shows it: drive and directory, a
// last component without a trailing backslash being a file name, and no
// trailing backslash.
std::string FolderOf(const char* path) {
  if (!path || !*path) return std::string();
  CPathName parts;
  if (!parts.SetPath(path) || !parts.Split()) throw std::bad_alloc();
  std::string folder = std::string(static_cast<const char*>(parts.m_drive)) + static_cast<const char*>(parts.m_dir);
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace

BOOL CreateFolderPath(const char* path, BOOL silent) {
  const DWORD quiet = silent ? kMessageSilent : 0;
  std::string folder;
  try {
    CQuietErrorMode noSystemBoxes;
    folder = FolderOf(path);
    if (CreateFolderTree(path)) return TRUE;
  } catch (const std::bad_alloc&) {
    ReportMessage(kFcsDirectoryMessages.lowOnMemory | quiet);
    return FALSE;
  }
  ReportMessage(kFcsDirectoryMessages.cannotCreate | quiet, folder.c_str());
  return FALSE;
}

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
