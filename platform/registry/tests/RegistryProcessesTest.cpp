/*
 * Checks that registry data written by one process reaches another through the hive files, and
 * that a damaged file is refused without being changed. Tests whose names begin with Child are the
 * writing halves: other tests start them by name in a second process, expect exit status 0 and
 * then read back what was stored. The halves agree only on the key paths and on the names of the
 * values, so a change on one side has to be made on the other too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/testing/TestChild.h"
#include "platform/base/ProgramFolder.h"

using yrel::platform::CloseRegistryHives;
using yrel::testing::RunTestChild;
using yrel::testing::StartTestChild;
using yrel::testing::TestChildArgument;
using yrel::testing::WaitTestChild;

namespace {

const char kRestartKey[] = "Software\\Tests\\Restart";
const char kSharedKey[] = "Software\\Tests\\Shared";
// Two writers together leave 2 * 150 = 300 values and 300 subkeys, which is what the final count
// expects.
constexpr int kWritesPerProcess = 150;

// Despite the name, a failure does not stop the test: ASSERT_* needs a function returning void, so
// the error is recorded with EXPECT_EQ and the caller gets whatever the handle holds.
HKEY CreateOrDie(HKEY root, const char* path) {
  HKEY key = nullptr;
  LONG error = RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  EXPECT_EQ(error, ERROR_SUCCESS) << path;
  return key;
}

// Writes values and subkeys named after the writer, each call its own
// transaction, so that the two writers interleave.
void WriteMany(const std::string& writer) {
  HKEY shared = CreateOrDie(HKEY_LOCAL_MACHINE, kSharedKey);
  // A failed ASSERT leaves only this function, not the test that called it; the test is still
  // marked as failed.
  ASSERT_NE(shared, nullptr);
  for (int i = 0; i < kWritesPerProcess; ++i) {
    std::string name = writer + "." + std::to_string(i);
    DWORD value = static_cast<DWORD>(i);
    ASSERT_EQ(RegSetValueEx(shared, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
    // Both writers create their subkeys below the same parent, so that key's list of children is
    // contended as well as the value list.
    HKEY child = CreateOrDie(shared, ("Both\\" + name).c_str());
    ASSERT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  }
  RegCloseKey(shared);
}

}  // namespace

TEST(RegistryProcesses, ChildWritesEveryKindOfValue) {
  YREL_TEST_CHILD_ONLY();
  HKEY key = CreateOrDie(HKEY_CURRENT_USER, kRestartKey);
  const char text[] = "written before the restart";
  // sizeof counts the terminator, so 27 bytes are stored and the reader can compare the text as a
  // C string.
  ASSERT_EQ(RegSetValueEx(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
  DWORD number = 0x12345678;
  ASSERT_EQ(RegSetValueEx(key, "Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
  // The leading zero and the bytes above 0x7F would show up any handling of the data as text.
  const BYTE blob[] = {0, 1, 2, 0xFE, 0xFF};
  ASSERT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  RegCloseKey(CreateOrDie(key, "Sub\\Key"));
  RegCloseKey(key);
}

TEST(RegistryProcesses, ValuesSurviveARestart) {
  ASSERT_EQ(RunTestChild("RegistryProcesses.ChildWritesEveryKindOfValue"), 0);
  // The child has ended; so has this process's own view of the files.
  CloseRegistryHives();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRestartKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char text[64];
  DWORD size = sizeof text, type = 0;
  // Written as "Text" and asked for as "text": matching without case must also hold for names
  // loaded from the file.
  ASSERT_EQ(RegQueryValueEx(key, "text", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(text, "written before the restart");
  DWORD number = 0;
  size = 4;
  ASSERT_EQ(RegQueryValueEx(key, "NUMBER", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(number, 0x12345678u);
  // Larger than the five stored bytes, so that the size check proves the call reported the real
  // length.
  BYTE blob[8];
  size = sizeof blob;
  ASSERT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, blob, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(blob[3], 0xFE);
  HKEY sub = nullptr;
  EXPECT_EQ(RegOpenKeyEx(key, "Sub\\Key", 0, KEY_READ, &sub), ERROR_SUCCESS);
  RegCloseKey(sub);

  // A handle opened before the hives were closed keeps working after.
  CloseRegistryHives();
  size = 4;
  EXPECT_EQ(RegQueryValueEx(key, "Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(RegistryProcesses, ChildWritesManyValues) {
  YREL_TEST_CHILD_ONLY();
  WriteMany(TestChildArgument());
}

TEST(RegistryProcesses, TwoProcessesWritingAtOnceLoseNoUpdate) {
  // The child is started before the parent begins to write, so that their writes can overlap. The
  // second argument becomes the child's prefix and keeps its names apart from the parent's.
  int child = StartTestChild("RegistryProcesses.ChildWritesManyValues", "child");
  ASSERT_GT(child, 0);
  WriteMany("parent");
  // The counts below are final only once the child has ended.
  ASSERT_EQ(WaitTestChild(child), 0);

  HKEY shared = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSharedKey, 0, KEY_READ, &shared), ERROR_SUCCESS);
  DWORD values = 0, subKeys = 0;
  ASSERT_EQ(RegQueryInfoKey(shared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 2u * kWritesPerProcess);
  HKEY both = nullptr;
  ASSERT_EQ(RegOpenKeyEx(shared, "Both", 0, KEY_READ, &both), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryInfoKey(both, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u * kWritesPerProcess);
  for (const char* writer : {"parent", "child"}) {
    // Samples i = 0, 37, 74, 111 and 148 for each writer; the counts above already cover the rest.
    for (int i = 0; i < kWritesPerProcess; i += 37) {
      // 0xFFFF is no value a writer stores, so a read that leaves the variable alone is noticed.
      DWORD value = 0xFFFF, size = 4;
      std::string name = std::string(writer) + "." + std::to_string(i);
      EXPECT_EQ(RegQueryValueEx(shared, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                ERROR_SUCCESS)
          << name;
      EXPECT_EQ(value, static_cast<DWORD>(i)) << name;
    }
  }
  RegCloseKey(both);
  RegCloseKey(shared);
}

TEST(RegistryProcesses, ADamagedHiveFileIsReportedAndLeftAsItWas) {
  // Without this, a hive already open in this process could answer in place of the file written
  // below.
  CloseRegistryHives();
  std::filesystem::path folder = std::filesystem::path(yrel::platform::ProgramFolder()) / "registry";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / "config.db";
  const std::string garbage(4096, 'G');
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the registry looks at it.
  std::ofstream(file, std::ios::binary) << garbage;

  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_CONFIG, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_BADDB);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_CONFIG, "Software", 0, KEY_READ, &key), ERROR_BADDB);
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, garbage);
  // The other hives are not affected.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // Closed before the file goes, so that later tests do not meet the damaged state.
  CloseRegistryHives();
  std::filesystem::remove(file);
}
