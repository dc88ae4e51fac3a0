#pragma once
// A fresh key for one test, below HKEY_CURRENT_USER\Software\Tests and named
// after the test, removed with everything below it when the test ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/Registry.h"

class ScratchKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::string("Software\\Tests\\") + info->test_suite_name() + "." + info->name();
    SHDeleteKey(HKEY_CURRENT_USER, path_.c_str());
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    SHDeleteKey(HKEY_CURRENT_USER, path_.c_str());
  }

  // Writes a REG_SZ value with its terminator.
  static LONG SetText(HKEY key, const char* name, const std::string& text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
  }
  // The REG_SZ value without its terminator, or "<error N>".
  static std::string Text(HKEY key, const char* name) {
    char buffer[1024];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    LONG error = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (error != ERROR_SUCCESS) return "<error " + std::to_string(error) + ">";
    if (type != REG_SZ || size == 0) return "<type " + std::to_string(type) + ">";
    return std::string(buffer, size - 1);
  }

  std::string path_;  // below HKEY_CURRENT_USER
  HKEY key_ = nullptr;
};
