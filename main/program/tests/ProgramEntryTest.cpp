/*
 * Drives the command-line helpers, the AppID registration, the module's shutdown monitor and the
 * program entry, and checks their visible results. The command-line cases pass one token list from
 * parsing to joining, while registration is read back through the registry calls. The monitor test
 * moves a manual clock, so the quiet time is counted without real waiting. The entry tests install
 * a module with SetModule before YrelEntry and set it back to nullptr before that local module is
 * destroyed.
 */
#include "main/program/ProgramEntry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "interfaces/main/YrelLib.h"
#include "main/program/ProgramCommandLine.h"
#include "main/program/ProgramRegistration.h"
#include "main/host/ServerModule.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ManualClock.h"
#include "platform/base/MutexObject.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

struct CommandLineCase {
  const char* line;
  const char* configuration;
  const char* remaining;
  bool developer;
};

// The entry's handling of its command line, step by step as the entry runs it.
void Split(const char* line, CSmallString& configuration, CSmallString& remaining) {
  CSmallStringArray tokens;
  // A failed ASSERT leaves Split alone, not the calling test, which then goes on to compare
  // whatever the two strings hold.
  ASSERT_TRUE(ParseCommandLine(tokens, line));
  // The || stops at the first hit, so a line with both spellings loses -Developer and keeps
  // /Developer in the remaining line.
  if (FindAndRemoveSwitch(tokens, "-Developer") || FindAndRemoveSwitch(tokens, "/Developer"))
    configuration.Assign("Developer");
  else
    TakeFirstPlainArgument(configuration, tokens);
  ASSERT_TRUE(JoinArguments(remaining, tokens));
}

TEST(ProgramCommandLine, ConfigurationNameAndRemainingLine) {
  // The program name is dropped even when quoted with blanks. A quote counts at the start of an
  // argument, so a"b stays whole, and an unclosed quote runs to the end of the line. An empty
  // quoted argument gives no name, so x is taken instead. Joining puts one blank between what is
  // left: "-a    b  c" without b becomes "-a c".
  const CommandLineCase cases[] = {
      {"/opt/yrel/yrel", "", "", false},
      {"yrel -developer -offline", "Developer", "-offline", true},
      {"yrel \"My Setup\" -offline", "My Setup", "-offline", false},
      {"yrel -FCS Switchboard", "Switchboard", "-FCS", false},
      {"yrel   -a    b  c", "b", "-a c", false},
      {"yrel \"open quote rest", "open quote rest", "", false},
      {"yrel a\"b c", "a\"b", "c", false},
      {"yrel /KQV \"\" x", "x", "/KQV", false},
      {"\"/path with blank/yrel\" -online", "", "-online", false},
  };
  for (const auto& c : cases) {
    CSmallString configuration, remaining;
    Split(c.line, configuration, remaining);
    EXPECT_STREQ(c.configuration, configuration) << c.line;
    EXPECT_STREQ(c.remaining, remaining) << c.line;
  }
}

TEST(ProgramCommandLine, ASwitchIsRemovedOnceWithoutRegardToCase) {
  CSmallStringArray tokens;
  ASSERT_TRUE(ParseCommandLine(tokens, "yrel /regserver /RegServer"));
  EXPECT_TRUE(FindAndRemoveSwitch(tokens, "/RegServer"));
  // Two tokens went in and one call took one out; the survivor keeps its own spelling.
  ASSERT_EQ(1, tokens.GetCount());
  EXPECT_STREQ("/RegServer", *tokens.GetAt(0));
  // Case is ignored but the leading character is not: "-RegServer" does not match "/RegServer".
  EXPECT_FALSE(FindAndRemoveSwitch(tokens, "-RegServer"));
  CSmallString plain;
  plain.Assign("kept");
  // With only switches left there is nothing to take, and the output string must keep its former
  // text.
  EXPECT_FALSE(TakeFirstPlainArgument(plain, tokens));
  EXPECT_STREQ("kept", plain);
}

// The two bracketed texts let a test tell a missing key from a missing value. A null value name
// reads the key's default value.
std::string ClassesRootText(const char* path, const char* value) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  char text[128] = {};
  DWORD size = sizeof text, type = 0;
  const LSTATUS status = RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::string(text) : "(no value)";
}

