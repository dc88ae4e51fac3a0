#include "dataserver/toolbars/tools/PollingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "dataserver/foundation/testing/TrueWithin.h"
#include "dataserver/foundation/ThreadsLeftRunning.h"
#include "platform/com/Apartment.h"
#include "platform/win/WinUser.h"

namespace {

// A job whose connection and ticks the test scripts.
struct ScriptedJob final : CPollingThread::Job {
  std::function<bool()> begin = [] { return true; };
  std::function<void()> tick = [] {};
  std::atomic<int> ticks{0}, ends{0};
  bool Begin() override { return begin(); }
  void Tick() override {
    ++ticks;
    tick();
  }
  void End() override { ++ends; }
};

class PollingThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TrueWithin([] { return !AnyThreadLeftRunning(); })) << "an earlier test's thread still runs";
  }
};

}  // namespace

// The connection makes a window under the main thread's (a message sent to
// it) just as the main thread stops the poller: the stop delivers it and the
// thread ends in time, leaving nothing that holds the library.
TEST_F(PollingThreadTest, AStopOnTheMainThreadAnswersWhatTheConnectionSendsIt) {
  HWND owner = CreateWindowExA(0, "Static", "before", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(owner);
  std::atomic<bool> sending{false};
  auto job = std::make_shared<ScriptedJob>();
  job->begin = [&] {
    sending = true;
    SendMessageA(owner, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("answered"));
    return true;
  };
  CPollingThread poller;
  ASSERT_TRUE(poller.Start(job, THREAD_PRIORITY_NORMAL, 10));
  // No pumping here: the message waits until the stop serves the queue.
  ASSERT_TRUE(TrueWithin([&] { return sending.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(poller.Stop(5000)) << "the thread ended within the stop";
  EXPECT_FALSE(poller.IsRunning());
  char text[32] = {};
  GetWindowTextA(owner, text, sizeof text);
  EXPECT_STREQ(text, "answered");
  EXPECT_EQ(job->ends.load(), 1);
  EXPECT_FALSE(AnyThreadLeftRunning());
  DestroyWindow(owner);
}

// A tick that does not come back in time: the thread is left running, the
// library held under it until it ends by itself.
TEST_F(PollingThreadTest, AThreadLeftBusyInATickHoldsTheLibraryUntilItEnds) {
  std::atomic<bool> inTick{false}, release{false};
  auto job = std::make_shared<ScriptedJob>();
  job->tick = [&] {
    inTick = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  std::weak_ptr<ScriptedJob> alive = job;
  CPollingThread poller;
  ASSERT_TRUE(poller.Start(std::move(job), THREAD_PRIORITY_NORMAL, 1));
  ASSERT_TRUE(TrueWithin([&] { return inTick.load(); }));
  EXPECT_FALSE(poller.Stop(50)) << "given up on";
  EXPECT_FALSE(poller.IsRunning());
  EXPECT_TRUE(AnyThreadLeftRunning()) << "its code is the library's";
  EXPECT_FALSE(alive.expired()) << "the thread keeps its job";
  release = true;
  EXPECT_TRUE(TrueWithin([] { return !AnyThreadLeftRunning(); })) << "let go once it has ended";
  EXPECT_TRUE(alive.expired());
}
