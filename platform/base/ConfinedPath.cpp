#include "platform/base/ConfinedPath.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/base/Utf8.h"

namespace yrel::platform {
namespace {

bool IsReservedDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static const char* const kFixed[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* fixed : kFixed) {
    if (EqualNoCaseUtf8(stem, fixed)) return true;
  }
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
      (EqualNoCaseUtf8(stem.substr(0, 3), "COM") || EqualNoCaseUtf8(stem.substr(0, 3), "LPT")))
    return true;
  return false;
}

bool NameIsAcceptable(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (name.front() == '\\' || name.front() == '/' || name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.size() >= 2 && part.find_first_not_of(". ") == std::string_view::npos) return false;
    if (!part.empty() && IsReservedDeviceName(part)) return false;
    start = end + 1;
  }
  return true;
}

// The real path of the deepest existing ancestor of posix (or of posix),
// followed by the names below it that do not exist; "" when a name on the way
// is a link that leads nowhere (creating through it would land elsewhere).
std::string RealPathOfExistingPart(const std::string& posix) {
  std::string existing = posix;
  std::string missing;
  char real[PATH_MAX];
  while (!realpath(existing.c_str(), real)) {
    struct stat info;
    if (existing == "/" || existing.empty() || lstat(existing.c_str(), &info) == 0) return "";
    size_t slash = existing.find_last_of('/');
    missing = existing.substr(slash) + missing;
    existing = slash == 0 ? "/" : existing.substr(0, slash);
  }
  std::string base = real;
  return base == "/" ? (missing.empty() ? "/" : missing) : base + missing;
}

bool Within(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  if (folder == "/") return true;
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

}  // namespace

bool ConfinePath(const char* folder, std::string_view name, std::string& posix) {
  if (!NameIsAcceptable(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  std::string base;
  if (!ToPosixPath(folder, base)) return false;
  std::string joined = base + "/" + std::string(name);
  std::string resolved;
  if (!ToPosixPath(joined.c_str(), resolved)) return false;
  if (!Within(RealPathOfExistingPart(resolved), RealPathOfExistingPart(base))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  posix = resolved;
  return true;
}

}  // namespace yrel::platform
