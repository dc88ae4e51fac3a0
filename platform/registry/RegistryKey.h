#pragma once
// An open key: the kernel object behind an HKEY that RegOpenKeyEx and
// RegCreateKeyEx hand out. It names its hive, its key's id and the access
// the handle was opened with; it holds no database resources, so it stays
// valid while hives are closed and reopened. Immutable, so any thread may use
// it; it ends with the last handle (RegCloseKey or CloseHandle).
#include <memory>

#include "platform/base/KernelObject.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"

namespace yrel::platform {

class RegistryKey : public KernelObject {
 public:
  RegistryKey(Hive* hive, KeyId id, REGSAM access) : hive_(hive), id_(id), access_(access) {}

  Hive* hive() const { return hive_; }
  KeyId id() const { return id_; }
  // ERROR_ACCESS_DENIED unless the handle was opened with all of wanted.
  LONG Require(REGSAM wanted) const;

 private:
  Hive* hive_;
  KeyId id_;
  REGSAM access_;
};

// The key behind a handle: a predefined root (full access) or an open key;
// ERROR_INVALID_HANDLE for anything else.
LONG ResolveKey(HKEY handle, std::shared_ptr<RegistryKey>* key);

// True for the predefined root keys.
bool IsPredefinedKey(HKEY handle);

}  // namespace yrel::platform