TEST(ProgramRegistration, WritesAndRemovesTheAppIdKeys) {
  const std::string appId = std::string("AppID\\") + kYrelAppId;
  ASSERT_EQ(S_OK, RegisterProgram("/opt/yrel/yrel"));
  EXPECT_EQ("YREL", ClassesRootText(appId.c_str(), nullptr));
  EXPECT_EQ(kYrelAppId, ClassesRootText("AppID\\YREL.EXE", "AppID"));
  ASSERT_EQ(S_OK, RegisterProgram("/opt/yrel/yrel"));  // again: the same keys
  EXPECT_EQ("YREL", ClassesRootText(appId.c_str(), nullptr));
  ASSERT_EQ(S_OK, UnregisterProgram());
  EXPECT_EQ("(no key)", ClassesRootText(appId.c_str(), nullptr));
  EXPECT_EQ("(no key)", ClassesRootText("AppID\\YREL.EXE", "AppID"));
  HKEY root = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CLASSES_ROOT, "AppID", 0, KEY_READ, &root));  // AppID itself stays
  RegCloseKey(root);
}

bool QuitQueued() {
  MSG message;
  // PM_REMOVE takes the message off the queue, so one posted quit is reported once.
  return PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

TEST(ServerModule, WmQuitFollowsTheLastUnlockAfterTenQuietMilliseconds) {
  yrel::platform::ManualClock clock;
  CServerModule module;
  module.Init();
  ASSERT_TRUE(module.CreateShutdownEvent());
  ASSERT_TRUE(module.StartMonitor());
  module.Lock();
  EXPECT_EQ(0, module.Unlock());
  // The clock may move only once the monitor is in its timed wait, or the advance could come
  // before the wait began.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(9);
  // After 9 of the 10 milliseconds the monitor must still be waiting, which makes the check for no
  // quit meaningful.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_FALSE(QuitQueued());
  clock.Advance(1);
  bool quit = false;
  // The quit comes from another thread, so it is polled in real time for about two seconds at
  // least; these sleeps do not move the manual clock.
  for (int i = 0; i < 2000 && !quit; ++i) {
    quit = QuitQueued();
    if (!quit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(quit);
  module.CloseMonitor();
}

// A module whose shutdown event cannot be made.
class NoEventModule : public CServerModule {
 public:
  bool CreateShutdownEvent() override { return false; }
};
class NoMonitorModule : public CServerModule {
 public:
  bool StartMonitor() override { return false; }
};

TEST(ProgramEntry, WithoutShutdownEventOrMonitorTheProgramEndsWithAnError) {
  NoEventModule noEvent;
  SetModule(&noEvent);
  EXPECT_NE(0, YrelEntry());
  NoMonitorModule noMonitor;
  SetModule(&noMonitor);
  EXPECT_NE(0, YrelEntry());
  // Both modules are locals of this test, so the installed pointer is cleared before they go.
  SetModule(nullptr);
  // The mutex was closed in the teardown: a next start is a first instance again.
  HANDLE mutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, kSingleInstanceMutexName);
  EXPECT_EQ(nullptr, mutex);
}

// A first instance without a window to bring forward (one that is starting
// or ending): the second start says that it runs rather than ending unseen.
TEST(ProgramEntry, ASecondInstanceReturnsAtOnceAndSaysThatTheFirstRuns) {
  // The handle held here keeps the mutex name in existence and so plays the first instance.
  HANDLE first = CreateMutex(nullptr, FALSE, kSingleInstanceMutexName);
  ASSERT_NE(nullptr, first);
  NoEventModule module;  // would fail if the second instance went on
  SetModule(&module);
  // Empties the record first, so that the count below covers this start alone.
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(0, YrelEntry());
  SetModule(nullptr);
  CloseHandle(first);
  const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
  // ASSERT, because calls[0] is read next.
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(yrel::platform::UiKind::Box, calls[0].kind);
  EXPECT_EQ("YREL", calls[0].caption);
  EXPECT_EQ(
      "YREL is already running, without a window to bring to the front.\n"
      "Wait until it has started or ended, then start it again.",
      calls[0].text);
  EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), calls[0].style);
}

}  // namespace
