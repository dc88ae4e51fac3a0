// The tool functions' registry store on the test's own hive: value kinds
// and their mismatches, number texts, deleting values and keys, subkeys,
// the boot mode and the window positions.
#include <gtest/gtest.h>

#include <string>

#include "automation/core/SettingsRegistry.h"
#include "automation/tools/Tools.h"
#include "platform/registry/Registry.h"

namespace {

// The full key below HKEY_CURRENT_USER of a relative path.
std::string Full(const char* key) { return std::string("Software\\Gorm Kvist Pelm GmbH\\") + key; }

// A raw value as another program would have left it.
void PutRaw(const char* key, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Full(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(handle);
}
void PutText(const char* key, const char* name, const std::string& text) {
  PutRaw(key, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}
std::string RawText(const char* key, const char* name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, Full(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<no key>";
  char text[512] = {};
  DWORD type = 0, size = sizeof text - 1;
  const LONG status = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : "<none>";
}

TEST(RegistryStore, EachReaderTakesOnlyItsOwnKindAndCountsAnyOtherAsMissing) {
  const DWORD number = 42;
  const std::string longText(300, 'x');
  PutRaw("Kinds", "Number", REG_DWORD, &number, sizeof number);
  PutText("Kinds", "Text", "hello");
  PutText("Kinds", "Real", "2.500000e+000");
  PutText("Kinds", "RealTwoDigits", "-1.25e-03");
  PutText("Kinds", "NotANumber", "abc");
  PutText("Kinds", "Long", longText);
  PutText("Kinds", "Limit", std::string(254, 'y'));
  const struct {
    const char* name;
    std::string text;
    LONG number;
    double real;
  } cases[] = {
      {"Number", "", 42, 0.0},                          // a DWORD as text or real: missing
      {"Text", "hello", 0, 0.0},                        // a text as number: missing; as real: no number
      {"Real", "2.500000e+000", 0, 2.5},                // three exponent digits
      {"RealTwoDigits", "-1.25e-03", 0, -0.00125},      // two exponent digits
      {"NotANumber", "abc", 0, 0.0},
      {"Long", "", 0, 0.0},                             // longer than 254 characters
      {"Limit", std::string(254, 'y'), 0, 0.0},
      {"Missing", "", 0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(CTools::GetRegStringValue("Kinds", c.name)), c.text);
    EXPECT_EQ(CTools::GetRegLongValue("Kinds", c.name), c.number);
    EXPECT_DOUBLE_EQ(CTools::GetRegDoubleValue("Kinds", c.name), c.real);
  }
}

TEST(RegistryStore, ValuesReadBackAsWrittenAndARealIsKeptWithThreeExponentDigits) {
  CTools::SetRegLongValue("Written", "Negative", -7);
  CTools::SetRegStringValue("Written", "Text", "a \"quoted\" text");
  for (double value : {0.0, 1.0, -3.25, 1.5e-7, 6.02e23}) {
    CTools::SetRegDoubleValue("Written", "Real", value);
    EXPECT_NEAR(CTools::GetRegDoubleValue("Written", "Real"), value, std::abs(value) * 1e-6) << value;
  }
  CTools::SetRegDoubleValue("Written", "Real", 0.5);
  EXPECT_EQ(RawText("Written", "Real"), "5.000000e-001");
  EXPECT_EQ(CTools::GetRegLongValue("Written", "Negative"), -7);
  EXPECT_EQ(std::string(CTools::GetRegStringValue("Written", "Text")), "a \"quoted\" text");
}

TEST(RegistryStore, EmptyTextDeletesTheValueAndAReaderLeavesAnEmptyKey) {
  CTools::SetRegStringValue("Empty", "Name", "kept");
  EXPECT_TRUE(CTools::RegValueExists("Empty", "name")) << "names compare without case";
  CTools::SetRegStringValue("Empty", "Name", "");
  EXPECT_FALSE(CTools::RegValueExists("Empty", "Name"));
  EXPECT_EQ(RawText("Empty", "Name"), "<none>");
  EXPECT_EQ(std::string(CTools::GetRegStringValue("Empty", "Name")), "");

  EXPECT_FALSE(CTools::RegExistKey("NeverWritten"));
  EXPECT_EQ(CTools::GetRegLongValue("NeverWritten", "Anything"), 0);
  EXPECT_TRUE(CTools::RegExistKey("NeverWritten")) << "the reader created the key";
  EXPECT_EQ(CTools::RegCountSubKeys("NeverWritten"), 0);
}

TEST(RegistryStore, KeysAreListedAndDeletedWithEverythingBelowThem) {
  for (const char* key : {"Tree\\A", "Tree\\B\\B1", "Tree\\B\\B2\\Deep", "Tree\\C"})
    ASSERT_TRUE(CTools::RegCreateKey(key)) << key;
  CTools::SetRegLongValue("Tree\\B\\B2\\Deep", "Value", 1);
  EXPECT_EQ(CTools::RegCountSubKeys("Tree"), 3);
  EXPECT_EQ(std::string(CTools::RegSubkeyName("Tree", 0)), "A");
  EXPECT_EQ(std::string(CTools::RegSubkeyName("Tree", 2)), "C");
  EXPECT_EQ(std::string(CTools::RegSubkeyName("Tree", 3)), "") << "index equal to the count";
  EXPECT_EQ(std::string(CTools::RegSubkeyName("Tree", -1)), "");
  EXPECT_EQ(std::string(CTools::RegSubkeyName("NoSuchKey", 0)), "");
  EXPECT_EQ(CTools::RegCountSubKeys("NoSuchKey"), 0);

  EXPECT_TRUE(CTools::RegDeleteKey("Tree\\B"));
  EXPECT_FALSE(CTools::RegExistKey("Tree\\B"));
  EXPECT_EQ(CTools::RegCountSubKeys("Tree"), 2);
  EXPECT_TRUE(CTools::RegDeleteKey("Tree"));
  EXPECT_FALSE(CTools::RegExistKey("Tree"));
  EXPECT_FALSE(CTools::RegDeleteKey("Tree")) << "a key that does not exist";
}

TEST(RegistryStore, TheEmptyPathIsRefusedAndTheMakersKeyKeepsItsSettings) {
  CTools::SetRegLongValue("Kept\\Below", "Value", 5);
  CTools::SetRegLongValue("", "AtTheTop", 6);
  EXPECT_FALSE(CTools::RegDeleteKey(""));
  EXPECT_FALSE(CTools::RegDeleteKey(nullptr));
  EXPECT_EQ(CTools::GetRegLongValue("Kept\\Below", "Value"), 5);
  EXPECT_EQ(CTools::GetRegLongValue("", "AtTheTop"), 6);
}

TEST(RegistryStore, TheBootModeAndTheWindowPositionsAreKeptUnderTheUserInterfaceKey) {
  LONG mode = -1;
  EXPECT_TRUE(CTools::LoadHardwareBootMode(&mode));
  EXPECT_EQ(mode, 0) << "a fresh user";
  for (LONG stored : {2L, 1L, 7L}) {
    EXPECT_TRUE(CTools::SaveHardwareBootMode(stored));
    EXPECT_TRUE(CTools::LoadHardwareBootMode(&mode));
    EXPECT_EQ(mode, stored);
    EXPECT_EQ(KqvGetRegistryDword("UI", "LastBootMode"), static_cast<DWORD>(stored));
  }

  LONG top = -1, left = -1;
  CTools::LoadWindowPosition("Nowhere", &top, &left);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(left, 0);
  CTools::SaveWindowPosition("LaserDlg", 120, 340);
  CTools::LoadWindowPosition("LaserDlg", &top, &left);
  EXPECT_EQ(top, 120);
  EXPECT_EQ(left, 340);
  EXPECT_EQ(KqvGetRegistryDword("UI\\WindowPositions\\LaserDlg", "Top"), 120u);
  EXPECT_EQ(KqvGetRegistryDword("UI\\WindowPositions\\LaserDlg", "Left"), 340u);
}

}  // namespace
