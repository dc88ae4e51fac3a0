/*
 * Implements the Win32 registry functions on top of the SQLite-backed hives. A call resolves its
 * HKEY to a RegistryKey, which holds a hive, a key id and the granted access, then lets the hive
 * do the work and copies the answer into the caller's buffers. Functions that act on the handle's
 * own key check its access with Require first; those that take a subkey path go through OpenBelow
 * or FindBelow to turn the path into a key id. No state is held here: handles live in the handle
 * table and data in the hives. Errors are returned as Win32 codes.
 */
#include "platform/registry/Registry.h"

#include <cstring>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/registry/Hive.h"
#include "platform/registry/KeyName.h"
#include "platform/registry/RegistryKey.h"

using namespace yrel::platform;

namespace {

// The handle table shares ownership of the new object. A call that has resolved the handle holds
// its own shared_ptr, so the object outlives a close by another thread until that call is done.
HKEY NewHandle(Hive* hive, KeyId id, REGSAM access) {
  return reinterpret_cast<HKEY>(InsertHandle(std::make_shared<RegistryKey>(hive, id, access)));
}

// Opens (or creates) the key at subKey below key. An empty path on a
// predefined key answers that key itself, as Windows does.
LONG OpenBelow(HKEY key, LPCSTR subKey, REGSAM desired, bool create, const std::string& keyClass,
               PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::shared_ptr<RegistryKey> from;
  if (LONG error = ResolveKey(key, &from)) return error;
  std::vector<std::string> path;
  // The path is checked as a whole before the hive is touched, so a malformed one creates none of
  // its keys.
  if (LONG error = SplitKeyPath(subKey, &path)) return error;
  KeyId id = 0;
  bool created = false;
  // Creating with an empty path names the starting key itself, so it is only opened:
  // KEY_CREATE_SUB_KEY is not needed and the disposition says "opened existing".
  if (create && !path.empty()) {
    if (LONG error = from->Require(KEY_CREATE_SUB_KEY)) return error;
    if (LONG error = from->hive()->CreateKey(from->id(), path, keyClass, &id, &created)) return error;
  } else if (LONG error = from->hive()->OpenKey(from->id(), path, &id)) {
    return error;
  }
  // Reached only on success; after an error disposition is untouched and result is null. An empty
  // path on an ordinary key yields a second handle to the same key id, with its own access, to be
  // closed separately.
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = path.empty() && IsPredefinedKey(key) ? key : NewHandle(from->hive(), id, desired);
  return ERROR_SUCCESS;
}

// Resolves key and the existing key at subKey below it (no handle is made).
LONG FindBelow(HKEY key, LPCSTR subKey, std::shared_ptr<RegistryKey>* from, KeyId* id) {
  if (LONG error = ResolveKey(key, from)) return error;
  std::vector<std::string> path;
  if (LONG error = SplitKeyPath(subKey, &path)) return error;
  return (*from)->hive()->OpenKey((*from)->id(), path, id);
}

// Copies data out under the size protocol of the query functions: no buffer
// asks for the size; a short buffer gives ERROR_MORE_DATA and the size.
LONG CopyData(const std::string& data, LPBYTE buffer, LPDWORD size) {
  // Without a size pointer the data is simply not delivered. The callers have already refused a
  // buffer that comes without a size.
  if (!size) return ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(data.size());
  if (!buffer) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  // Nothing is copied in part: 10 bytes for a buffer of 4 leave the buffer alone, set the size to
  // 10 and give ERROR_MORE_DATA.
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  memcpy(buffer, data.data(), data.size());
  *size = needed;
  return ERROR_SUCCESS;
}

// Copies a name with its terminator; length counts characters in and out
// (without the terminator on the way out).
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD length) {
  // For "abc" the length must be at least 4 on entry and is 3 on return. When the buffer is too
  // short the length stays as it was, so the caller does not learn the needed size from here.
  if (name.size() + 1 > *length) return ERROR_MORE_DATA;
  memcpy(buffer, name.c_str(), name.size() + 1);
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR keyClass, DWORD options, REGSAM desired,
                        const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  // Refused before anything is created, since the hive keeps its keys in a database file.
  if (options & REG_OPTION_VOLATILE) return ERROR_NOT_SUPPORTED;
  return OpenBelow(key, subKey, desired, true, keyClass ? keyClass : "", result, disposition);
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  // Unlike RegCreateKeyExA, a null subKey is accepted here: it splits into no names and so means
  // the key itself.
  return OpenBelow(key, subKey, KEY_ALL_ACCESS, true, "", result, nullptr);
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  return OpenBelow(key, subKey, desired, false, "", result, nullptr);
}

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return OpenBelow(key, subKey, KEY_ALL_ACCESS, false, "", result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) {
  // Predefined keys are constants rather than table entries, so closing one does nothing and it
  // stays usable.
  if (IsPredefinedKey(key)) return ERROR_SUCCESS;
  std::shared_ptr<RegistryKey> open;
  // RemoveHandle takes a plain HANDLE, so the handle is first resolved as a registry key. Removal
  // can still fail if another thread closes the key in between.
  if (LONG error = ResolveKey(key, &open)) return error;
  return RemoveHandle(reinterpret_cast<HANDLE>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegistryKey> open;
  if (LONG error = ResolveKey(key, &open)) return error;
  if (LONG error = open->Require(KEY_QUERY_VALUE)) return error;
  DWORD storedType = REG_NONE;
  std::string stored;
  if (LONG error = open->hive()->QueryValue(open->id(), valueName ? valueName : "", &storedType, &stored))
    return error;
  // The type is set before the copy, so the caller gets it even when only asking for the size or
  // when the answer is ERROR_MORE_DATA.
  if (type) *type = storedType;
  return CopyData(stored, data, dataSize);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (!data && dataSize > 0) return ERROR_NOACCESS;
  std::shared_ptr<RegistryKey> open;
  if (LONG error = ResolveKey(key, &open)) return error;
  if (LONG error = open->Require(KEY_SET_VALUE)) return error;
  // The bytes are taken by count, so embedded zeros are kept and no terminator is added. Null data
  // with size 0 stores an empty value.
  std::string bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
  return open->hive()->SetValue(open->id(), valueName ? valueName : "", type, bytes);
}

LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegistryKey> from;
  KeyId id = 0;
  if (LONG error = FindBelow(key, subKey, &from, &id)) return error;
  DWORD type = REG_NONE;
  std::string stored;
  LONG error = from->hive()->QueryValue(id, "", &type, &stored);
  // Only a missing default value is turned into success; the size reported is then 1, for the
  // terminator.
  if (error == ERROR_FILE_NOT_FOUND) {
    stored.assign(1, '\0');  // a key without a default value answers an empty text
  } else if (error != ERROR_SUCCESS) {
    return error;
  }
  if (!dataSize) return ERROR_SUCCESS;
  // The size is signed in this function. A negative one counts as 0; cast directly, -1 would
  // become 4294967295 and pass for a huge buffer.
  DWORD size = *dataSize < 0 ? 0 : static_cast<DWORD>(*dataSize);
  error = CopyData(stored, reinterpret_cast<LPBYTE>(data), &size);
  *dataSize = static_cast<LONG>(size);
  return error;
}

LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY target = nullptr;
  // Missing keys on the path are created. The handle asks for KEY_SET_VALUE because RegSetValueExA
  // requires it; the length argument is ignored in favour of strlen plus the terminator.
  LONG error = OpenBelow(key, subKey, KEY_SET_VALUE, true, "", &target, nullptr);
  if (error) return error;
  error = RegSetValueExA(target, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                         static_cast<DWORD>(strlen(data) + 1));
  // With an empty path on a predefined key, target is that key itself, and closing it has no
  // effect. The result returned is that of the write.
  RegCloseKey(target);
  return error;
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR keyClass,
                      LPDWORD classLength, PFILETIME lastWriteTime) {
  if (!name || !nameLength || (keyClass && !classLength)) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegistryKey> open;
  if (LONG error = ResolveKey(key, &open)) return error;
  if (LONG error = open->Require(KEY_ENUMERATE_SUB_KEYS)) return error;
  std::string found, foundClass;
  FILETIME written{};
  if (LONG error = open->hive()->EnumKey(open->id(), index, &found, &foundClass, &written)) return error;
  if (LONG error = CopyName(found, name, nameLength)) return error;
  // By now the name and its length are already written, even if the class turns out not to fit.
  // Without a class buffer, classLength just receives the length.
  if (keyClass) {
    if (LONG error = CopyName(foundClass, keyClass, classLength)) return error;
  } else if (classLength) {
    *classLength = static_cast<DWORD>(foundClass.size());
  }
  if (lastWriteTime) *lastWriteTime = written;
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameLength) {
  // The length written back lands in the by-value parameter, so the caller has only the terminator
  // to find the end of the name.
  return RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize) {
  if (!name || !nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegistryKey> open;
  if (LONG error = ResolveKey(key, &open)) return error;
  if (LONG error = open->Require(KEY_QUERY_VALUE)) return error;
  std::string found, stored;
  DWORD storedType = REG_NONE;
  if (LONG error = open->hive()->EnumValue(open->id(), index, &found, &storedType, &stored)) return error;
  if (LONG error = CopyName(found, name, nameLength)) return error;
  if (type) *type = storedType;
  // If the data does not fit, name, nameLength and type have already been set. A caller who
  // retries must restore nameLength: after "abc" it is 3, and a second call with 3 would fail
  // because 4 are needed.
  return CopyData(stored, data, dataSize);
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegistryKey> from;
  KeyId id = 0;
  if (LONG error = FindBelow(key, subKey, &from, &id)) return error;
  // An empty subKey, unlike a null one, gets this far and means the key itself. The false makes
  // the hive refuse a key that still has subkeys.
  return from->hive()->DeleteKey(id, false);
}

LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey) {
  std::shared_ptr<RegistryKey> from;
  KeyId id = 0;
  if (LONG error = FindBelow(key, subKey, &from, &id)) return error;
  // Without a path the key itself stays and only its contents go, which needs rights on this
  // handle. With a path the named key is deleted together with everything below it.
  if (!subKey || !*subKey) {
    if (LONG error = from->Require(KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE)) return error;
    return from->hive()->DeleteContents(id);
  }
  return from->hive()->DeleteKey(id, true);
}

