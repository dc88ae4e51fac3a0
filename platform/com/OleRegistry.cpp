/*
 * Answers a container's questions about a class from its registry keys, without loading the
 * class's server. Each function clears its output, builds the class key with ClassKey and looks
 * for the most specific entry before the general one. The state lives in the registry alone, so
 * each call reads it afresh.
 */
#include "platform/com/OleRegistry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/ServerRegistry.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"
#include "platform/registry/Registry.h"

namespace {

std::string ClassKey(REFCLSID clsid) { return "CLSID\\" + yrel::com::GuidToString(clsid); }

bool KeyExists(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

// A decimal DWORD; false for anything else.
bool ParseStatus(const std::string& text, DWORD* value) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // At most ten digits reach this point, which fit in 64 bits, so the range test below sees the
  // true value: 4294967295 passes and 4294967296 is refused.
  unsigned long long parsed = std::strtoull(text.c_str(), nullptr, 10);
  if (parsed > 0xFFFFFFFFull) return false;
  *value = static_cast<DWORD>(parsed);
  return true;
}

}  // namespace

HRESULT OleRegGetMiscStatus(REFCLSID clsid, DWORD aspect, DWORD* status) {
  if (!status) return E_POINTER;
  *status = 0;
  const std::string key = ClassKey(clsid);
  if (!KeyExists(key)) return REGDB_E_CLASSNOTREG;
  std::string text;
  // The general key is read only when the aspect's own entry cannot be; an entry that is read but
  // is not a decimal number gives status 0, with no second try.
  if (yrel::com::ReadClassesRootDefault(key + "\\MiscStatus\\" + std::to_string(aspect), &text) ||
      yrel::com::ReadClassesRootDefault(key + "\\MiscStatus", &text))
    if (!ParseStatus(text, status)) *status = 0;
  return S_OK;
}

HRESULT OleRegGetUserType(REFCLSID clsid, DWORD form, LPOLESTR* userType) {
  if (!userType) return E_POINTER;
  *userType = nullptr;
  const std::string key = ClassKey(clsid);
  std::string text;
  bool found = form != USERCLASSTYPE_FULL &&
               yrel::com::ReadClassesRootDefault(key + "\\AuxUserType\\" + std::to_string(form), &text);
  if (!found && !yrel::com::ReadClassesRootDefault(key, &text)) return REGDB_E_CLASSNOTREG;
  std::u16string wide = yrel::com::Utf8ToUtf16(text);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (!copy) return E_OUTOFMEMORY;
  // The extra character copies the terminating zero that c_str guarantees.
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  *userType = copy;
  return S_OK;
}

HRESULT OleRegEnumVerbs(REFCLSID clsid, IEnumOLEVERB** verbs) {
  if (!verbs) return E_POINTER;
  *verbs = nullptr;
  const std::string key = ClassKey(clsid);
  if (!KeyExists(key)) return REGDB_E_CLASSNOTREG;
  // The verb enumerator is not served: only classes without verbs are.
  return KeyExists(key + "\\Verb") ? E_NOTIMPL : OLEOBJ_E_NOVERBS;
}
