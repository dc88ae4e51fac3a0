#pragma once
// Tests that need a second process (shared files, registry hives, named
// objects) run one test of this same test program as a child. The child
// shares the parent's $YREL_HOME, so both see the same program folder.
//
// The child half of such a test begins with YREL_TEST_CHILD_ONLY(), so that it
// is skipped when CTest runs it on its own.
#include <gtest/gtest.h>

#include <string>

#define YREL_TEST_CHILD_ONLY() \
  if (!::yrel::testing::IsTestChild()) GTEST_SKIP() << "the child half of another test"

namespace yrel::testing {

// True in a process started by StartTestChild.
bool IsTestChild();

// The argument the parent passed to StartTestChild ("" when none).
std::string TestChildArgument();

// Starts this test program again running only the test "Suite.Name"; returns
// the child's process id, or -1 when it could not be started.
int StartTestChild(const std::string& testName, const std::string& argument = "");

// Waits for a child; its exit status (0: its test passed), -1 when it did not
// exit normally or the id is not a child.
int WaitTestChild(int pid);

// StartTestChild and WaitTestChild in one.
int RunTestChild(const std::string& testName, const std::string& argument = "");

}  // namespace yrel::testing
