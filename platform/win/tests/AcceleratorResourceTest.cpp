// Accelerator tables read from a module's ACCELERATORS resources.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Resources.h"
#include "platform/win/Accelerators.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

class AcceleratorResource : public WinTest {};

using Entry = std::tuple<int, int, int>;  // held keys and kind, key, command

// Registers five scripts as resources of one module, loads the good one and reads its entries back
// through CopyAcceleratorTable, then expects each of the other four to be refused.
TEST_F(AcceleratorResource, EntriesKeepTheirKeysHeldKeysAndCommandsAndBadScriptsAreRefused) {
  // The number 117 is VK_F6 and 8 is VK_BACK. "^C" becomes 3, the letter's code 67 less 64, and
  // "a" without a kind is read as a plain character. NOINVERT leaves no flag in the entry read
  // back.
  const char keys[] =
      "30 ACCELERATORS DISCARDABLE\nBEGIN\n    \"n\", 57600, VIRTKEY, CONTROL, NOINVERT\n"
      "    117, 57681, VIRTKEY, SHIFT\n    8, 57643, VIRTKEY, ALT\n    \"^C\", 40, ASCII\n    \"a\", 41\nEND\n";
  const char badKey[] = "31 ACCELERATORS BEGIN \"ab\", 1, VIRTKEY END";
  const char namedCommand[] = "32 ACCELERATORS BEGIN \"A\", ID_NAMED, VIRTKEY END";
  const char unended[] = "33 ACCELERATORS BEGIN \"A\", 1, VIRTKEY";
  const char empty[] = "34 ACCELERATORS BEGIN END";
  auto entry = [](UINT id, const char* script, size_t size) {
    return yrel::platform::ResourceEntry{9, nullptr, static_cast<WORD>(id), nullptr,
                                         reinterpret_cast<const unsigned char*>(script), static_cast<DWORD>(size)};
  };
  const yrel::platform::ResourceEntry entries[] = {
      entry(30, keys, sizeof keys - 1),           entry(31, badKey, sizeof badKey - 1),
      entry(32, namedCommand, sizeof namedCommand - 1), entry(33, unended, sizeof unended - 1),
      entry(34, empty, sizeof empty - 1),
  };
  HMODULE module = reinterpret_cast<HMODULE>(0x5160000);
  yrel::platform::ResourceRegistration registration(module, entries, sizeof entries / sizeof entries[0]);

  HACCEL table = LoadAcceleratorsA(module, MAKEINTRESOURCEA(30));
  ASSERT_NE(table, nullptr);
  // Called without a buffer, the function returns the number of entries, which sizes the vector
  // for the second call.
  std::vector<ACCEL> read(static_cast<size_t>(CopyAcceleratorTable(table, nullptr, 0)));
  CopyAcceleratorTable(table, read.data(), static_cast<int>(read.size()));
  std::vector<Entry> entriesRead;
  for (const ACCEL& e : read) entriesRead.emplace_back(e.fVirt, e.key, e.cmd);
  const std::vector<Entry> expected = {{FVIRTKEY | FCONTROL, 'N', 57600},  // a virtual key is the upper-case letter
                                       {FVIRTKEY | FSHIFT, VK_F6, 57681},
                                       {FVIRTKEY | FALT, VK_BACK, 57643},
                                       {0, 3, 40},  // a control character
                                       {0, 'a', 41}};
  EXPECT_EQ(entriesRead, expected);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  // A table with no entries counts as bad data too. The error is reset each round, so a code left
  // by the previous script cannot satisfy the check.
  for (UINT bad : {31u, 32u, 33u, 34u}) {
    SetLastError(0);
    EXPECT_EQ(LoadAcceleratorsA(module, MAKEINTRESOURCEA(bad)), nullptr) << bad;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << bad;
  }
  // No resource has this number, and only the null result is checked.
  EXPECT_EQ(LoadAcceleratorsA(module, MAKEINTRESOURCEA(99)), nullptr);
}

}  // namespace
