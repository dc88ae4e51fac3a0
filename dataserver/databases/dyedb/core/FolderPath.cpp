/*
 * Checks and compares folder paths as plain bytes, with no database access; DyeStore uses these
 * rules to validate input and pick subtrees.
 */
#include "dataserver/databases/dyedb/core/FolderPath.h"

#include <cctype>

namespace yrel::dyedb {

bool IsValidFolderPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxNameLength) return false;
  if (path.front() == '\\' || path.back() == '\\') return false;
  return path.find("\\\\") == std::string_view::npos;
}

// A backslash is allowed, since a dye name is never part of a path.
bool IsValidDyeName(std::string_view name) { return !name.empty() && name.size() <= kMaxNameLength; }

bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast matters: tolower is undefined for negative char values, which UTF-8 bytes can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The backslash test keeps "Greenish" from counting as below "Green".
bool IsSameOrBelow(std::string_view path, std::string_view folder) {
  if (path.size() == folder.size()) return SamePath(path, folder);
  return path.size() > folder.size() && path[folder.size()] == '\\' && SamePath(path.substr(0, folder.size()), folder);
}

std::vector<std::string> PathAndParents(std::string_view path) {
  std::vector<std::string> result;
  for (size_t at = path.find('\\'); at != std::string_view::npos; at = path.find('\\', at + 1)) {
    result.emplace_back(path.substr(0, at));
  }
  result.emplace_back(path);
  return result;
}

}  // namespace yrel::dyedb
