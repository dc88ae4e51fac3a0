/*
 * Keeps one process-wide table of resource entries per module, filled by ResourceRegistration,
 * plus strings added at run time. A lookup scans the module's entries under the table's lock and
 * hands out the entry's own address as the HRSRC, which LoadResource and SizeofResource cast back
 * without another lookup. LoadStringA asks the compiled entries first and then the added strings.
 * The lock is not recursive, so no function here may call FindResourceA or a callback while
 * holding it.
 */
#include "platform/base/Resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Module.h"
#include "platform/base/Utf8.h"

namespace yrel::platform {
namespace {

struct Table {
  std::mutex lock;
  // Holds pointers into the array given at registration, not copies, so that array must outlive
  // its ResourceRegistration.
  std::map<HMODULE, std::vector<const ResourceEntry*>> modules;
  std::map<std::pair<HMODULE, WORD>, std::string> addedStrings;  // null module: every module
};

// Created on first use, so registrations made during static initialization work in whatever order
// they run. Never destroyed, so destructors that run at exit still find it.
Table& Tables() {
  static auto* table = new Table;
  return *table;
}

// A number given as MAKEINTRESOURCE or "#123"; -1 for a text.
long NumberOf(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return static_cast<long>(reinterpret_cast<ULONG_PTR>(name));
  if (name[0] == '#') {
    char* end = nullptr;
    long value = strtol(name + 1, &end, 10);
    // "#123" gives 123; "#", "#12a" and "#70000" fail this test and are treated as texts.
    if (end != name + 1 && *end == 0 && value >= 0 && value <= 0xFFFF) return value;
  }
  return -1;
}

bool Matches(LPCSTR wanted, WORD id, const char* text) {
  long number = NumberOf(wanted);
  // A number matches only an entry without a text, so the unused id of an entry that has a text
  // cannot match by chance.
  if (number >= 0) return !text && id == number;
  return text && EqualNoCaseUtf8(wanted, text);
}

HMODULE Resolve(HMODULE module) { return module ? module : GetModuleHandleA(nullptr); }

}  // namespace

ResourceRegistration::ResourceRegistration(HMODULE module, const ResourceEntry* entries, size_t count)
    : module_(module) {
  Table& table = Tables();
  std::lock_guard<std::mutex> guard(table.lock);
  auto& list = table.modules[module];
  for (size_t i = 0; i < count; ++i) list.push_back(&entries[i]);
}

void AddStringResource(HMODULE module, UINT id, std::string text) {
  Table& table = Tables();
  std::lock_guard<std::mutex> guard(table.lock);
  // The key uses the low 16 bits, as LoadStringA does; adding the same id again replaces the
  // earlier text.
  table.addedStrings[{module, LOWORD(id)}] = std::move(text);
}

ResourceRegistration::~ResourceRegistration() {
  Table& table = Tables();
  std::lock_guard<std::mutex> guard(table.lock);
  table.modules.erase(module_);
}

}  // namespace yrel::platform

using namespace yrel::platform;

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Table& table = Tables();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.modules.find(Resolve(module));
  if (it == table.modules.end()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // Tells the two failures apart: no entry of this type at all, or the type without this name. The
  // first match in registration order wins.
  bool typeFound = false;
  for (const ResourceEntry* entry : it->second) {
    if (!Matches(type, entry->typeId, entry->typeName)) continue;
    typeFound = true;
    if (Matches(name, entry->nameId, entry->name))
      return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
  }
  SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

// The module is not needed, since the handle already is the entry's address; the result points at
// the module's own bytes.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<unsigned char*>(reinterpret_cast<const ResourceEntry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<const ResourceEntry*>(resource)->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }  // nothing to free, as on Windows

BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA proc, LONG_PTR param) {
  if (!type || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The names are collected first: the callback may look resources up.
  std::vector<const ResourceEntry*> found;
  {
    // This inner scope must end before proc is called: a callback that calls FindResourceA would
    // otherwise wait for a lock its own thread holds.
    Table& table = Tables();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.modules.find(Resolve(module));
    if (it != table.modules.end())
      for (const ResourceEntry* entry : it->second)
        if (Matches(type, entry->typeId, entry->typeName)) found.push_back(entry);
  }
  // An unregistered module also ends here, with the same error as a missing type.
  if (found.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  for (const ResourceEntry* entry : found) {
    LPSTR name = entry->name ? const_cast<LPSTR>(entry->name) : MAKEINTRESOURCEA(entry->nameId);
    // A callback that stops early is no failure: the result is still TRUE.
    if (!proc(Resolve(module), type, name, param)) break;
  }
  return TRUE;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* text = nullptr;
  size_t size = 0;
  std::string added;
  // Takes and releases the table's lock itself, so it has to run before the else branch locks.
  if (HRSRC found = FindResourceA(instance, MAKEINTRESOURCE(LOWORD(id)), RT_STRING)) {  // string ids are 16-bit
    const ResourceEntry* entry = reinterpret_cast<const ResourceEntry*>(found);
    text = reinterpret_cast<const char*>(entry->data);
    size = entry->size;
  } else {
    Table& table = Tables();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.addedStrings.find({instance, LOWORD(id)});
    // A string added for this very module goes before one added for every module.
    if (it == table.addedStrings.end()) it = table.addedStrings.find({nullptr, LOWORD(id)});
    if (it == table.addedStrings.end()) {
      buffer[0] = 0;
      return 0;
    }
    // Copied while the lock is held, so a concurrent AddStringResource cannot change the text
    // during the memcpy below.
    added = it->second;
    text = added.data();
    size = added.size();
  }
  // The stored text has no NUL; a cut text keeps exactly bufferMax - 1
  // bytes, so callers that grow their buffer while it fills see that it did.
  size_t length = size < static_cast<size_t>(bufferMax - 1) ? size : static_cast<size_t>(bufferMax - 1);
  // With 10 stored bytes and bufferMax 8, 7 bytes are copied, the NUL goes to index 7 and 7 is
  // returned; bufferMax 1 yields just the NUL.
  memcpy(buffer, text, length);
  buffer[length] = 0;
  return static_cast<int>(length);
}
