/*
 * Checks reserving, committing, protecting and releasing memory through the Win32-style calls, and
 * the figures reported for physical memory. Regions are used through their whole life: reserved,
 * committed, written, read back and released by their base address. Refused calls are checked
 * together with the error they leave, so that callers can tell a bad address from a bad parameter.
 * Large-page regions have stricter rules of their own and are tested apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/base/FileMapping.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemInfo.h"
#include "platform/base/VirtualMemory.h"

TEST(VirtualMemory, ReservedRegionsCommitAndDecommitPagesInside) {
  const SIZE_T size = 1 << 20;
  auto* base = static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(base, nullptr);
  // Regions start on 64 KiB boundaries, coarser than the 4096-byte pages used for committing.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 65536, 0u);
  // The range from 70000 to 70100 lies in the page at 17 * 4096 = 69632, so that whole page is
  // committed and its start returned. The address itself is 368 bytes into it.
  char* page = static_cast<char*>(VirtualAlloc(base + 70000, 100, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, base + (70000 & ~4095));  // the start of the page holding the address
  EXPECT_EQ(page[70000 & 4095], 0);
  strcpy(base + 70000, "kept");
  // Committing again keeps the contents; decommitting loses them.
  ASSERT_NE(VirtualAlloc(base + 65536, 4096 * 2, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_STREQ(base + 70000, "kept");
  // The two pages from 65536 to 73728 include the one with the text. After the decommit they must
  // be committed again before they are read, and they then read as zero.
  ASSERT_TRUE(VirtualFree(base + 65536, 4096 * 2, MEM_DECOMMIT));
  ASSERT_NE(VirtualAlloc(base + 65536, 4096 * 2, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(base[70000], 0);
  DWORD old = 0;
  EXPECT_TRUE(VirtualProtect(base + 65536, 4096, PAGE_READONLY, &old));
  EXPECT_EQ(old, static_cast<DWORD>(PAGE_READWRITE));

  struct Case {
    void* address;
    SIZE_T size;
    DWORD type;
    DWORD error;
  };
  // In turn: an address just past the region, a release that does not start at the region's base,
  // and a release with a size, where only 0 is accepted.
  const Case refusals[] = {
      {base + size, 4096, MEM_DECOMMIT, ERROR_INVALID_ADDRESS},
      {base + 4096, 0, MEM_RELEASE, ERROR_INVALID_ADDRESS},
      {base, 4096, MEM_RELEASE, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : refusals) {
    EXPECT_FALSE(VirtualFree(c.address, c.size, c.type));
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(VirtualAlloc(base + size, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
  // The region is gone after the first release, so its base is no longer a valid address to free.
  EXPECT_FALSE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemory, CommitWithoutAnAddressReservesToo) {
  auto* block = static_cast<unsigned char*>(VirtualAlloc(nullptr, 100000, MEM_COMMIT, PAGE_EXECUTE_READWRITE));
  ASSERT_NE(block, nullptr);
  // The last byte asked for: the whole 100000 bytes must be writable without a separate reserve.
  block[99999] = 7;
  EXPECT_EQ(block[0], 0);
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

TEST(VirtualMemory, MemoryStatusReportsThePhysicalMemory) {
  MEMORYSTATUSEX status{};
  // The caller has to state the structure's size in dwLength first; with 0 the call refuses to
  // fill it.
  EXPECT_FALSE(GlobalMemoryStatusEx(&status));  // dwLength unset
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_GT(status.ullTotalPhys, 0u);
  EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
  EXPECT_LE(status.dwMemoryLoad, 100u);
  MEMORYSTATUS small{};
  GlobalMemoryStatus(&small);
  EXPECT_EQ(small.dwTotalPhys, status.ullTotalPhys);
}

namespace VirtualMemoryLargePages {
namespace {

TEST(VirtualMemory, LargePageRegionsLieOnLargePageBoundariesAndGoWhole) {
  const SIZE_T large = GetLargePageMinimum();
  ASSERT_EQ(large, SIZE_T{2} << 20);
  struct Case {
    void* address;
    SIZE_T size;
    DWORD type;
  };
  char somewhere = 0;
  // Large pages need reserve and commit in one call, a size that is a multiple of the large page
  // and no address chosen by the caller. Each case breaks one of these.
  const Case refusals[] = {
      {nullptr, large, MEM_RESERVE | MEM_LARGE_PAGES},
      {nullptr, large, MEM_COMMIT | MEM_LARGE_PAGES},
      {nullptr, large + 4096, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES},
      {&somewhere, large, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.size);
    SetLastError(0);
    EXPECT_EQ(VirtualAlloc(c.address, c.size, c.type, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }

  const SIZE_T size = 3 * large;
  // The second round may get the memory the first one filled, so it shows that old contents do not
  // come back.
  for (int round = 0; round < 2; ++round) {
    auto* base = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % large, 0u);
    size_t nonZero = 0;
    for (SIZE_T i = 0; i < size; i += 4096) nonZero += base[i] != 0;
    EXPECT_EQ(nonZero, 0u) << "a new region reads as zeros, round " << round;
    // Marks each 4096-byte page with its number modulo 256: page 255 gets 255 and page 256 gets 0
    // again.
    for (SIZE_T i = 0; i < size; i += 4096) base[i] = static_cast<unsigned char>(i / 4096);
    // The last byte is not at the start of a page, so it leaves the marks alone and proves the
    // region usable to its end.
    base[size - 1] = 0xA5;
    size_t kept = 0;
    for (SIZE_T i = 0; i < size; i += 4096) kept += base[i] == static_cast<unsigned char>(i / 4096);
    EXPECT_EQ(kept, size / 4096);
    EXPECT_EQ(base[size - 1], 0xA5);
    // Released whole: the same range can be reserved again at once.
    ASSERT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
    // Asks for the same address with an ordinary reserve, which fails if any part of the
    // large-page region is still held.
    void* again = VirtualAlloc(base, size, MEM_RESERVE, PAGE_NOACCESS);
    EXPECT_EQ(again, base);
    if (again) EXPECT_TRUE(VirtualFree(again, 0, MEM_RELEASE));
  }
}

}  // namespace
}  // namespace VirtualMemoryLargePages
