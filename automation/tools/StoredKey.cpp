/*
 * Writes settings below the maker's key of the current user, and can swap a fully written staging
 * key into place. The Store functions go through WithKey, which opens or creates the key, runs one
 * write and closes the handle again. A countdown set by FailStoreWritesAfter can make these writes
 * fail on purpose; CommitStagingKey does not consult it.
 */
#include "automation/tools/StoredKey.h"

#include <atomic>
#include <string>

#include "automation/core/SettingsRegistry.h"
#include "platform/base/WinPrintf.h"
#include "platform/registry/Registry.h"

namespace kqv {
namespace {

// A negative count means that no fault is set.
std::atomic<LONG> writesBeforeFault{-1};

// FALSE when the injected fault strikes this write.
BOOL WriteAllowed() {
  LONG left = writesBeforeFault.load();
  while (left >= 0) {
    if (left == 0) return FALSE;
    // With a count of 2, two writes pass and the later ones fail, since 0 is never counted down.
    // When another thread changed the count, the failed exchange reloads left and the loop tests
    // it again.
    if (writesBeforeFault.compare_exchange_weak(left, left - 1)) return TRUE;
  }
  return TRUE;
}

CString FullPath(LPCSTR key) {
  CString path = KqvMakerKey();
  if (key && *key) path = path + "\\" + key;
  return path;
}

template <class Write>
BOOL WithKey(LPCSTR key, Write&& write) {
  // A missing key is refused before WriteAllowed is asked, so it does not use up the countdown.
  if (!key || !*key || !WriteAllowed()) return FALSE;
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, FullPath(key), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return FALSE;
  const LONG status = write(handle);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

}  // namespace

BOOL StoreKey(LPCSTR key) {
  return WithKey(key, [](HKEY) { return static_cast<LONG>(ERROR_SUCCESS); });
}

BOOL StoreText(LPCSTR key, LPCSTR name, LPCSTR text) {
  return WithKey(key, [&](HKEY handle) -> LONG {
    if (!text || !*text) {
      const LONG status = RegDeleteValueA(handle, name);
      // Empty text removes the value, and a value that was not there counts as removed.
      return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
    }
    // The size includes the closing zero byte: "abc" is stored with 4 bytes.
    return RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::char_traits<char>::length(text) + 1));
  });
}

BOOL StoreLong(LPCSTR key, LPCSTR name, LONG value) {
  const DWORD data = static_cast<DWORD>(value);
  return WithKey(key, [&](HKEY handle) {
    return RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  });
}

BOOL StoreDouble(LPCSTR key, LPCSTR name, double value) {
  char text[64];
  // Seven significant digits are kept, so 0.123456789 is stored as 0.1234568 in exponent form.
  _snprintf(text, sizeof text, "%le", value);
  return StoreText(key, name, text);
}

CString StoredName(LPCSTR name) { return CString(yrel::platform::RegistryKeyComponent(name ? name : "").c_str()); }

CString StagingKey(LPCSTR key) { return CString(key ? key : "") + "%new"; }

BOOL CommitStagingKey(LPCSTR key) {
  if (!key || !*key) return FALSE;
  const std::string path = key;
  const size_t cut = path.rfind('\\');
  // For "A\B" the leaf is "B" and the staging key is "A\B%new", both under the same parent. A path
  // ending in a backslash has an empty leaf and is refused.
  const std::string leaf = cut == std::string::npos ? path : path.substr(cut + 1);
  if (leaf.empty()) return FALSE;
  return yrel::platform::RegReplaceKey(HKEY_CURRENT_USER, FullPath(StagingKey(key)), leaf.c_str()) == ERROR_SUCCESS;
}

void FailStoreWritesAfter(LONG writes) { writesBeforeFault = writes; }

}  // namespace kqv
