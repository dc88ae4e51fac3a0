/*
 * Keeps the process's table of named kernel objects and builds the file paths for names shared
 * between processes. Creating and opening both turn the name into a key, look it up under the
 * table lock, check the type and insert a handle; on a miss the caller's factory or opener
 * supplies the object. The lock stays held during that call, so two threads cannot both make one
 * name, and the callback must not create or open a named object itself.
 */
#include "platform/base/NamedObjects.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/LastError.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::platform {
namespace {

struct NameTable {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<KernelObject>> names;
};

NameTable& Names() {
  // Never deleted, so static destructors that run late can still use the table.
  static NameTable* table = new NameTable;
  return *table;
}

// Longest escaped key kept whole in a file name; longer ones end in a hash.
constexpr size_t kMaxEscapedKey = 160;

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex64(uint64_t value) {
  char text[17];
  snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::shared_ptr<KernelObject> FindLocked(NameTable& table, const std::string& key) {
  auto it = table.names.find(key);
  if (it == table.names.end()) return nullptr;
  // The last handle may have closed already; the dead entry is then erased and the name is free
  // again.
  auto object = it->second.lock();
  if (!object) table.names.erase(it);
  return object;
}

}  // namespace

std::string NamedObjectKey(LPCSTR name) {
  std::string key = name ? name : "";
  for (const char* prefix : {"Global\\", "Local\\"}) {
    // Only one prefix is removed, and its case must match: "Global\Local\x" becomes "Local\x".
    if (key.rfind(prefix, 0) == 0) return key.substr(strlen(prefix));
  }
  return key;
}

std::string SharedObjectFolder(DWORD* error) {
  std::string folder = ProgramFolder() + "/.objects";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = ErrorFromErrno(errno);
    return {};
  }
  // Nobody else may plant the folder (or a link in its place).
  struct stat info {};
  // These checks also cover a folder that was already there. Mode 0750 is refused, as 0750 & 077
  // leaves 050.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 077) != 0) {
    *error = ERROR_ACCESS_DENIED;
    return {};
  }
  return folder;
}

std::string SharedObjectPath(const std::string& key, const char* suffix, DWORD* error) {
  std::string folder = SharedObjectFolder(error);
  if (folder.empty()) return {};
  std::string escaped;
  for (unsigned char c : key) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.') {
      escaped += static_cast<char>(c);
    } else {
      // Room for "%", two hex digits and the terminator; c is unsigned, so a byte of 0xFF gives
      // "%FF" and no more.
      char code[4];
      snprintf(code, sizeof code, "%%%02X", c);
      escaped += code;
    }
  }
  // A 200-character result becomes 160 characters, "~" and 16 hex digits. The hash covers the
  // whole key, so differences past the cut count; "~" itself is escaped in keys, so short names
  // cannot look like cut ones.
  if (escaped.size() > kMaxEscapedKey) escaped = escaped.substr(0, kMaxEscapedKey) + "~" + Hex64(Fnv1a(key));
  if (!escaped.empty() && escaped[0] == '.') escaped[0] = '_';  // "." and ".." are not names
  return folder + "/" + escaped + suffix;
}

HANDLE CreateNamedObject(LPCSTR name, NamedObjectTypeTest isType, const NamedObjectFactory& make) {
  std::string key = NamedObjectKey(name);
  bool existedElsewhere = false;
  if (key.empty()) {
    auto object = make(key, existedElsewhere);
    if (!object) return nullptr;
    HANDLE handle = InsertHandle(std::move(object));
    SetLastError(ERROR_SUCCESS);
    return handle;
  }
  NameTable& table = Names();
  std::lock_guard<std::mutex> guard(table.lock);
  if (auto existing = FindLocked(table, key)) {
    if (!isType(*existing)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    HANDLE handle = InsertHandle(std::move(existing));
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  auto object = make(key, existedElsewhere);
  if (!object) return nullptr;
  // The entry is weak, so it must be stored before the only strong reference moves into the
  // handle.
  table.names[key] = object;
  HANDLE handle = InsertHandle(std::move(object));
  SetLastError(existedElsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenNamedObject(LPCSTR name, NamedObjectTypeTest isType, const NamedObjectOpener& opener) {
  std::string key = NamedObjectKey(name);
  if (key.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  NameTable& table = Names();
  std::lock_guard<std::mutex> guard(table.lock);
  std::shared_ptr<KernelObject> object = FindLocked(table, key);
  if (!object && opener) {
    object = opener(key);
    // Recorded so that later opens in this process share this object while it lives.
    if (object) table.names[key] = object;
  }
  if (!object) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (!isType(*object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return InsertHandle(std::move(object));
}

}  // namespace yrel::platform
