#include "platform/base/Environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/Utf8.h"

extern char** environ;

using namespace yrel::platform;

namespace {

// setenv and getenv race in the C library; every call here takes this lock.
std::mutex& EnvironmentLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// The name as set in the environment (exact first, then without case).
std::optional<std::string> StoredName(const std::string& name) {
  if (getenv(name.c_str())) return name;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = strchr(*entry, '=');
    if (!equals) continue;
    std::string stored(*entry, equals - *entry);
    if (EqualNoCaseUtf8(stored, name)) return stored;
  }
  return std::nullopt;
}

std::optional<std::string> ValueOf(const std::string& name) {
  auto stored = StoredName(name);
  if (stored) return std::string(getenv(stored->c_str()));
  // Windows always names the computer; here the host name does when the
  // environment does not.
  if (EqualNoCaseUtf8(name, "COMPUTERNAME")) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) return std::string(host);
  }
  return std::nullopt;
}

bool ValidName(LPCSTR name) { return name && *name && !strchr(name, '='); }

}  // namespace

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!ValidName(name)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  std::lock_guard<std::mutex> guard(EnvironmentLock());
  auto value = ValueOf(name);
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  if (!buffer || size < value->size() + 1) return static_cast<DWORD>(value->size() + 1);
  memcpy(buffer, value->c_str(), value->size() + 1);
  return static_cast<DWORD>(value->size());
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  if (!ValidName(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(EnvironmentLock());
  auto stored = StoredName(name);
  if (!value) {
    if (!stored) {
      SetLastError(ERROR_ENVVAR_NOT_FOUND);
      return FALSE;
    }
    unsetenv(stored->c_str());
    return TRUE;
  }
  if (setenv(stored ? stored->c_str() : name, value, 1) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text = source, result;
  {
    std::lock_guard<std::mutex> guard(EnvironmentLock());
    for (size_t at = 0; at < text.size();) {
      size_t open = text.find('%', at);
      if (open == std::string::npos) {
        result += text.substr(at);
        break;
      }
      size_t close = text.find('%', open + 1);
      if (close == std::string::npos) {
        result += text.substr(at);
        break;
      }
      result += text.substr(at, open - at);
      std::string name = text.substr(open + 1, close - open - 1);
      auto value = name.empty() ? std::nullopt : ValueOf(name);
      if (value) {
        result += *value;
        at = close + 1;
      } else {
        // Not a variable: keep the first "%" and look again from the second.
        result += '%';
        result += name;
        at = close;
      }
    }
  }
  const DWORD needed = static_cast<DWORD>(result.size() + 1);
  if (destination && size >= needed) memcpy(destination, result.c_str(), needed);
  return needed;
}
