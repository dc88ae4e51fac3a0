#include "diagram/module/RegistryWriter.h"

#include <string>
#include <vector>

#include "platform/base/Directory.h"
#include "platform/base/Module.h"
#include "platform/com/HResult.h"

namespace {

constexpr DWORD kModulePathLength = 260;

// Keys opened by one writer call, closed when it ends.
class OpenKeys {
 public:
  ~OpenKeys() {
    for (HKEY key : m_keys) RegCloseKey(key);
  }
  // Creates root\path; null on failure.
  HKEY Create(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return nullptr;
    m_keys.push_back(key);
    return key;
  }
  HKEY Open(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
    m_keys.push_back(key);
    return key;
  }

 private:
  std::vector<HKEY> m_keys;
};

bool SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

// The default value of key\subKey (created).
bool SetDefault(OpenKeys& keys, HKEY key, const char* subKey, const std::string& text) {
  HKEY sub = keys.Create(key, subKey);
  return sub && SetText(sub, nullptr, text);
}

std::string VersionedProgId(const char* progId, DWORD major, DWORD minor) {
  return std::string(progId) + "." + std::to_string(static_cast<long>(major)) + "." +
         std::to_string(static_cast<long>(minor));
}

// The ProgID keys: versioned = description with CLSID (and Insertable), the
// plain one = description with CLSID and CurVer.
bool WriteProgIds(OpenKeys& keys, const std::string& versioned, const char* progId, const std::string& description,
                  const std::string& clsidText) {
  HKEY key = keys.Create(HKEY_CLASSES_ROOT, versioned);
  if (!key || !SetText(key, nullptr, description) || !SetDefault(keys, key, "CLSID", clsidText)) return false;
  key = keys.Create(HKEY_CLASSES_ROOT, progId);
  return key && SetText(key, nullptr, description) && SetDefault(keys, key, "CLSID", clsidText) &&
         SetDefault(keys, key, "CurVer", versioned);
}

bool WriteThreadingModel(OpenKeys& keys, HKEY classKey, const char* threadingModel) {
  if (!threadingModel) return true;
  HKEY server = keys.Open(classKey, "InprocServer32");
  return server && SetText(server, "ThreadingModel", threadingModel);
}

// Deletion results that count as removed: done, not found, bad key.
bool Removed(LONG result) { return result == ERROR_SUCCESS || result == 2 || result == 1010; }

}  // namespace

std::string RegistryModulePath() {
  char name[kModulePathLength] = {};
  GetModuleFileNameA(yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&RegistryModulePath)), name,
                     kModulePathLength);
  char shortName[kModulePathLength] = {};
  DWORD length = GetShortPathNameA(name, shortName, kModulePathLength);
  return length > 0 && length < kModulePathLength ? std::string(shortName) : std::string(name);
}

HRESULT RegisterControlClass(REFCLSID clsid, const char* progId, const char* description, DWORD toolboxBitmap,
                             DWORD miscStatus, const GUID* libid, DWORD progIdMajor, DWORD progIdMinor,
                             WORD typeLibMajor, WORD typeLibMinor, BOOL insertable, const char* threadingModel) {
  const std::string clsidText = yrel::com::GuidToString(clsid);
  const std::string libidText = libid ? yrel::com::GuidToString(*libid) : std::string();
  const std::string path = RegistryModulePath();
  const std::string text = description ? description : clsidText;
  const std::string toolbox = path + ", " + std::to_string(static_cast<int>(toolboxBitmap));
  const std::string misc = std::to_string(static_cast<long>(miscStatus));
  const std::string version = std::to_string(typeLibMajor) + "." + std::to_string(typeLibMinor);

  OpenKeys keys;
  HKEY classKey = keys.Create(HKEY_CLASSES_ROOT, "CLSID\\" + clsidText);
  if (!classKey) return E_FAIL;
  std::string versioned;
  if (progIdMajor > 0 && progId) versioned = VersionedProgId(progId, progIdMajor, progIdMinor);
  if (!SetText(classKey, nullptr, text) || !SetDefault(keys, classKey, "ProgID", versioned) ||
      !SetDefault(keys, classKey, "InprocServer32", path) || !SetDefault(keys, classKey, "ToolboxBitmap32", toolbox) ||
      !SetDefault(keys, classKey, "MiscStatus", "0") || !SetDefault(keys, classKey, "MiscStatus\\1", misc) ||
      !SetDefault(keys, classKey, "Control", "0") || !SetDefault(keys, classKey, "TypeLib", libidText) ||
      !SetDefault(keys, classKey, "Version", version))
    return E_FAIL;
  if (!versioned.empty() && !WriteProgIds(keys, versioned, progId, text, clsidText)) return E_FAIL;
  if (insertable) {
    if (!versioned.empty() && !SetDefault(keys, HKEY_CLASSES_ROOT, (versioned + "\\Insertable").c_str(), ""))
      return E_FAIL;
    if (!SetDefault(keys, classKey, "Insertable", "")) return E_FAIL;
  }
  return WriteThreadingModel(keys, classKey, threadingModel) ? S_OK : E_FAIL;
}

HRESULT RegisterObjectClass(REFCLSID clsid, const char* progId, const char* description, const GUID* libid,
                            DWORD progIdMajor, DWORD progIdMinor, const char* threadingModel) {
  const std::string clsidText = yrel::com::GuidToString(clsid);
  const std::string path = RegistryModulePath();
  const std::string text = description ? description : clsidText;
  OpenKeys keys;
  HKEY classKey = keys.Create(HKEY_CLASSES_ROOT, "CLSID\\" + clsidText);
  if (!classKey || !SetText(classKey, nullptr, text) || !SetDefault(keys, classKey, "InprocServer32", path))
    return E_FAIL;
  if (libid && !SetDefault(keys, classKey, "TypeLib", yrel::com::GuidToString(*libid))) return E_FAIL;
  if (progIdMajor > 0 && progId &&
      !WriteProgIds(keys, VersionedProgId(progId, progIdMajor, progIdMinor), progId, text, clsidText))
    return E_FAIL;
  return WriteThreadingModel(keys, classKey, threadingModel) ? S_OK : E_FAIL;
}

HRESULT UnregisterClass(REFCLSID clsid, const char* progId, DWORD progIdMajor, DWORD progIdMinor) {
  bool removed = Removed(DeleteKeyTree(HKEY_CLASSES_ROOT, ("CLSID\\" + yrel::com::GuidToString(clsid)).c_str()));
  if (progIdMajor > 0) {
    if (!progId) return removed ? S_OK : E_FAIL;
    removed &= Removed(DeleteKeyTree(HKEY_CLASSES_ROOT, VersionedProgId(progId, progIdMajor, progIdMinor).c_str()));
  }
  if (progId) removed &= Removed(DeleteKeyTree(HKEY_CLASSES_ROOT, progId));
  return removed ? S_OK : E_FAIL;
}

LONG DeleteKeyTree(HKEY parent, const char* name) {
  HKEY key = nullptr;
  LONG result = RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key);
  if (result != ERROR_SUCCESS) return result;
  for (;;) {
    // Always the first subkey: each deletion renumbers the rest.
    char child[256];
    DWORD length = sizeof child;
    result = RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) break;
    result = DeleteKeyTree(key, child);
    if (result != ERROR_SUCCESS) break;
  }
  RegCloseKey(key);
  if (result == 259 || result == 1010) result = RegDeleteKeyA(parent, name);
  return result;
}
