/*
 * Checks the multimedia timer wrapper against a clock that moves only when the test advances it.
 * Callbacks run on a timer thread, so each test first waits until that thread is in a timed wait,
 * then advances the clock, then waits in real time for the callback's count. Other tests cover a
 * library that cannot be loaded, reloading after an unload, and the seconds clock.
 */
#include "dataserver/foundation/MultimediaTimerLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/ManualClock.h"

namespace {

// Written by the timer thread and read by the test, hence atomic. Timers hold its address as their
// user value, so it must outlive them.
struct Fired {
  std::atomic<int> count{0};
  std::atomic<DWORD_PTR> user{0};
};

void OnTimer(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* fired = reinterpret_cast<Fired*>(user);
  // Stored before the count goes up, so a test that sees the new count also sees the value.
  fired->user = user;
  ++fired->count;
}

// Runs on real time, not the manual clock. The 20 seconds only bound a failing test, and the
// condition is tested once more at the end.
bool WaitFor(const std::function<bool()>& condition) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

}  // namespace

TEST(MultimediaTimers, OneShotFiresOnceWhenTheClockReachesItsDelay) {
  yrel::platform::ManualClock clock;
  CMultimediaTimerLibrary timers;
  ASSERT_EQ(timers.Load(), 1);
  EXPECT_EQ(timers.GetMinimumPeriod(), 1u);
  Fired fired;
  UINT id = timers.SetEvent(100, 1, OnTimer, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(99);
  // The thread has looked at the new time and gone back to waiting, so the zero count at 99 ms is
  // not just a callback still on its way.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(fired.count.load(), 0);
  clock.Advance(1);
  ASSERT_TRUE(WaitFor([&] { return fired.count.load() == 1; }));
  EXPECT_EQ(fired.user.load(), reinterpret_cast<DWORD_PTR>(&fired));  // the user value is the third argument
  Fired later;  // keeps the timer thread in a timed wait
  UINT sentinel = timers.SetEvent(1000, 1, OnTimer, reinterpret_cast<DWORD_PTR>(&later), TIME_ONESHOT);
  clock.Advance(500);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(fired.count.load(), 1);
  EXPECT_EQ(timers.KillEvent(sentinel), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(timers.KillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));  // already over
}

TEST(MultimediaTimers, KilledTimerNeverFiresAndPeriodicOnesRepeat) {
  yrel::platform::ManualClock clock;
  CMultimediaTimerLibrary timers;
  ASSERT_EQ(timers.Load(), 1);
  Fired killed, periodic;
  UINT first = timers.SetEvent(50, 1, OnTimer, reinterpret_cast<DWORD_PTR>(&killed), TIME_ONESHOT);
  UINT second = timers.SetEvent(10, 1, OnTimer, reinterpret_cast<DWORD_PTR>(&periodic), TIME_PERIODIC);
  EXPECT_EQ(timers.KillEvent(first), static_cast<MMRESULT>(TIMERR_NOERROR));
  // One period at a time, waiting after each step, so the count must be exactly i.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(10);
    ASSERT_TRUE(WaitFor([&] { return periodic.count.load() == i; })) << i;
  }
  // Takes the clock from 30 to 130 ms, well past the killed timer's 50.
  clock.Advance(100);
  // The timer must end here: periodic is destroyed before timers, which was declared first.
  EXPECT_EQ(timers.KillEvent(second), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(killed.count.load(), 0);
}

TEST(MultimediaTimers, MissingLibraryFailsOnceForGood) {
  CMultimediaTimerLibrary timers("NOTIMERS.DLL");
  EXPECT_EQ(timers.Load(), 0);
  EXPECT_EQ(timers.Load(), 0);
  TIMECAPS caps{};
  EXPECT_EQ(timers.GetDevCaps(&caps, sizeof(caps)), 97u);
  EXPECT_EQ(timers.BeginPeriod(1), 97u);
  EXPECT_EQ(timers.EndPeriod(1), 97u);
  EXPECT_EQ(timers.KillEvent(1), 97u);
  // 97 is not 0, so a caller must go by Load's result and not take any nonzero value for a timer
  // id.
  EXPECT_EQ(timers.SetEvent(1, 1, OnTimer, 0, TIME_ONESHOT), 97u);
}

TEST(MultimediaTimers, UnloadEndsThePeriodAndUnbinds) {
  CMultimediaTimerLibrary timers;
  ASSERT_EQ(timers.Load(), 1);
  EXPECT_EQ(timers.Load(), 1);
  timers.Unload();
  EXPECT_EQ(timers.GetMinimumPeriod(), 0u);
  EXPECT_EQ(timers.BeginPeriod(1), 97u);
  // Load works again here, unlike after the failed load above, which is remembered.
  EXPECT_EQ(timers.Load(), 1);  // an unload is not a failure
}

TEST(SecondsClock, FollowsTheClock) {
  yrel::platform::ManualClock clock(10000);
  // Only the difference is compared, so the starting point of the clock does not matter: 1500 ms
  // is 1.5 s.
  double before = GetTimeInSeconds();
  clock.Advance(1500);
  EXPECT_NEAR(GetTimeInSeconds() - before, 1.5, 1e-9);
}
