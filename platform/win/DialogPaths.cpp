/*
 * Tests a path through its file attributes, and finds its parent from the spelling alone.
 */
#include "platform/win/DialogPaths.h"

#include "platform/base/FileApi.h"

namespace yrel::platform::win {

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ParentOf(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  const size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return path;
  // "a/b//" gives "a", and "/a" gives "/".
  return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

}  // namespace yrel::platform::win
