#pragma once
// Per-user settings of the hardware server's devices, under
// HKEY_CURRENT_USER\Software\Gorm Kvist Pelm GmbH\Ketra\<sub-key>. Each call
// opens (creating when missing) and closes the key; any thread.
#include <string>

namespace yrel::hardware {

int ReadSettingInt(const char* subKey, const char* value, int fallback, int minimum, int maximum);
bool ReadSettingText(std::string& text, const char* subKey, const char* value, const char* fallback);
double ReadSettingDouble(const char* subKey, const char* value, double fallback, double minimum, double maximum);
bool WriteSettingInt(const char* subKey, const char* value, int number);
bool WriteSettingText(const char* subKey, const char* value, const char* text);
bool WriteSettingDouble(const char* subKey, const char* value, double number, int precision);

}  // namespace yrel::hardware
