// The integration-time options in the current user's registry.
#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "scan/parameters/ScanOptions.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

class ScanOptionsTest : public ::testing::Test {
 protected:
  // Clears both values, so each test starts without stored options. TearDown runs the same steps,
  // and nothing a test wrote outlasts it.
  void SetUp() override {
    path.SetBasePath(CScanOptions::kSettingsPath);
    Remove("UseMaximumPossibleIntegrationTime");
    Remove("IntegrationTimeRatio");
  }
  void TearDown() override { SetUp(); }
  void Remove(const char* name) {
    HKEY key = path.OpenKey(nullptr);
    ASSERT_NE(key, nullptr);
    // The result is ignored because the value is often absent, which is the state wanted here.
    RegDeleteValueA(key, name);
    RegCloseKey(key);
  }
  CRegistryPath path;
};

TEST_F(ScanOptionsTest, MissingValuesReadAsTheDefaults) {
  EXPECT_EQ(CScanOptions::ReadUseMaximumPossibleIntegrationTime(), 1);
  EXPECT_DOUBLE_EQ(CScanOptions::ReadDefaultIntegrationTimeRatio(), 0.7);
}

TEST_F(ScanOptionsTest, StoredRatioTextsAreParsedAndLimited) {
  const struct {
    const char* text;
    // Numbers outside 0 to 1 move to the nearer limit, so 1.5 reads as 1.0. Text that is no number
    // gives the default 0.7, while "nan" ends at 0.0.
    double read;
  } cases[] = {{"0.25", 0.25}, {"1.5", 1.0}, {"-0.5", 0.0}, {"not a number", 0.7}, {"nan", 0.0}, {"", 0.7}};
  for (const auto& c : cases) {
    ASSERT_TRUE(path.WriteString(nullptr, "IntegrationTimeRatio", c.text));
    EXPECT_DOUBLE_EQ(CScanOptions::ReadDefaultIntegrationTimeRatio(), c.read) << c.text;
  }
}

TEST_F(ScanOptionsTest, WritesStoreAFlagAndSixDecimals) {
  ASSERT_TRUE(CScanOptions::WriteDefaultIntegrationTimeRatio(0.25));
  CSafeString text;
  ASSERT_TRUE(path.ReadString(text, nullptr, "IntegrationTimeRatio", ""));
  EXPECT_STREQ(text, "0.250000");
  ASSERT_TRUE(CScanOptions::WriteUseMaximumPossibleIntegrationTime(7));
  // The default of -1 and the wide limits let a missing value or an unreduced 7 show as such.
  EXPECT_EQ(path.ReadLong(nullptr, "UseMaximumPossibleIntegrationTime", -1, -100, 100), 1);
  EXPECT_EQ(CScanOptions::ReadUseMaximumPossibleIntegrationTime(), 1);
  ASSERT_TRUE(CScanOptions::WriteUseMaximumPossibleIntegrationTime(0));
  EXPECT_EQ(CScanOptions::ReadUseMaximumPossibleIntegrationTime(), 0);
  // Stores 5 past the option's own writer, so only the reader can bring it down to 1.
  ASSERT_TRUE(path.WriteLong(nullptr, "UseMaximumPossibleIntegrationTime", 5));
  EXPECT_EQ(CScanOptions::ReadUseMaximumPossibleIntegrationTime(), 1) << "limited to 0..1";
}

}  // namespace
