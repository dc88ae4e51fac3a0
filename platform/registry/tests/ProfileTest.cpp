/*
 * Exercises the profile functions, which keep an application's settings as registry values, one
 * key per section. Entries are written and read back through those functions, while RawValue looks
 * at the same place through the plain registry calls to check the stored type or that a value is
 * gone. The last test groups writes in a HiveBatch and closes the hive, so that later reads come
 * from the file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/registry/Hive.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"

using namespace yrel::platform;

namespace {

// Uses the running test's name as the application name, so tests that write the same section and
// entry names do not see each other's values.
ProfileLocation Location() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return {"Gorm Kvist Pelm GmbH", std::string("Profile.") + info->name()};
}

// The raw value at HKCU\Software\<company>\<application>\<section>.
LONG RawValue(const ProfileLocation& where, const char* section, const char* entry, DWORD* type) {
  std::string path = "Software\\" + where.company + "\\" + where.application + "\\" + section;
  HKEY key = nullptr;
  LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
  if (error) return error;
  // Null data and null size ask only for existence and type. An error from the open and one from
  // the query reach the caller alike.
  error = RegQueryValueEx(key, entry, nullptr, type, nullptr, nullptr);
  RegCloseKey(key);
  return error;
}

}  // namespace

TEST(Profile, EntriesRoundTripUnderTheApplicationKey) {
  ProfileLocation where = Location();
  ASSERT_TRUE(WriteProfileInt(where, "Histogram", "Bins", -256));
  ASSERT_TRUE(WriteProfileString(where, "Topography", "Palette", "Fire µ"));
  const BYTE placement[] = {1, 0, 2, 0, 0xFF};
  ASSERT_TRUE(WriteProfileBinary(where, "Settings", "WindowPlacement", placement, sizeof placement));

  // The value comes back unsigned, so -256 arrives as 0xFFFFFF00 and the cast restores its sign.
  // Section and entry are spelt in another case on purpose.
  EXPECT_EQ(static_cast<INT>(GetProfileInt(where, "histogram", "BINS", 0)), -256);
  EXPECT_EQ(GetProfileString(where, "TOPOGRAPHY", "palette", "none"), "Fire µ");
  LPBYTE data = nullptr;
  UINT bytes = 0;
  ASSERT_TRUE(GetProfileBinary(where, "Settings", "WindowPlacement", &data, &bytes));
  // The caller owns the returned array and must release it with delete[]; taking it over before
  // the checks frees it even when one of them ends the test.
  std::unique_ptr<BYTE[]> owned(data);
  ASSERT_EQ(bytes, sizeof placement);
  EXPECT_EQ(std::basic_string<BYTE>(data, bytes), std::basic_string<BYTE>(placement, sizeof placement));

  struct Case {
    const char* section;
    const char* entry;
    DWORD type;
  };
  for (const Case& c : {Case{"Histogram", "Bins", REG_DWORD}, Case{"Topography", "Palette", REG_SZ},
                        Case{"Settings", "WindowPlacement", REG_BINARY}}) {
    DWORD type = 0;
    EXPECT_EQ(RawValue(where, c.section, c.entry, &type), ERROR_SUCCESS) << c.entry;
    EXPECT_EQ(type, c.type) << c.entry;
  }
}

TEST(Profile, MissingOrMistypedEntriesGiveTheDefault) {
  ProfileLocation where = Location();
  ASSERT_TRUE(WriteProfileString(where, "View", "Number", "12"));
  ASSERT_TRUE(WriteProfileInt(where, "View", "Text", 5));
  // "Number" holds the text "12", and a read as integer does not convert it: the default 3 comes
  // back.
  EXPECT_EQ(GetProfileInt(where, "View", "Number", 3), 3u);
  EXPECT_EQ(GetProfileInt(where, "View", "Absent", 4), 4u);
  EXPECT_EQ(GetProfileString(where, "View", "Text", "fallback"), "fallback");
  EXPECT_EQ(GetProfileString(where, "Nowhere", "Absent", nullptr), "");
  // Both outputs start with values other than null and zero, so the checks below prove that a
  // failed read resets them.
  LPBYTE data = reinterpret_cast<LPBYTE>(1);
  UINT bytes = 7;
  EXPECT_FALSE(GetProfileBinary(where, "View", "Number", &data, &bytes));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(bytes, 0u);

  // With an empty company name a write is refused and a read falls back to its default.
  ProfileLocation nowhere{"", "App"};
  EXPECT_FALSE(WriteProfileInt(nowhere, "View", "X", 1));
  EXPECT_EQ(GetProfileInt(nowhere, "View", "X", 9), 9u);
}

TEST(Profile, NullValueDeletesTheEntryAndNullEntryTheSection) {
  ProfileLocation where = Location();
  ASSERT_TRUE(WriteProfileString(where, "RoiEditor", "Shape", "ellipse"));
  ASSERT_TRUE(WriteProfileString(where, "RoiEditor", "Colour", "red"));
  // Deletes only this entry; its neighbour "Colour" must survive until the whole section goes.
  ASSERT_TRUE(WriteProfileString(where, "RoiEditor", "Shape", nullptr));
  EXPECT_EQ(GetProfileString(where, "RoiEditor", "Shape", "gone"), "gone");
  EXPECT_EQ(GetProfileString(where, "RoiEditor", "Colour", ""), "red");
  ASSERT_TRUE(WriteProfileString(where, "RoiEditor", nullptr, nullptr));
  DWORD type = 0;
  // Asks the registry directly, because a default returned by the profile functions could not show
  // whether the value is still stored.
  EXPECT_EQ(RawValue(where, "RoiEditor", "Colour", &type), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetProfileString(where, "RoiEditor", "Colour", "gone"), "gone");
}

TEST(Profile, WritesOfABatchGoOutTogetherAndStayAfterIt) {
  ProfileLocation where = Location();
  {
    // The braces matter: both batches must end before the hive is closed below, or the reads after
    // it would not test finished writes.
    HiveBatch outer(HKEY_CURRENT_USER);
    ASSERT_TRUE(WriteProfileInt(where, "Batch", "First", 1));
    {
      HiveBatch inner(HKEY_CURRENT_USER);  // nested: joins the outer one
      ASSERT_TRUE(WriteProfileString(where, "Batch", "Second", "two"));
    }
    EXPECT_EQ(GetProfileString(where, "Batch", "Second", ""), "two") << "seen inside the batch";
    // A failing call inside the batch leaves the others in it.
    EXPECT_FALSE(WriteProfileString(where, nullptr, "Third", "x"));
    // Writes Many0 to Many99, so reading back Many99 as 99 covers the last write of the batch.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(WriteProfileInt(where, "Batch", ("Many" + std::to_string(i)).c_str(), i));
  }
  // After the batch a new connection reads them from the file.
  HiveFor(HKEY_CURRENT_USER)->Close();
  EXPECT_EQ(static_cast<INT>(GetProfileInt(where, "Batch", "First", 0)), 1);
  EXPECT_EQ(GetProfileString(where, "Batch", "Second", ""), "two");
  EXPECT_EQ(static_cast<INT>(GetProfileInt(where, "Batch", "Many99", 0)), 99);
  HiveBatch none(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234)));  // no predefined root: nothing
  // The batch above is still in scope here and must not hinder a write to HKEY_CURRENT_USER.
  EXPECT_TRUE(WriteProfileInt(where, "Batch", "After", 5));
}
