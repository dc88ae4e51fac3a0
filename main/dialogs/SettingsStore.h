#pragma once
// The per-user settings of the user interface: 32-bit values under
// HKEY_CURRENT_USER "Software\Gorm Kvist Pelm GmbH\Yrel\UI\", optionally in a
// sub-key given as a relative path ("WindowPositions\<name>").
// Any thread; the registry guards itself.
#include "platform/registry/Registry.h"

inline constexpr const char* kSettingsBasePath = "Software\\Gorm Kvist Pelm GmbH\\Yrel\\UI\\";

// The key, made when missing; null when it cannot be opened. The caller closes it.
HKEY OpenSettingsKey(const char* subKey);
// The stored value (its type unchecked) or the default, raised to the minimum
// and then lowered to the maximum.
LONG ReadSettingsDword(const char* subKey, const char* valueName, LONG defaultValue, LONG minimum, LONG maximum);
// True when the value was written as REG_DWORD.
BOOL WriteSettingsDword(const char* subKey, const char* valueName, LONG value);
