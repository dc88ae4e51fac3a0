#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/testing/HangStacks.h"

// Not inlined, so that the stacks name it. It sleeps until the stacks are
// printed, however long gdb takes on a busy machine, and a minute at most.
__attribute__((noinline)) void SleepInAFrameTheStacksName() {
  for (int k = 0; k < 600 && !yrel::testing::StacksPrinted(); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  asm volatile("" ::: "memory");
}

namespace {

TEST(HangStacksChild, SleepsPastTheTime) {
  if (!getenv("YREL_HANG_STACKS_CHILD")) GTEST_SKIP() << "the child half of another test";
  SleepInAFrameTheStacksName();
  EXPECT_TRUE(yrel::testing::StacksPrinted());
}

// A test program still running after YREL_STACKS_AFTER seconds prints the
// stacks of its threads, the frame it waits in among them, and then runs its
// test to the end.
TEST(HangStacks, AProgramStillRunningPrintsItsStacksOnceAndRunsOn) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  const std::string command = std::string("YREL_STACKS_AFTER=1 YREL_HANG_STACKS_CHILD=1 '") + self +
                              "' --gtest_filter=HangStacksChild.SleepsPastTheTime 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, got);
  const int status = pclose(child);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  const size_t header = output.find("== still running after 1 s in HangStacksChild.SleepsPastTheTime");
  const size_t frame = output.find("SleepInAFrameTheStacksName");
  const size_t end = output.find("== end of the stacks");
  const size_t passed = output.find("[  PASSED  ] 1 test");
  ASSERT_NE(header, std::string::npos) << output;
  EXPECT_NE(frame, std::string::npos) << output;
  EXPECT_LT(header, frame) << output;
  EXPECT_LT(frame, end) << output;
  EXPECT_LT(end, passed) << "the test ran on after its stacks\n" << output;
  EXPECT_EQ(output.find("== still running", header + 1), std::string::npos) << "printed once\n" << output;
}

}  // namespace
