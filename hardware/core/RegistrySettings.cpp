#include "hardware/core/RegistrySettings.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "hardware/core/ErrorReport.h"
#include "platform/base/WinError.h"

namespace yrel::hardware {
namespace {

constexpr int kBasePathMessage = 249;

std::string FullPath(const std::string& subkey) { return CRegistrySettings::GetBasePath() + subkey; }

}  // namespace

std::string CRegistrySettings::GetBasePath() { return MessageText(kBasePathMessage) + "\\"; }

HKEY CRegistrySettings::Open(const std::string& subkey, bool create) const {
  HKEY key = nullptr;
  const std::string path = FullPath(subkey);
  if (create) {
    if (RegCreateKeyExA(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return nullptr;
  } else if (RegOpenKeyExA(root_, path.c_str(), 0, access_, &key) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

bool CRegistrySettings::KeyExists(const std::string& subkey) const {
  HKEY key = Open(subkey, false);
  if (!key) return false;
  RegCloseKey(key);
  return true;
}

bool CRegistrySettings::CreateKey(const std::string& subkey) const {
  HKEY key = Open(subkey, true);
  if (!key) return false;
  RegCloseKey(key);
  return true;
}

bool CRegistrySettings::EnumValues(const std::string& subkey, const std::string& name) const {
  HKEY key = Open(subkey, false);
  if (!key) return false;
  bool found = false;
  for (DWORD index = 0; !found; ++index) {
    // A name of 50 characters or more does not fit with its end: it never
    // matches, and the names after it are still compared.
    char valueName[50] = {};
    DWORD length = sizeof(valueName);
    const LSTATUS status = RegEnumValueA(key, index, valueName, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    found = strcasecmp(valueName, name.c_str()) == 0;
  }
  RegCloseKey(key);
  return found;
}

std::string CRegistrySettings::ReadString(const std::string& subkey, const std::string& name) const {
  HKEY key = Open(subkey, true);
  if (!key) return {};
  char text[256] = {};
  DWORD size = sizeof(text) - 1, type = 0;
  std::string value;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ)
    value.assign(text, strnlen(text, size));
  RegCloseKey(key);
  return value;
}

bool CRegistrySettings::WriteString(const std::string& subkey, const std::string& name,
                                    const std::string& text) const {
  HKEY key = Open(subkey, true);
  if (!key) return false;
  LSTATUS status;
  if (text.empty())
    status = RegDeleteValueA(key, name.c_str());
  else
    status = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD(text.size()));
  const bool closed = RegCloseKey(key) == ERROR_SUCCESS;
  return (status == ERROR_SUCCESS || (text.empty() && status == ERROR_FILE_NOT_FOUND)) && closed;
}

long CRegistrySettings::ReadLong(const std::string& subkey, const std::string& name) const {
  HKEY key = Open(subkey, true);
  if (!key) return 0;
  DWORD value = 0, size = sizeof(value), type = 0;
  const bool ok = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                      ERROR_SUCCESS &&
                  type == REG_DWORD;
  RegCloseKey(key);
  return ok ? long(int32_t(value)) : 0;
}

bool CRegistrySettings::WriteLong(const std::string& subkey, const std::string& name, long value) const {
  HKEY key = Open(subkey, true);
  if (!key) return false;
  const DWORD word = DWORD(value);
  const LSTATUS status = RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word),
                                        sizeof(word));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

double CRegistrySettings::ReadDouble(const std::string& subkey, const std::string& name) const {
  const std::string text = ReadString(subkey, name);
  double value = 0.0;
  if (text.empty() || std::sscanf(text.c_str(), "%lf", &value) != 1) return 0.0;
  return value;
}

bool CRegistrySettings::WriteDouble(const std::string& subkey, const std::string& name, double value) const {
  char text[64];
  std::snprintf(text, sizeof text, "%le", value);
  return WriteString(subkey, name, text);
}

}  // namespace yrel::hardware
