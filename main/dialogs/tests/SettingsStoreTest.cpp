/*
 * Checks the reading and writing of DWORD settings against the real registry under
 * HKEY_CURRENT_USER. Values are written, read back through a default and a range, and the keys
 * behind them are opened directly. The sub-key test needs its key to be absent when it starts, as
 * the first read is what has to create it.
 */
#include "main/dialogs/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

struct ReadCase {
  const char* name;
  bool store;
  LONG stored, defaultValue, minimum, maximum, expected;
};

TEST(SettingsStore, ReadsClampToTheRange) {
  // The default is clamped like a stored value: with nothing stored, 5 in 0..3 reads 3 and -9 in
  // -5..5 reads -5.
  const ReadCase cases[] = {
      {"Missing", false, 0, 5, 0, 3, 3},     {"Missing2", false, 0, -9, -5, 5, -5}, {"Low", true, -7, 1, 0, 10, 0},
      {"High", true, 70, 1, 0, 10, 10},      {"Inside", true, 4, 1, 0, 10, 4},      {"Negative", true, -2, 0, -10, 10, -2},
  };
  for (const auto& c : cases) {
    if (c.store) ASSERT_TRUE(WriteSettingsDword(nullptr, c.name, c.stored));
    EXPECT_EQ(c.expected, ReadSettingsDword(nullptr, c.name, c.defaultValue, c.minimum, c.maximum)) << c.name;
  }
}

TEST(SettingsStore, SubKeysAreRelativePathsMadeOnRead) {
  const std::string path = std::string(kSettingsBasePath) + "WindowPositions\\Scan Control\\";
  EXPECT_FALSE(KeyExists(path));
  EXPECT_EQ(7, ReadSettingsDword("WindowPositions\\Scan Control", "WindowCenterX", 7, -100000, 100000));
  EXPECT_TRUE(KeyExists(path));
  ASSERT_TRUE(WriteSettingsDword("WindowPositions\\Scan Control", "WindowCenterX", -340));
  EXPECT_EQ(-340, ReadSettingsDword("WindowPositions\\Scan Control", "WindowCenterX", 0, -100000, 100000));
  EXPECT_EQ(0, ReadSettingsDword(nullptr, "WindowCenterX", 0, -100000, 100000));  // not in the base key
  DWORD type = 0;
  HKEY key = OpenSettingsKey("WindowPositions\\Scan Control");
  ASSERT_NE(nullptr, key);
  // Without a data buffer the query reports only the type.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "WindowCenterX", nullptr, &type, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  RegCloseKey(key);
}

}  // namespace
