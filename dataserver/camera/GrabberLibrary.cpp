/*
 * Loads a driver's one or two libraries from a configured folder or, when none is set, from the
 * module's own. The folder is shared between threads and guarded by a lock.
 */
#include "dataserver/camera/GrabberLibrary.h"

#include <mutex>
#include <string>

#include "dataserver/foundation/FileHelpers.h"

namespace {
std::mutex g_lock;
std::string g_folder;  // empty: the module's
}  // namespace

void SetGrabberLibraryFolder(const char* folder) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_folder = folder ? folder : "";
}

BOOL GetGrabberLibraryPath(CSafeString& out, const char* fileName) {
  if (!fileName) return FALSE;
  std::string folder;
  {
    // Copied under the lock, which is then free during the path and module calls.
    std::lock_guard<std::mutex> hold(g_lock);
    folder = g_folder;
  }
  if (folder.empty()) {
    CSafeString own;
    if (!GetOwnModulePath(own)) return FALSE;
    folder = static_cast<const char*>(own);
    // Cuts the file name but keeps the separator; a path without one becomes empty, leaving the
    // bare file name.
    folder.erase(folder.find_last_of("/\\") + 1);
  } else if (folder.back() != '/' && folder.back() != '\\') {
    folder += '/';
  }
  return out.Assign((folder + fileName).c_str()) ? TRUE : FALSE;
}

BOOL LoadGrabberLibraries(const char* first, HMODULE& firstModule, const char* second, HMODULE* secondModule) {
  firstModule = nullptr;
  if (secondModule) *secondModule = nullptr;
  if (!first || (second && !secondModule)) return FALSE;
  CSafeString path;
  if (!GetGrabberLibraryPath(path, first)) return FALSE;
  firstModule = LoadLibraryA(path);
  const bool inFolder = firstModule != nullptr;
  if (!inFolder) firstModule = LoadLibraryA(first);
  if (!firstModule) return FALSE;
  if (!second) return TRUE;
  // The second library comes from where the first was found, so the pair is not mixed.
  if (inFolder) {
    if (!GetGrabberLibraryPath(path, second)) return FALSE;
    *secondModule = LoadLibraryA(path);
  } else {
    *secondModule = LoadLibraryA(second);
  }
  return *secondModule ? TRUE : FALSE;
}
