#include "automation/core/SettingsRegistry.h"

#include <cstdio>
#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "platform/base/WinPrintf.h"
#include "platform/registry/Registry.h"

namespace {

// The section's key, opened or created with all rights; null when that fails.
HKEY OpenSection(LPCSTR section) {
  CString path = KqvMakerKey();
  if (section && *section) path = path + "\\" + section;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return nullptr;
  return key;
}

}  // namespace

CString KqvMakerKey() { return KqvLoadString(IDS_MAKER_KEY, "Software\\Gorm Kvist Pelm GmbH"); }

DWORD KqvGetRegistryDword(LPCSTR section, LPCSTR name) {
  HKEY key = OpenSection(section);
  if (!key) return 0;
  DWORD type = 0, value = 0, size = sizeof value;
  const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : 0;
}

void KqvSetRegistryDword(LPCSTR section, LPCSTR name, DWORD value) {
  HKEY key = OpenSection(section);
  if (!key) return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

CString KqvReadRegistryString(LPCSTR section, LPCSTR name) {
  HKEY key = OpenSection(section);
  if (!key) return CString();
  char text[1024] = {};
  DWORD type = 0, size = sizeof(text) - 1;
  const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return CString();
  return CString(text);
}

void KqvWriteRegistryString(LPCSTR section, LPCSTR name, LPCSTR value) {
  HKEY key = OpenSection(section);
  if (!key) return;
  const char* text = value ? value : "";
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
}

double KqvReadRegistryDouble(LPCSTR section, LPCSTR name) {
  const CString text = KqvReadRegistryString(section, name);
  double value = 0.0;
  if (text.IsEmpty() || std::sscanf(text, "%lf", &value) != 1) return 0.0;
  return value;
}

void KqvWriteRegistryDouble(LPCSTR section, LPCSTR name, double value) {
  char text[64];
  _snprintf(text, sizeof text, "%le", value);
  KqvWriteRegistryString(section, name, text);
}