LSTATUS SHDeleteKeyA(HKEY key, LPCSTR subKey) {
  std::shared_ptr<RegistryKey> from;
  KeyId id = 0;
  if (LONG error = FindBelow(key, subKey, &from, &id)) return error;
  // An empty or null subKey deletes the key itself along with its contents, where RegDeleteTreeA
  // would keep the key.
  return from->hive()->DeleteKey(id, true);
}

namespace {

LONG RenameBelow(HKEY key, LPCSTR subKey, LPCSTR newName, bool replace) {
  // The null test must come first, as a string_view cannot be built from null. A backslash is
  // refused because newName is one name among siblings, not a path: a rename never moves a key to
  // another parent.
  if (!newName || !*newName || std::string_view(newName).find('\\') != std::string_view::npos)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegistryKey> from;
  KeyId id = 0;
  if (LONG error = FindBelow(key, subKey ? subKey : "", &from, &id)) return error;
  return from->hive()->RenameKey(id, newName, replace);
}

}  // namespace

LSTATUS RegRenameKeyA(HKEY key, LPCSTR subKey, LPCSTR newName) { return RenameBelow(key, subKey, newName, false); }

namespace yrel::platform {
LSTATUS RegReplaceKey(HKEY key, LPCSTR subKey, LPCSTR newName) { return RenameBelow(key, subKey, newName, true); }
}  // namespace yrel::platform

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  std::shared_ptr<RegistryKey> open;
  if (LONG error = ResolveKey(key, &open)) return error;
  if (LONG error = open->Require(KEY_SET_VALUE)) return error;
  // A null name means the default value, which is stored under the empty name, as in
  // RegQueryValueExA and RegSetValueExA.
  return open->hive()->DeleteValue(open->id(), valueName ? valueName : "");
}

LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                         LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                         PFILETIME lastWriteTime) {
  if (keyClass && !classLength) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<RegistryKey> open;
  if (LONG error = ResolveKey(key, &open)) return error;
  if (LONG error = open->Require(KEY_QUERY_VALUE)) return error;
  KeyInfo info;
  // All figures come from this one call, and so from one transaction, which keeps counts and
  // maximum lengths consistent with each other.
  if (LONG error = open->hive()->QueryInfo(open->id(), &info)) return error;
  if (keyClass) {
    // CopyName leaves the length alone on failure, so it is set here: class "abc" with a length of
    // 2 returns 3, and the buffer then needs 4 with the terminator. The remaining outputs are not
    // written in that case.
    if (LONG error = CopyName(info.keyClass, keyClass, classLength)) {
      *classLength = static_cast<DWORD>(info.keyClass.size());
      return error;
    }
  } else if (classLength) {
    *classLength = static_cast<DWORD>(info.keyClass.size());
  }
  if (subKeys) *subKeys = info.subKeys;
  if (maxSubKeyLength) *maxSubKeyLength = info.maxSubKeyLength;
  if (maxClassLength) *maxClassLength = info.maxClassLength;
  if (values) *values = info.values;
  if (maxValueNameLength) *maxValueNameLength = info.maxValueNameLength;
  if (maxValueLength) *maxValueLength = info.maxValueLength;
  // No security descriptor is kept for a key, so its size is reported as 0.
  if (securityDescriptorSize) *securityDescriptorSize = 0;
  if (lastWriteTime) *lastWriteTime = info.lastWriteTime;
  return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY key) {
  std::shared_ptr<RegistryKey> open;
  if (LONG error = ResolveKey(key, &open)) return error;
  // Flushes the whole hive the key belongs to, not just this key, and asks for no particular
  // access.
  return open->hive()->Flush();
}

namespace yrel::platform {
// Open handles survive this: they hold a hive pointer and a key id, and the next call through one
// opens the file again.
void CloseRegistryHives() { CloseAllHives(); }
}  // namespace yrel::platform
