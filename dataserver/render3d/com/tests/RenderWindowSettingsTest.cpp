// The render windows' user settings against the test's own registry:
// defaults when nothing is stored, stored values brought into range on
// reading, held values and their stored form, and the ratio held within
// the same range as it is read.
#include "dataserver/render3d/com/RenderWindowSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/registry/Registry.h"

namespace {

// Writes raw values under one HKEY_CURRENT_USER key, has a fresh settings object load them and
// compares what its getters answer; in the other direction it holds values on an object, stores
// them and reads the key back. The raw helpers go straight to the registry, so a mistake made
// alike in the class's reading and writing still shows. The key outlives a single test, so the
// fixture deletes it before and after each one.
const char* const kKey = "Software\\Gorm Kvist Pelm GmbH\\Yrel3D";

void PutRaw(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  // RegCreateKeyExA opens the key when it already exists, so the loops below can put one value
  // after another under the same name.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}
// The size counts the terminating null that belongs to REG_SZ data: "0.25" is written as 5 bytes.
void PutText(const char* name, const std::string& text) {
  PutRaw(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}
void PutDword(const char* name, LONG value) { PutRaw(name, REG_DWORD, &value, sizeof value); }

// A missing key, a missing value or a value of another type all give the empty text.
std::string StoredText(const char* name) {
  char buffer[64] = {};
  DWORD size = sizeof buffer, type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return type == REG_SZ ? buffer : "";
}
LONG StoredDword(const char* name) {
  // Stays -99 when there is no such value, which cannot be mistaken for a stored 0 or 1.
  LONG value = -99;
  DWORD size = sizeof value, type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -99;
  RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

class RenderWindowSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
  using S = CRenderWindowSettings;
};

TEST_F(RenderWindowSettingsTest, NothingStoredGivesTheDefaults) {
  S settings;
  settings.Load();
  const BOOL expected[S::kFlagCount] = {0, 0, 1, 1, 1, 0, 0, 0};
  for (int i = 0; i < S::kFlagCount; ++i) EXPECT_EQ(settings.GetFlag(i), expected[i]) << S::NameOf(i);
  EXPECT_DOUBLE_EQ(settings.GetRatio(), 0.8);
}

// Flags are clamped, not tested for nonzero: 5 reads as 1, but -3 reads as 0. For the ratio, text
// that is no number gives the default 0.8, while "nan" gives the lower bound 0.0.
TEST_F(RenderWindowSettingsTest, StoredValuesAreBroughtIntoRange) {
  const struct {
    LONG stored;
    BOOL read;
  } flags[] = {{5, 1}, {-3, 0}, {1, 1}, {0, 0}};
  for (const auto& c : flags) {
    PutDword("HwUseDisplayLists", c.stored);
    S settings;
    settings.Load();
    EXPECT_EQ(settings.GetFlag(S::kHwUseDisplayLists), c.read) << c.stored;
  }
  const struct {
    const char* stored;
    double read;
  } ratios[] = {{"abc", 0.8}, {"-1", 0.0}, {"5000", 1000.0}, {"0.25", 0.25}, {"nan", 0.0}};
  for (const auto& c : ratios) {
    PutText("HwVideoMemoryUsageRatio", c.stored);
    S settings;
    settings.Load();
    EXPECT_DOUBLE_EQ(settings.GetRatio(), c.read) << c.stored;
  }
}

TEST_F(RenderWindowSettingsTest, HeldValuesAreStoredForWindowsMadeLater) {
  S settings;
  // Held 2 becomes 1 in the registry but VARIANT_TRUE, which is -1, through the COM getter.
  settings.HoldFlag(S::kBenchmarkDisplay, 2);
  VARIANT_BOOL value = VARIANT_FALSE;
  ASSERT_EQ(settings.GetFlag(S::kBenchmarkDisplay, &value), S_OK);
  EXPECT_EQ(value, VARIANT_TRUE);
  ASSERT_EQ(settings.StoreFlag(S::kBenchmarkDisplay), S_OK);
  EXPECT_EQ(StoredDword("BenchmarkDisplay"), 1);
  EXPECT_EQ(settings.GetFlag(S::kBenchmarkDisplay, nullptr), E_INVALIDARG);
  settings.HoldRatio(1.5);
  ASSERT_EQ(settings.StoreRatio(), S_OK);
  EXPECT_EQ(StoredText("HwVideoMemoryUsageRatio"), "1.5000");
  S later;
  later.Load();
  EXPECT_EQ(later.GetFlag(S::kBenchmarkDisplay), 1);
  EXPECT_DOUBLE_EQ(later.GetRatio(), 1.5);
}

TEST_F(RenderWindowSettingsTest, AHeldRatioIsBroughtIntoTheRangeItIsReadIn) {
  const struct {
    double put, held;
  } cases[] = {{-2.0, 0.0}, {5000.0, 1000.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {0.5, 0.5}};
  for (const auto& c : cases) {
    S settings;
    settings.HoldRatio(c.put);
    // Starts outside the range, so a getter that wrote nothing would fail each case.
    double held = -1;
    ASSERT_EQ(settings.GetRatio(&held), S_OK);
    EXPECT_DOUBLE_EQ(held, c.held) << c.put;
  }
}

}  // namespace
