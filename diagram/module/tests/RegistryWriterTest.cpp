#include "diagram/module/RegistryWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diagram/module/ClassRegistration.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"
#include "platform/com/HResult.h"

namespace {

// Every key below root\name as "path = default" lines, plus its named values
// as "path:name = text"; paths relative to the dumped key.
void Dump(HKEY root, const std::string& name, const std::string& path, std::set<std::string>& lines) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char value[256], data[1024];
    DWORD valueLength = sizeof value, dataLength = sizeof data, type = 0;
    if (RegEnumValueA(key, i, value, &valueLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataLength) !=
        ERROR_SUCCESS)
      break;
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << name;
    std::string text(data, dataLength ? dataLength - 1 : 0);  // the size includes the terminator
    lines.insert(valueLength ? path + ":" + value + " = " + text : path + " = " + text);
  }
  for (DWORD i = 0;; ++i) {
    char child[256];
    DWORD length = sizeof child;
    if (RegEnumKeyExA(key, i, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    Dump(key, child, path.empty() ? child : path + "\\" + child, lines);
  }
  RegCloseKey(key);
}

std::set<std::string> Keys(const std::string& name) {
  std::set<std::string> lines;
  Dump(HKEY_CLASSES_ROOT, name, "", lines);
  return lines;
}

class RegistryWriterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const PlotwerkClassEntry& entry : kPlotwerkClasses) UpdateClassRegistry(entry, FALSE);
  }
};

TEST_F(RegistryWriterTest, AControlClassGetsExactlyItsKeysAndTwiceTheSame) {
  const std::string path = RegistryModulePath();
  ASSERT_FALSE(path.empty());
  const std::string clsid = "CLSID\\{7C7A503C-7837-4044-AF9D-C12B7595CA30}";
  const std::string libid = "{0D4197A7-B0DD-4AC8-90D8-1959372984F5}";
  std::set<std::string> expected = {
      " = Plotwerk.DiagramControl",
      "ProgID = Plotwerk.DiagramControl.3.2",
      "InprocServer32 = " + path,
      "InprocServer32:ThreadingModel = Both",
      "ToolboxBitmap32 = " + path + ", 1",
      "MiscStatus = 0",
      "MiscStatus\\1 = 139665",
      "Control = 0",
      "TypeLib = " + libid,
      "Version = 3.2",
      "Insertable = ",
  };
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(UpdateClassRegistry(kPlotwerkClasses[1], TRUE), S_OK);
    EXPECT_EQ(Keys(clsid), expected) << round;
    EXPECT_EQ(Keys("Plotwerk.DiagramControl.3.2"),
              (std::set<std::string>{" = Plotwerk.DiagramControl",
                                     "CLSID = {7C7A503C-7837-4044-AF9D-C12B7595CA30}", "Insertable = "}));
    EXPECT_EQ(Keys("Plotwerk.DiagramControl"),
              (std::set<std::string>{" = Plotwerk.DiagramControl",
                                     "CLSID = {7C7A503C-7837-4044-AF9D-C12B7595CA30}",
                                     "CurVer = Plotwerk.DiagramControl.3.2"}));
  }
}

TEST_F(RegistryWriterTest, AnObjectClassGetsNoControlEntries) {
  const std::string path = RegistryModulePath();
  const std::string clsid = "CLSID\\{94D7913F-52E4-4EBC-85C5-862EFEEFD7E0}";
  ASSERT_EQ(UpdateClassRegistry(kPlotwerkClasses[0], TRUE), S_OK);
  EXPECT_EQ(Keys(clsid), (std::set<std::string>{" = Plotwerk.Diagram", "InprocServer32 = " + path,
                                                 "InprocServer32:ThreadingModel = Both",
                                                 "TypeLib = {0D4197A7-B0DD-4AC8-90D8-1959372984F5}"}));
  EXPECT_EQ(Keys("Plotwerk.Diagram.3.2"),
            (std::set<std::string>{" = Plotwerk.Diagram",
                                   "CLSID = {94D7913F-52E4-4EBC-85C5-862EFEEFD7E0}"}));
  EXPECT_EQ(Keys("Plotwerk.Diagram"),
            (std::set<std::string>{" = Plotwerk.Diagram",
                                   "CLSID = {94D7913F-52E4-4EBC-85C5-862EFEEFD7E0}", "CurVer = Plotwerk.Diagram.3.2"}));
}

TEST_F(RegistryWriterTest, UnregisteringRemovesEveryKeyAndSucceedsWhenNothingIsThere) {
  for (const PlotwerkClassEntry& entry : kPlotwerkClasses) ASSERT_EQ(UpdateClassRegistry(entry, TRUE), S_OK);
  // A control's class key: eight subkeys, MiscStatus with one of its own.
  for (const PlotwerkClassEntry& entry : kPlotwerkClasses) {
    std::string progId = entry.progId;
    ASSERT_EQ(UpdateClassRegistry(entry, FALSE), S_OK) << progId;
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, ("CLSID\\" + yrel::com::GuidToString(*entry.clsid)).c_str(), 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_TRUE(Keys(progId).empty()) << progId;
    EXPECT_TRUE(Keys(progId + ".3.2").empty()) << progId;
    EXPECT_EQ(UpdateClassRegistry(entry, FALSE), S_OK) << progId;
  }
}

TEST_F(RegistryWriterTest, DeleteKeyTreeRemovesNestedKeysAndReportsMissingOnes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "PlotwerkTest\\a\\b\\c", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  for (const char* sub : {"PlotwerkTest\\d", "PlotwerkTest\\a\\e", "PlotwerkKeep"}) {
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, sub, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  EXPECT_EQ(DeleteKeyTree(HKEY_CLASSES_ROOT, "PlotwerkTest"), ERROR_SUCCESS);
  EXPECT_TRUE(Keys("PlotwerkTest").empty());
  EXPECT_EQ(Keys("PlotwerkKeep"), std::set<std::string>{});  // no values, but the key is there:
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "PlotwerkKeep", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(DeleteKeyTree(HKEY_CLASSES_ROOT, "PlotwerkTest"), 2);
  DeleteKeyTree(HKEY_CLASSES_ROOT, "PlotwerkKeep");
}

}  // namespace
