/*
 * Checks the reading and writing of registry values below a base path whose first words pick the
 * root key. Most tests set a base path, write or open something below it and read it back as text,
 * whole number or double, with a default for what cannot be read and a range for numbers. PutRaw
 * and KeyExists use the registry calls directly, so stored bytes and existing keys are judged
 * independently of CRegistryPath. The fixture lists the keys to be removed after each test.
 */
#include "dataserver/foundation/RegistryPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dataserver/foundation/testing/RemovedAtEnd.h"

namespace {

const char* const kKetra = "Registry\\User\\Software\\Gorm Kvist Pelm GmbH\\Ketra\\";

// A value written straight into the registry, below HKEY_CURRENT_USER.
void PutRaw(const char* key, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(handle);
}

bool KeyExists(HKEY root, const char* key) {
  HKEY handle = nullptr;
  // Opening, unlike RegCreateKeyExA, makes no key, so the question does not change the answer.
  if (RegOpenKeyExA(root, key, 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

// Every key these tests make goes with the test.
class RegistryPath : public ::testing::Test {
 protected:
  // A test that writes below another key has to add it here, or the key outlives the test.
  RegistryPath() {
    removed_.Key(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH")
        .Key(HKEY_CURRENT_USER, "Software\\Probe")
        .Key(HKEY_LOCAL_MACHINE, "Software\\Probe")
        .Key(HKEY_USERS, "Probe")
        .Key(HKEY_CURRENT_CONFIG, "Probe");
  }
  yrel::testing::RemovedAtEnd removed_;
};

// A leading backslash and the word Registry may both be left out, and REGISTRY in capitals is
// accepted too. The next word picks the root and the rest is the key, with the sub key joined by
// one backslash: "REGISTRY\Users\Probe\" with "A\B" opens Probe\A\B below HKEY_USERS.
TEST_F(RegistryPath, BasePathsNameTheirRootAndKey) {
  struct Case {
    const char* base;
    const char* sub;
    HKEY root;
    const char* key;
  } cases[] = {
      {"Registry\\User\\Software\\Gorm Kvist Pelm GmbH\\Ketra", "Rastrion", HKEY_CURRENT_USER,
       "Software\\Gorm Kvist Pelm GmbH\\Ketra\\Rastrion"},
      {"\\Registry\\Machine\\Software\\Probe", nullptr, HKEY_LOCAL_MACHINE, "Software\\Probe"},
      {"REGISTRY\\Users\\Probe\\", "A\\B", HKEY_USERS, "Probe\\A\\B"},
      {"Config\\Probe", nullptr, HKEY_CURRENT_CONFIG, "Probe"},
      {"Users\\Probe", "Sub", HKEY_USERS, "Probe\\Sub"},
      {"User\\Software\\Gorm Kvist Pelm GmbH\\Yrel3D", nullptr, HKEY_CURRENT_USER,
       "Software\\Gorm Kvist Pelm GmbH\\Yrel3D"},
  };
  for (const Case& c : cases) {
    CRegistryPath path;
    ASSERT_TRUE(path.SetBasePath(c.base));
    // Makes the key if it is missing, which is why KeyExists can find it below under its plain
    // root and name.
    HKEY key = path.OpenKey(c.sub);
    ASSERT_NE(key, nullptr) << c.base;
    RegCloseKey(key);
    EXPECT_TRUE(KeyExists(c.root, c.key)) << c.base;
  }
}

TEST_F(RegistryPath, AnUnknownRootWordFailsEveryAccess) {
  // The root word itself is case-sensitive: "user" is refused although REGISTRY passes in
  // capitals. The last path has no root word at all.
  for (const char* base : {"Registry\\HKCU\\Software\\", "Registry\\user\\Software\\", "Software\\"}) {
    CRegistryPath path;
    path.SetBasePath(base);
    EXPECT_EQ(path.OpenKey(nullptr), nullptr) << base;
    EXPECT_FALSE(path.WriteLong(nullptr, "Trace", 1));
    EXPECT_EQ(path.ReadLong(nullptr, "Trace", 5, 0, 10), 5);
    CSafeString text;
    EXPECT_FALSE(path.ReadString(text, nullptr, "Name", "fallback"));
    // A failed read still hands out the default, so the text can be used without looking at the
    // result.
    EXPECT_STREQ(text, "fallback");
  }
}

TEST_F(RegistryPath, NumbersFallBackToTheirDefaultAndAreClamped) {
  CRegistryPath path;
  path.SetBasePath(kKetra);
  // The default is clamped like a stored value: 5 in the range 0 to 3 becomes 3.
  EXPECT_EQ(path.ReadLong("Probe", "Missing", 5, 0, 3), 3);
  EXPECT_EQ(path.ReadLong("Probe", "Missing", -5, 0, 3), 0);
  ASSERT_TRUE(path.WriteLong("Probe", "Long", -7));
  // The lowest 32-bit number is written as a subtraction because 2147483648 alone does not fit
  // into a 32-bit long.
  EXPECT_EQ(path.ReadLong("Probe", "Long", 0, -2147483647L - 1, 2147483647L), -7);
  struct Case {
    const char* text;
    double def, minimum, maximum, expected;
  } cases[] = {
      {"abc", 0.25, 0, 1, 0.25},
      {"2.5", 0, 0, 1.0, 1.0},
      {"-3", 0, -0.5, 1.0, -0.5},
      {"0.125", 0, 0, 1, 0.125},
      {"1.5E+000", 0, 0, 2, 1.5},
      {"1e9", 0, 0, 1000, 1000},
      {"  +0.75xyz", 0, 0, 1, 0.75},
      {"nan", 0.5, -1, 1, -1},
      {"", 0.5, 0, 1, 0.5},
  };
  // Text without a leading number gives the default, while blanks, a plus sign and trailing
  // letters are tolerated: "  +0.75xyz" reads as 0.75. A number outside the range moves to the
  // nearer limit, and "nan" ends at the minimum of -1, not at the default of 0.5.
  for (const Case& c : cases) {
    ASSERT_TRUE(path.WriteString("Probe", "Double", c.text));
    EXPECT_DOUBLE_EQ(path.ReadDouble("Probe", "Double", c.def, c.minimum, c.maximum), c.expected) << c.text;
  }
  // The arc cosine of 0 is half of pi, so the limits are plus and minus a quarter of pi.
  const double quarter = std::acos(0.0) / 2;
  EXPECT_DOUBLE_EQ(path.ReadDouble("Rastrion", "CorrAngleX", 0, -quarter, quarter), 0.0);
}

TEST_F(RegistryPath, DoublesAreWrittenAsTextWithTheirDecimals) {
  CRegistryPath path;
  path.SetBasePath(kKetra);
  ASSERT_TRUE(path.WriteDouble("Probe", "Ratio", 0.7, 6));
  CSafeString text;
  ASSERT_TRUE(path.ReadString(text, "Probe", "Ratio", ""));
  EXPECT_STREQ(text, "0.700000");
  EXPECT_DOUBLE_EQ(path.ReadDouble("Probe", "Ratio", 0, 0, 1), 0.7);
}

TEST_F(RegistryPath, DoublesKeepTheirDigitsInTheCLocaleForm) {
  CRegistryPath path;
  path.SetBasePath("User\\Software\\Gorm Kvist Pelm GmbH\\Yrel3D");
  struct Case {
    double value;
    int decimals;
    const char* text;
    double read;
  } cases[] = {{0.8, 4, "0.8000", 0.8}, {0.1235, 4, "0.1235", 0.1235}, {-2.5, 0, "-2", -2.0},
               {1234.5, 1, "1234.5", 1234.5}, {0.7, -1, "0.700000", 0.7}};
  // With no decimals -2.5 is rounded to the even neighbour and comes back as -2, so the stored
  // text limits what can be read again. A negative count of decimals gives six, as in printf.
  for (const Case& c : cases) {
    ASSERT_TRUE(path.WriteDouble(nullptr, "Value", c.value, c.decimals));
    CSafeString text;
    ASSERT_TRUE(path.ReadString(text, nullptr, "Value", ""));
    EXPECT_STREQ(text, c.text);
    EXPECT_DOUBLE_EQ(path.ReadDouble(nullptr, "Value", 0, -1e9, 1e9), c.read) << c.text;
  }
}

TEST_F(RegistryPath, EveryRootSpellingOpensTheSameKey) {
  CRegistryPath writer;
  writer.SetBasePath("User\\Software\\Probe\\Spelling");
  ASSERT_TRUE(writer.WriteLong(nullptr, "Value", 42));
  for (const char* base : {"Registry\\User\\Software\\Probe\\Spelling", "\\User\\Software\\Probe\\Spelling",
                           "\\REGISTRY\\User\\Software\\Probe\\Spelling\\"}) {
    CRegistryPath path;
    path.SetBasePath(base);
    EXPECT_EQ(path.ReadLong(nullptr, "Value", 0, 0, 100), 42) << base;
  }
  // Users and User differ by one letter but name different roots, so the 42 is not found there and
  // the default 7 comes back.
  CRegistryPath users;
  users.SetBasePath("Users\\Software\\Probe\\Spelling");
  EXPECT_EQ(users.ReadLong(nullptr, "Value", 7, 0, 100), 7) << "HKEY_USERS is not the current user";
}

TEST_F(RegistryPath, ReadsMakeNoKey) {
  CRegistryPath path;
  path.SetBasePath("User\\Software\\Probe\\Unread");
  CSafeString text;
  EXPECT_FALSE(path.ReadString(text, "Deeper", "Name", "def"));
  EXPECT_EQ(path.ReadLong("Deeper", "Name", 4, 0, 9), 4);
  EXPECT_DOUBLE_EQ(path.ReadDouble("Deeper", "Name", 0.5, 0, 1), 0.5);
  // Neither setting the base path nor the three failed reads may leave a key behind.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Probe\\Unread"));
  HKEY opened = path.OpenKey("Deeper");
  ASSERT_NE(opened, nullptr) << "opening a key makes it";
  RegCloseKey(opened);
  // OpenKey made the missing parent Unread along with Deeper.
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Probe\\Unread\\Deeper"));
}

TEST_F(RegistryPath, OnlyTextValuesReadAsText) {
  CRegistryPath path;
  path.SetBasePath(kKetra);
  const char* key = "Software\\Gorm Kvist Pelm GmbH\\Ketra\\Probe";
  const DWORD number = 12;
  PutRaw(key, "Number", REG_DWORD, &number, sizeof(number));
  // A text value of zero bytes, without even a closing zero, counts as missing and gives the
  // default.
  PutRaw(key, "Empty", REG_SZ, "", 0);
  PutRaw(key, "Text", REG_SZ, "abc", 4);
  // Three bytes leave out the closing zero, and the read has to supply it.
  PutRaw(key, "Unterminated", REG_SZ, "xyz", 3);
  // The six bytes include the zero in the middle and the one at the end; the text read stops at
  // the first.
  PutRaw(key, "Inner", REG_SZ, "ab\0cd", 6);
  struct Case {
    const char* name;
    int ok;
    const char* expected;
  } cases[] = {{"Number", 0, "def"}, {"Empty", 0, "def"}, {"Missing", 0, "def"}, {"Text", 1, "abc"},
               {"Unterminated", 1, "xyz"}, {"Inner", 1, "ab"}};
  for (const Case& c : cases) {
    CSafeString text;
    // Old contents show that a read replaces the text even when it fails and hands out the
    // default.
    text.Assign("old");
    EXPECT_EQ(path.ReadString(text, "Probe", c.name, "def"), c.ok) << c.name;
    EXPECT_STREQ(text, c.expected) << c.name;
    EXPECT_EQ(text.GetLength(), int(std::string(c.expected).size()));
  }
  // Null is written as an empty text that reads back with success, unlike the value of zero bytes
  // above.
  ASSERT_TRUE(path.WriteString("Probe", "Null", nullptr));
  CSafeString text;
  EXPECT_TRUE(path.ReadString(text, "Probe", "Null", "def"));
  EXPECT_STREQ(text, "");
}

}  // namespace
