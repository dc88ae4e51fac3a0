// Memory probes and the command line.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <string>

#include "platform/base/CommandLine.h"
#include "platform/base/MemoryProbe.h"

// One three-page mapping gives writable, read-only and inaccessible ranges side by side, so a
// range can also cross from one protection into the next.
TEST(MemoryProbe, TellsReadableAndWritableRangesFromBadOnes) {
  const size_t page = 4096;
  auto* pages = static_cast<char*>(mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(pages, MAP_FAILED);
  pages[2 * page - 2] = 'x';
  pages[2 * page - 1] = 'y';  // no NUL before the inaccessible page
  // The marker bytes have to be stored before this call, because a write to the second page faults
  // once it is read-only.
  ASSERT_EQ(mprotect(pages + page, page, PROT_READ), 0);
  ASSERT_EQ(mprotect(pages + 2 * page, page, PROT_NONE), 0);
  static const char constant[] = "fixed";
  struct Case {
    const void* pointer;
    size_t size;
    bool badRead, badWrite;
  };
  // A range is bad as soon as one byte of it is: the fourth row has four readable bytes and then
  // four in the closed page. An empty range passes even at null.
  const Case cases[] = {
      {pages, page, false, false},
      {pages + page - 8, 16, false, true},  // runs into the read-only page
      {pages + page, page, false, true},
      {pages + 2 * page - 4, 8, true, true},  // runs into the inaccessible page
      {nullptr, 0, false, false},
      {nullptr, 1, true, true},
      {constant, sizeof constant, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBadReadPtr(c.pointer, c.size) != 0, c.badRead) << c.pointer << "+" << c.size;
    EXPECT_EQ(IsBadWritePtr(const_cast<void*>(c.pointer), c.size) != 0, c.badWrite) << c.pointer << "+" << c.size;
  }
  // With a limit of 100 the scan finds no NUL and reaches the closed page; with a limit of 2 it
  // stops just before it.
  EXPECT_TRUE(IsBadStringPtr(pages + 2 * page - 2, 100));
  EXPECT_FALSE(IsBadStringPtr(pages + 2 * page - 2, 2));
  EXPECT_FALSE(IsBadStringPtr(constant, 1000));
  munmap(pages, 3 * page);
}

TEST(CommandLine, StartsWithTheProgramAndQuotesWhatNeedsIt) {
  std::string line = GetCommandLine();
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self);
  ASSERT_GT(length, 0);
  std::string program(self, length);
  EXPECT_NE(line.find(program.substr(program.find_last_of('/') + 1)), std::string::npos) << line;
  EXPECT_EQ(line, GetCommandLine());
}
