#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/MutexObject.h"
#include "platform/base/NamedObjects.h"
#include "platform/base/SharedMutexFile.h"
#include "platform/testing/TestHome.h"

extern char** environ;

namespace {

const char kName[] = "Gorm Kvist Yrel Window Detection Mutex Version 3.0";

// Runs one role of NamedMutexChild.Role in a child process of this test
// program that shares this process's program folder; true when the child
// finished the role and reported so.
bool RunChild(const std::string& role) {
  std::string result = yrel::testing::TestHome() + "/child-" + role;
  std::vector<std::string> settings = {"YREL_TEST_CHILD_ROLE=" + role,
                                       "YREL_TEST_PARENT_HOME=" + yrel::testing::TestHome(),
                                       "YREL_TEST_CHILD_RESULT=" + result};
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  for (auto& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);
  std::string filter = "--gtest_filter=NamedMutexChild.Role";
  char self[] = "/proc/self/exe";
  char* arguments[] = {self, filter.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environment.data()) != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::ifstream report(result);
  std::string word;
  report >> word;
  return word == "done";
}

void ReportDone() {
  std::ofstream(getenv("YREL_TEST_CHILD_RESULT")) << "done";
}

}  // namespace

// The child's side; skipped unless started by the test below.
TEST(NamedMutexChild, Role) {
  const char* role = getenv("YREL_TEST_CHILD_ROLE");
  if (!role) GTEST_SKIP() << "runs as the child process of NamedMutex tests";
  setenv("YREL_HOME", getenv("YREL_TEST_PARENT_HOME"), 1);
  std::string what = role;
  HANDLE mutex = CreateMutex(nullptr, TRUE, kName);
  ASSERT_NE(mutex, nullptr);
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenMutex(MUTEX_ALL_ACCESS, FALSE, kName);
  ASSERT_NE(opened, nullptr);
  if (what == "finds-it-held") {
    ASSERT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ReportDone();
  } else if (what == "takes-it-and-dies") {
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    ReportDone();
    _exit(0);  // ends owning it
  } else if (what == "takes-it-cleanly") {
    ASSERT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ReleaseMutex(opened));
    ReportDone();
  }
}

TEST(NamedMutex, IsSharedWithAnotherProcessAndReleasedByAbandonmentWhenItDies) {
  // Not known to any process yet.
  EXPECT_EQ(OpenMutex(MUTEX_ALL_ACCESS, FALSE, kName), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  HANDLE mutex = CreateMutex(nullptr, TRUE, kName);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(RunChild("finds-it-held"));

  ASSERT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(RunChild("takes-it-and-dies"));
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_ABANDONED_0);
  ASSERT_TRUE(ReleaseMutex(mutex));

  EXPECT_TRUE(RunChild("takes-it-cleanly"));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST(NamedMutex, AThreadOfAnotherProcessWaitsUntilThisProcessReleases) {
  const char name[] = "Measurement buffer guard";
  HANDLE mutex = CreateMutex(nullptr, TRUE, name);
  ASSERT_NE(mutex, nullptr);
  // A second open file of the same name behaves as another process would:
  // its owner lock conflicts with ours until we release.
  DWORD error = 0;
  bool elsewhere = false;
  auto other = yrel::platform::SharedMutexFile::Open(yrel::platform::NamedObjectKey(name), true, &elsewhere, &error);
  ASSERT_TRUE(other);
  EXPECT_TRUE(elsewhere);
  bool abandoned = true;
  EXPECT_FALSE(other->TryLock(&abandoned));
  ASSERT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(other->TryLock(&abandoned));
  EXPECT_FALSE(abandoned);
  other->MarkOwned();
  EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD waited = 0;
  std::thread waiter([&] {
    waited = WaitForSingleObject(mutex, INFINITE);
    ReleaseMutex(mutex);
  });
  std::this_thread::yield();
  other->Unlock(true);
  waiter.join();
  EXPECT_EQ(waited, WAIT_OBJECT_0);
  CloseHandle(mutex);
}
