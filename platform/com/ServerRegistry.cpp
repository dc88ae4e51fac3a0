#include "platform/com/ServerRegistry.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"
#include "platform/registry/Registry.h"

namespace yrel::com {
namespace {

std::string ClassKey(REFCLSID clsid) { return "CLSID\\" + GuidToString(clsid); }

bool WriteValue(HKEY root, const std::string& key, const char* name, const char* value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS)
    return false;
  LSTATUS status = ERROR_SUCCESS;
  if (value)
    status = RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>(std::strlen(value) + 1));
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

bool WriteDefault(const std::string& key, const char* value) { return WriteValue(HKEY_CLASSES_ROOT, key, nullptr, value); }

void DeleteTree(const std::string& key) { SHDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str()); }

std::string VersionKey(const TypeLibraryId& library) {
  char version[32];
  std::snprintf(version, sizeof version, "%x.%x", library.major, library.minor);
  return "TypeLib\\" + GuidToString(library.libid) + "\\" + version;
}

// Removes a ProgID key only when it still names this class, so unregistering
// one server never takes away another's name.
void DeleteProgIdOf(const char* progId, REFCLSID clsid) {
  if (!progId || !IsValidProgId(progId)) return;
  CLSID named;
  if (ClassIdFromProgId(progId, &named) == S_OK && named == clsid) DeleteTree(progId);
}

}  // namespace

// The default value of HKEY_CLASSES_ROOT\<key>, or false.
bool ReadClassesRootDefault(const std::string& key, std::string* value) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  LSTATUS status = RegQueryValueExA(handle, nullptr, nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    RegCloseKey(handle);
    return false;
  }
  std::vector<char> data(size + 1, 0);
  status = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return false;
  *value = std::string(data.data());
  return true;
}


bool IsValidProgId(const std::string& progId) {
  if (progId.empty() || progId.size() > 39) return false;
  return progId.find('\\') == std::string::npos && progId[0] != '{';
}

HRESULT ClassIdFromProgId(const std::string& progId, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  if (!progId.empty() && progId[0] == '{') return GuidFromString(progId.c_str(), clsid) ? S_OK : CO_E_CLASSSTRING;
  if (!IsValidProgId(progId)) return CO_E_CLASSSTRING;
  std::string text;
  if (!ReadClassesRootDefault(progId + "\\CLSID", &text)) {
    // A version-independent name may only point at its current version.
    std::string current;
    if (!ReadClassesRootDefault(progId + "\\CurVer", &current) || !IsValidProgId(current) ||
        !ReadClassesRootDefault(current + "\\CLSID", &text))
      return CO_E_CLASSSTRING;
  }
  return GuidFromString(text.c_str(), clsid) ? S_OK : REGDB_E_INVALIDVALUE;
}

HRESULT ProgIdFromClassId(REFCLSID clsid, std::string* progId) {
  if (!ReadClassesRootDefault(ClassKey(clsid) + "\\ProgID", progId) || progId->empty()) return REGDB_E_CLASSNOTREG;
  return S_OK;
}

HRESULT InprocServerPath(REFCLSID clsid, std::string* path) {
  if (!ReadClassesRootDefault(ClassKey(clsid) + "\\InprocServer32", path) || path->empty()) return REGDB_E_CLASSNOTREG;
  return S_OK;
}

HRESULT RegisterServerClass(const ClassRegistration& entry, const char* modulePath) {
  if (!modulePath) return E_INVALIDARG;
  for (const char* name : {entry.progId, entry.versionIndependentProgId})
    if (name && !IsValidProgId(name)) return SELFREG_E_CLASS;
  const std::string key = ClassKey(entry.clsid);
  const std::string clsidText = GuidToString(entry.clsid);
  const char* description = entry.description ? entry.description : "";
  bool ok = WriteDefault(key, description) && WriteDefault(key + "\\InprocServer32", modulePath);
  if (ok && entry.threadingModel)
    ok = WriteValue(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel", entry.threadingModel);
  if (ok && entry.progId) ok = WriteDefault(key + "\\ProgID", entry.progId);
  if (ok && entry.versionIndependentProgId)
    ok = WriteDefault(key + "\\VersionIndependentProgID", entry.versionIndependentProgId);
  if (ok && entry.typeLibrary) ok = WriteDefault(key + "\\TypeLib", GuidToString(*entry.typeLibrary).c_str());
  if (ok) ok = WriteDefault(key + "\\Programmable", nullptr);
  if (ok && entry.progId)
    ok = WriteDefault(entry.progId, description) && WriteDefault(std::string(entry.progId) + "\\CLSID", clsidText.c_str());
  if (ok && entry.versionIndependentProgId) {
    const std::string vi = entry.versionIndependentProgId;
    ok = WriteDefault(vi, description) && WriteDefault(vi + "\\CLSID", clsidText.c_str());
    if (ok && entry.progId && vi != entry.progId) ok = WriteDefault(vi + "\\CurVer", entry.progId);
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServerClass(const ClassRegistration& entry) {
  DeleteProgIdOf(entry.progId, entry.clsid);
  DeleteProgIdOf(entry.versionIndependentProgId, entry.clsid);
  DeleteTree(ClassKey(entry.clsid));
  return S_OK;
}

HRESULT RegisterTypeLibrary(const TypeLibraryId& library, const char* modulePath, const char* helpDirectory) {
  if (!modulePath) return E_INVALIDARG;
  const std::string key = VersionKey(library);
  char locale[16];
  std::snprintf(locale, sizeof locale, "%lx", static_cast<unsigned long>(library.locale));
  bool ok = WriteDefault(key, library.name ? library.name : "") && WriteDefault(key + "\\FLAGS", "0") &&
            WriteDefault(key + "\\" + locale + "\\win32", modulePath) &&
            (!helpDirectory || WriteDefault(key + "\\HELPDIR", helpDirectory));
  return ok ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryId& library) {
  const std::string key = VersionKey(library);
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
  RegCloseKey(handle);
  DeleteTree(key);
  // The library key goes with its last version.
  const std::string libraryKey = "TypeLib\\" + GuidToString(library.libid);
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, libraryKey.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
    DWORD subKeys = 0;
    RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(handle);
    if (subKeys == 0) DeleteTree(libraryKey);
  }
  return S_OK;
}

}  // namespace yrel::com

using namespace yrel::com;

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  return ClassIdFromProgId(Utf16ToUtf8(std::u16string_view(progId)), clsid);
}

HRESULT CLSIDFromProgIDEx(LPCOLESTR progId, LPCLSID clsid) { return CLSIDFromProgID(progId, clsid); }

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::string text;
  HRESULT hr = ProgIdFromClassId(clsid, &text);
  if (FAILED(hr)) return hr;
  std::u16string wide = Utf8ToUtf16(text);
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (!out) return E_OUTOFMEMORY;
  std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  *progId = out;
  return S_OK;
}
