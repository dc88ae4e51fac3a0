/*
 * A detached thread sleeps for the configured time, then forks a child that becomes gdb, attached
 * to this process, and waits until it has finished. An atomic flag tells the other threads when
 * the report is complete.
 */
#include "platform/testing/HangStacks.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace yrel::testing {

namespace {

std::atomic<bool> g_printed{false};

void PrintStacks(int seconds) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test)
    std::fprintf(stderr, "== still running after %d s in %s.%s; the stacks of its threads:\n", seconds,
                 test->test_suite_name(), test->name());
  else
    std::fprintf(stderr, "== still running after %d s; the stacks of its threads:\n", seconds);
  // Flushed so that the heading comes out ahead of what gdb writes to the same stderr.
  std::fflush(stderr);
  // The arguments are built before the fork: in the child of a process with several threads,
  // allocating memory could block on a lock that another thread held.
  std::string pid = std::to_string(getpid());
  std::string gdb = "gdb", p = "-p", batch = "-batch", nx = "-nx", quiet = "-q", ex = "-ex",
              command = "thread apply all bt 40";
  char* argv[] = {gdb.data(), p.data(), pid.data(), batch.data(), nx.data(), quiet.data(), ex.data(), command.data(),
                  nullptr};
  const pid_t child = fork();
  if (child == 0) {
    // gdb's report goes to our stderr.
    dup2(2, 1);
    execvp(argv[0], argv);
    static const char kNoGdb[] = "== no stacks: gdb could not be run\n";
    [[maybe_unused]] ssize_t written = write(2, kNoGdb, sizeof kNoGdb - 1);
    // Reached only when gdb could not be started; _exit skips the exit handlers and stream buffers
    // copied from the parent.
    _exit(127);
  }
  if (child > 0) waitpid(child, nullptr, 0);
  std::fprintf(stderr, "== end of the stacks\n");
  std::fflush(stderr);
  // Set last, so that a test waiting on it does not end while gdb is still reading its stacks.
  g_printed = true;
}

}  // namespace

bool StacksPrinted() { return g_printed; }

void PrintStacksWhenStillRunning() {
  const char* after = std::getenv("YREL_STACKS_AFTER");
  // Text that is not a number gives 0 as well and leaves the watch off.
  const int seconds = after ? std::atoi(after) : 0;
  if (seconds <= 0) return;
  // Where the kernel lets only a parent trace, gdb (our child) is let in.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    PrintStacks(seconds);
  }).detach();
}

}  // namespace yrel::testing
