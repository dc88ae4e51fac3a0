#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "hardware/testing/ClockDriver.h"
#include "platform/base/ManualClock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware::testing {
namespace {

// A boot that shows a box while the main thread waits for it, after a test
// gave the main thread its message queue (a thread timer does).
TEST(ClockDriverTest, AMessageBoxOfTheCallIsAnsweredWhileTheMainThreadWaits) {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  platform::TakeUiCalls();
  platform::SetUiScript({platform::UiAnswer{IDNO}});
  platform::ManualClock clock;
  // The box is asked on a thread of its own, so that a main thread that
  // never answers fails the test instead of hanging it.
  auto answer = std::make_shared<std::atomic<int>>(-1);
  const int answered = RunWithClock(clock, [answer] {
    std::thread([answer] { *answer = MessageBoxA(nullptr, "Reprogram the driver?", "Ketra", MB_YESNO); }).detach();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (*answer == -1 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return answer->load();
  }).first;
  EXPECT_EQ(answered, IDNO);
  platform::ClearUiScript();
  const auto calls = platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Reprogram the driver?");
  EXPECT_FALSE(calls[0].fromMainThread);
}

}  // namespace
}  // namespace yrel::hardware::testing
