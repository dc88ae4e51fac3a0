// The server's registry accessor (texts, numbers, doubles, value lookup)
// and the millisecond deadline on the test clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "hardware/core/RegistrySettings.h"
#include "hardware/core/Timeout.h"
#include "hardware/testing/KeptRegistryTree.h"
#include "platform/base/ManualClock.h"

namespace yrel::hardware {
namespace {

const CRegistrySettings& User() {
  static const CRegistrySettings user(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  return user;
}

// The maker's key without the closing backslash of the base path.
std::string MakerKey() {
  std::string path = CRegistrySettings::GetBasePath();
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

// Each test finds the server's user settings as they were before it.
class RegistrySettingsTest : public ::testing::Test {
 protected:
  testing::KeptRegistryTree kept_{HKEY_CURRENT_USER, MakerKey()};
};

// The other programs and the installer find the server's values under the
// maker's key of the system.
TEST_F(RegistrySettingsTest, ValuesLiveUnderTheMakersKey) {
  EXPECT_EQ(CRegistrySettings::GetBasePath(), "Software\\Gorm Kvist Pelm GmbH\\");
  ASSERT_TRUE(User().WriteLong("Ketra\\StepDAC", "Steps", 77));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Ketra\\StepDAC", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Steps", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(value, 77u);
}

TEST_F(RegistrySettingsTest, AMissingValueReadsEmptyAndCreatesTheKey) {
  EXPECT_FALSE(User().KeyExists("Ketra\\Fresh"));
  EXPECT_EQ(User().ReadString("Ketra\\Fresh", "Nothing"), "");
  EXPECT_TRUE(User().KeyExists("Ketra\\Fresh"));
  EXPECT_EQ(User().ReadLong("Ketra\\Fresh", "Nothing"), 0);
  EXPECT_EQ(User().ReadDouble("Ketra\\Fresh", "Nothing"), 0.0);
}

TEST_F(RegistrySettingsTest, AnEmptyTextRemovesTheValue) {
  ASSERT_TRUE(User().WriteString("Ketra\\Texts", "Name", "objective"));
  EXPECT_EQ(User().ReadString("Ketra\\Texts", "Name"), "objective");
  EXPECT_TRUE(User().EnumValues("Ketra\\Texts", "NAME"));
  EXPECT_TRUE(User().WriteString("Ketra\\Texts", "Name", ""));
  EXPECT_EQ(User().ReadString("Ketra\\Texts", "Name"), "");
  EXPECT_FALSE(User().EnumValues("Ketra\\Texts", "Name"));
  // Deleting what is not there is no failure.
  EXPECT_TRUE(User().WriteString("Ketra\\Texts", "Name", ""));
}

// Value names are looked up through a buffer of 50 characters: a name of 49
// still matches, one of 50 never does, and a name after it is still found.
TEST_F(RegistrySettingsTest, LongValueNamesNeverMatch) {
  const std::string fits(49, 'f'), tooLong(50, 'g');
  ASSERT_TRUE(User().WriteLong("Ketra\Names", tooLong, 1));
  ASSERT_TRUE(User().WriteLong("Ketra\Names", fits, 2));
  ASSERT_TRUE(User().WriteLong("Ketra\Names", "After", 3));
  EXPECT_TRUE(User().EnumValues("Ketra\Names", std::string(49, 'F')));
  EXPECT_FALSE(User().EnumValues("Ketra\Names", tooLong));
  EXPECT_TRUE(User().EnumValues("Ketra\Names", "after"));
  EXPECT_EQ(User().ReadLong("Ketra\Names", tooLong), 1) << "the value itself is there";
}

TEST_F(RegistrySettingsTest, DoublesRoundTripAsText) {
  const double values[] = {0.5, -12.25, 0.0, 1e-7, 3.0e12, 0.003424657534246575};
  for (double value : values) {
    ASSERT_TRUE(User().WriteDouble("Ketra\\Doubles", "Value", value));
    char expected[64];
    std::snprintf(expected, sizeof expected, "%le", value);
    EXPECT_EQ(User().ReadString("Ketra\\Doubles", "Value"), expected);
    // "%le" keeps six decimals of the mantissa.
    EXPECT_NEAR(User().ReadDouble("Ketra\\Doubles", "Value"), value, std::abs(value) * 1e-6) << value;
  }
}

TEST_F(RegistrySettingsTest, ValuesOfAnotherTypeReadAsNothing) {
  struct Case {
    const char* text;
    double asDouble;
  } cases[] = {
      {"2.5", 2.5},          // written by hand in "%lf" form
      {"7", 7.0},
      {"fast", 0.0},         // no number
      {" -1.5e2 ", -150.0},  // leading blanks are skipped
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(User().WriteString("Ketra\\Mixed", "Value", c.text));
    EXPECT_EQ(User().ReadDouble("Ketra\\Mixed", "Value"), c.asDouble) << c.text;
    EXPECT_EQ(User().ReadLong("Ketra\\Mixed", "Value"), 0) << c.text;  // REG_SZ is no REG_DWORD
  }
  ASSERT_TRUE(User().WriteLong("Ketra\\Mixed", "Number", 42));
  EXPECT_EQ(User().ReadLong("Ketra\\Mixed", "Number"), 42);
  EXPECT_EQ(User().ReadDouble("Ketra\\Mixed", "Number"), 0.0);  // REG_DWORD is no text
  EXPECT_EQ(User().ReadString("Ketra\\Mixed", "Number"), "");
}

TEST(TimeoutTest, ExpiresOnlyAfterMoreThanItsTime) {
  platform::ManualClock clock;
  CTimeout timeout(100);
  EXPECT_FALSE(timeout.IsExpired());
  clock.Advance(100);
  EXPECT_FALSE(timeout.IsExpired());
  clock.Advance(1);
  EXPECT_TRUE(timeout.IsExpired());
  CTimeout none(0);
  EXPECT_FALSE(none.IsExpired());
  clock.Advance(1);
  EXPECT_TRUE(none.IsExpired());
}

TEST(TimeoutTest, TheTickCountWrapsHarmlessly) {
  // Starts 50 ms before the 32-bit tick count wraps.
  platform::ManualClock clock((uint64_t(1) << 32) - 50);
  CTimeout timeout(80);
  clock.Advance(60);  // past the wrap
  EXPECT_FALSE(timeout.IsExpired());
  clock.Advance(21);
  EXPECT_TRUE(timeout.IsExpired());
}

}  // namespace
}  // namespace yrel::hardware
