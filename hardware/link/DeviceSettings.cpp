#include "hardware/link/DeviceSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/WinError.h"
#include "platform/registry/Registry.h"

namespace yrel::hardware {
namespace {

class SettingsKey {
 public:
  explicit SettingsKey(const char* subKey) {
    std::string path = "Software\\Gorm Kvist Pelm GmbH\\Ketra\\";
    if (subKey && *subKey) path += std::string(subKey) + "\\";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key_, nullptr) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~SettingsKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

int ReadSettingInt(const char* subKey, const char* value, int fallback, int minimum, int maximum) {
  SettingsKey key(subKey);
  int result = fallback;
  if (key.get()) {
    BYTE data[4];
    DWORD size = 4, type = 0;
    if (RegQueryValueExA(key.get(), value, nullptr, &type, data, &size) == ERROR_SUCCESS && size == 4)
      std::memcpy(&result, data, 4);
  }
  return std::min(std::max(result, minimum), maximum);
}

bool ReadSettingText(std::string& text, const char* subKey, const char* value, const char* fallback) {
  SettingsKey key(subKey);
  text = fallback ? fallback : "";
  if (!key.get()) return false;
  DWORD size = 0, type = 0;
  if (RegQueryValueExA(key.get(), value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  std::vector<BYTE> data(size + 1, 0);
  if (RegQueryValueExA(key.get(), value, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return false;
  text.assign(reinterpret_cast<const char*>(data.data()), strnlen(reinterpret_cast<const char*>(data.data()), size));
  return true;
}

double ReadSettingDouble(const char* subKey, const char* value, double fallback, double minimum, double maximum) {
  std::string text;
  double result = fallback;
  ReadSettingText(text, subKey, value, "");
  if (std::sscanf(text.c_str(), "%lf", &result) != 1) result = fallback;
  return std::min(std::max(result, minimum), maximum);
}

bool WriteSettingInt(const char* subKey, const char* value, int number) {
  SettingsKey key(subKey);
  return key.get() &&
         RegSetValueExA(key.get(), value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4) == ERROR_SUCCESS;
}

bool WriteSettingText(const char* subKey, const char* value, const char* text) {
  SettingsKey key(subKey);
  const char* data = text ? text : "";
  return key.get() && RegSetValueExA(key.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                     static_cast<DWORD>(std::strlen(data))) == ERROR_SUCCESS;
}

bool WriteSettingDouble(const char* subKey, const char* value, double number, int precision) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.*lf", precision, number);
  return WriteSettingText(subKey, value, text);
}

}  // namespace yrel::hardware
