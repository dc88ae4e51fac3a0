/*
 * Turns an HKEY into the key object that carries hive, id and access, and tests that access
 * against what a call wants.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/base/LastError.h"

namespace yrel::platform {
namespace {

// The generic rights name these key rights.
constexpr REGSAM kGenericRead = 0x80000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kMaximumAllowed = 0x02000000;

// Adds the specific rights and keeps the generic bit: 0x80000000 becomes 0x80020019.
REGSAM Expand(REGSAM access) {
  if (access & (kGenericAll | kMaximumAllowed)) access |= KEY_ALL_ACCESS;
  if (access & kGenericRead) access |= KEY_READ;
  if (access & kGenericWrite) access |= KEY_WRITE;
  return access;
}

}  // namespace

// All wanted bits must be there: KEY_READ (0x20019) lacks 0x0002, so KEY_SET_VALUE is refused.
LONG RegistryKey::Require(REGSAM wanted) const {
  return (Expand(access_) & wanted) == wanted ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

bool IsPredefinedKey(HKEY handle) { return HiveFor(handle) != nullptr; }

LONG ResolveKey(HKEY handle, std::shared_ptr<RegistryKey>* key) {
  if (Hive* hive = HiveFor(handle)) {
    *key = std::make_shared<RegistryKey>(hive, Hive::kRoot, KEY_ALL_ACCESS);
    return ERROR_SUCCESS;
  }
  // LookupHandle sets the last error; registry calls leave it alone.
  DWORD lastError = GetLastError();
  *key = std::dynamic_pointer_cast<RegistryKey>(LookupHandle(reinterpret_cast<HANDLE>(handle)));
  SetLastError(lastError);
  // The cast gives null for a kernel object that is not a key, so its handle is answered like an
  // unknown one.
  return *key ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace yrel::platform
