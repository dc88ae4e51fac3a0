/*
 * Checks the settings store by writing values and reading them back, covering limits, defaults and
 * conversion between text and numbers.
 */
#include <gtest/gtest.h>

#include "hardware/link/DeviceSettings.h"

using namespace yrel::hardware;

namespace {

// Stored values are clamped, so -1 becomes 0 and 500 becomes 100, while an absent value yields the
// default 8319.
TEST(DeviceSettings, IntegersAreLimitedAndMissingValuesGiveTheDefault) {
  struct Case {
    const char* value;
    bool store;
    int stored, fallback, minimum, maximum, expected;
  } cases[] = {
      {"AotfPolarityVector", true, -1, 8319, 0, 0x7FFFFFFF, 0},
      {"AotfPolarityVector", true, 0x207F, 8319, 0, 0x7FFFFFFF, 0x207F},
      {"Missing", false, 0, 8319, 0, 0x7FFFFFFF, 8319},
      {"Trace", true, 500, 0, 0, 100, 100},
  };
  for (const auto& c : cases) {
    // Rows with store false rely on the name never having been written.
    if (c.store) ASSERT_TRUE(WriteSettingInt("YrelDsp", c.value, c.stored));
    EXPECT_EQ(ReadSettingInt("YrelDsp", c.value, c.fallback, c.minimum, c.maximum), c.expected) << c.value;
  }
}

TEST(DeviceSettings, TextsAndDoubles) {
  ASSERT_TRUE(WriteSettingDouble("Test", "Delay", 0.125, 3));
  std::string text;
  EXPECT_TRUE(ReadSettingText(text, "Test", "Delay", "x"));
  EXPECT_EQ(text, "0.125");
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Test", "Delay", 1.0, 0.0, 10.0), 0.125);
  ASSERT_TRUE(WriteSettingText("Test", "Word", "abc"));
  // The text abc is no number, so the read gives the default 2.5.
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Test", "Word", 2.5, 0.0, 10.0), 2.5);
  // A missing text returns false but still fills in the fallback.
  EXPECT_FALSE(ReadSettingText(text, "Test", "Absent", "fallback"));
  EXPECT_EQ(text, "fallback");
}

}  // namespace
