/*
 * Keeps 32-bit settings in the current user's registry; reading and writing both open the key
 * through OpenSettingsKey and close it before returning.
 */
#include "main/dialogs/SettingsStore.h"

#include "dataserver/foundation/SmallString.h"

// A missing key is created, even when the caller only wants to read.
HKEY OpenSettingsKey(const char* subKey) {
  CSmallString path;
  if (!(subKey ? path.Format("%s%s\\", kSettingsBasePath, subKey) : path.Assign(kSettingsBasePath))) return nullptr;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

LONG ReadSettingsDword(const char* subKey, const char* valueName, LONG defaultValue, LONG minimum, LONG maximum) {
  LONG value = defaultValue;
  // A key that cannot be opened, a missing value or one not four bytes long leaves the default.
  if (HKEY key = OpenSettingsKey(subKey)) {
    LONG stored = 0;
    DWORD size = sizeof stored;
    if (RegQueryValueEx(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size) == ERROR_SUCCESS &&
        size == sizeof stored)
      value = stored;
    RegCloseKey(key);
  }
  // The default is clamped too: 0 with a range of 1 to 10 returns 1.
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

BOOL WriteSettingsDword(const char* subKey, const char* valueName, LONG value) {
  HKEY key = OpenSettingsKey(subKey);
  if (!key) return FALSE;
  const LSTATUS status =
      RegSetValueEx(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}
