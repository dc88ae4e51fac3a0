/*
 * Runs this same executable again with a filter for one test, and marks the new process through
 * two environment variables, which the child reads back to know its role and its argument. The
 * parent collects the result from the exit status.
 */
#include "platform/testing/TestChild.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace yrel::testing {
namespace {
const char kChildFlag[] = "YREL_TEST_CHILD";
const char kChildArgument[] = "YREL_TEST_CHILD_ARG";
}  // namespace

bool IsTestChild() { return getenv(kChildFlag) != nullptr; }

std::string TestChildArgument() {
  const char* argument = getenv(kChildArgument);
  return argument ? argument : "";
}

int StartTestChild(const std::string& testName, const std::string& argument) {
  char self[4096];
  // readlink adds no terminating zero, so one byte is kept free for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = 0;

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Marks inherited from a parent are dropped, so a child that starts a child passes on only the
    // new ones. The "=" keeps the first name from matching the second, which begins with it.
    if (entry.rfind(std::string(kChildFlag) + "=", 0) == 0 ||
        entry.rfind(std::string(kChildArgument) + "=", 0) == 0)
      continue;
    environment.push_back(entry);
  }
  environment.push_back(std::string(kChildFlag) + "=1");
  environment.push_back(std::string(kChildArgument) + "=" + argument);
  std::vector<char*> envp;
  // The pointers lead into the strings, so they are taken only after the last string is added;
  // growing the vector could move them.
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::string filter = "--gtest_filter=" + testName;
  std::string program = self;
  char* argv[] = {program.data(), filter.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

int WaitTestChild(int pid) {
  // Catches the -1 of a failed start, which waitpid would take to mean any child.
  if (pid <= 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTestChild(const std::string& testName, const std::string& argument) {
  return WaitTestChild(StartTestChild(testName, argument));
}

}  // namespace yrel::testing
