/*
 * Tests the tick counts, sleeps, deadlines and timed waits, mostly under a ManualClock that moves
 * only when a test advances it. Tests with a second thread share one pattern: start the thread,
 * call WaitForTimedWaiters until it is waiting on the clock, then advance. Without that step the
 * clock could move before the thread has worked out its deadline. The other tests check the real
 * clock, including how it carries on once a manual clock is gone.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/ClockCondition.h"
#include "platform/base/ManualClock.h"

using namespace yrel::platform;

TEST(Clock, SleepUnderTheManualClockWakesOnlyWhenTheClockPassesItsDeadline) {
  ManualClock clock;
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    Sleep(5000);
    woke = true;
  });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(4999);
  // The sleeper has seen the move and gone back to sleep.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_FALSE(woke);
  clock.Advance(1);
  sleeper.join();
  EXPECT_TRUE(woke);
}

TEST(Clock, TickCountsFollowTheManualClockAndTheShortOneWraps) {
  // Starts at 0xFFFFFFF5, ten short of the 32-bit maximum. Adding 20 gives 0x100000009, of which
  // the 32-bit counts keep 9 while the 64-bit one keeps it all.
  ManualClock clock(0xFFFFFFFFull - 10);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF5u);
  clock.Advance(20);
  EXPECT_EQ(GetTickCount(), 9u);
  EXPECT_EQ(timeGetTime(), 9u);
  EXPECT_EQ(GetTickCount64(), 0xFFFFFFFFull + 10);
}

TEST(Clock, PerformanceCounterFollowsTheManualClock) {
  ManualClock clock(1000);
  LARGE_INTEGER frequency{}, before{}, after{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  clock.Advance(1500);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  // 1500 ms is one and a half seconds, hence three halves of the ticks per second.
  EXPECT_EQ(after.QuadPart - before.QuadPart, frequency.QuadPart * 3 / 2);
}

TEST(Clock, RealClockRunsWithTheMonotonicClockInMilliseconds) {
  ASSERT_FALSE(IsManualClockInstalled());
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t expected = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
  // Read after the monotonic clock, so time passing in between can only make ticks larger and the
  // lower bound holds.
  uint64_t ticks = GetTickCount64();
  // Never behind it; ahead by what manual clocks of earlier tests ran ahead.
  EXPECT_GE(ticks, expected);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const uint64_t later = GetTickCount64();
  EXPECT_GE(later - ticks, 100u);
  EXPECT_LT(later - ticks, 1000u);
  LARGE_INTEGER first{}, second{};
  QueryPerformanceCounter(&first);
  QueryPerformanceCounter(&second);
  EXPECT_GE(second.QuadPart, first.QuadPart);
  // The counter and the tick count must share an origin: divided down to seconds, they may differ
  // by one at most.
  EXPECT_NEAR(static_cast<double>(first.QuadPart) / kPerformanceFrequency, static_cast<double>(later) / 1000, 1.0);
}

// A test clock run far ahead, then removed: time does not go back, and a
// sleep begun on it ends after what was left of it, not once real time has
// caught up with the test clock.
TEST(Clock, AfterATestClockRanAheadTheRealClockGoesOnFromItsReading) {
  std::atomic<bool> woke{false};
  std::thread sleeper;
  uint64_t left = 0;
  {
    ManualClock clock;
    clock.Advance(60000);
    sleeper = std::thread([&] {
      Sleep(200);
      woke = true;
    });
    // The sleep has to begin while the manual clock is still installed; otherwise it would be an
    // ordinary sleep on the real clock.
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    left = GetTickCount64();
  }
  const uint64_t after = GetTickCount64();
  EXPECT_GE(after, left) << "time went back";
  EXPECT_LT(after, left + 1000);
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  EXPECT_NEAR(static_cast<double>(counter.QuadPart) / kPerformanceFrequency, static_cast<double>(after) / 1000, 1.0);
  const auto start = std::chrono::steady_clock::now();
  sleeper.join();
  EXPECT_TRUE(woke);
  // About 200 ms of the sleep was left. Waiting for real time to make up the 60000 ms jump would
  // take a minute, far beyond this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the sleep waited for real time";
}

TEST(Clock, OnlyOneManualClockAtATimeAndTheRealClockReturnsAfterIt) {
  {
    ManualClock clock(5);
    // The failed construction must leave the first clock in place, which the reading of 5 then
    // confirms.
    EXPECT_THROW(ManualClock second, std::logic_error);
    EXPECT_EQ(GetTickCount64(), 5u);
  }
  EXPECT_FALSE(IsManualClockInstalled());
  EXPECT_GT(GetTickCount64(), 5u);
}

TEST(Clock, DeadlinesAndRemainingTime) {
  ManualClock clock(100);
  EXPECT_EQ(DeadlineAfter(INFINITE), kNoDeadline);
  EXPECT_EQ(DeadlineAfter(50), 150u);
  EXPECT_EQ(MsUntil(150), 50u);
  // A deadline already passed gives 0 instead of wrapping round to a huge unsigned wait.
  EXPECT_EQ(MsUntil(90), 0u);
  EXPECT_EQ(MsUntil(kNoDeadline), INFINITE);
}

TEST(ClockCondition, TimedWaitEndsOnNotifyOrWhenTheClockPassesTheDeadline) {
  ManualClock clock(0);
  std::mutex mutex;
  ClockCondition condition(mutex);
  bool ready = false;
  // -1 means the wait has not returned, 0 that it timed out, and 1 that the predicate held.
  std::atomic<int> outcome{-1};
  std::thread waiter([&] {
    std::unique_lock<std::mutex> lock(mutex);
    outcome = condition.WaitUntil(lock, 200, [&] { return ready; }) ? 1 : 0;
  });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(199);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(outcome, -1);
  clock.Advance(1);
  waiter.join();
  EXPECT_EQ(outcome, 0);

  std::thread notified([&] {
    std::unique_lock<std::mutex> lock(mutex);
    // The deadline is a clock reading, not a duration. The clock stands at 200 and is not advanced
    // again, so only the notification can end this wait.
    outcome = condition.WaitUntil(lock, 1000, [&] { return ready; }) ? 1 : 0;
  });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  {
    // Changed under the waiter's mutex, so the change cannot slip in between its test of the
    // predicate and its going to sleep.
    std::lock_guard<std::mutex> guard(mutex);
    ready = true;
  }
  condition.NotifyAll();
  notified.join();
  EXPECT_EQ(outcome, 1);
}

TEST(ClockListener, RunsOnEveryMoveUntilRemoved) {
  ManualClock clock(0);
  std::atomic<int> calls{0};
  ClockListenerId id = AddClockListener([&] { ++calls; });
  clock.Advance(1);
  clock.Advance(2);
  // Read straight after Advance with no waiting, so the listener must have run by the time Advance
  // returns.
  EXPECT_EQ(calls, 2);
  RemoveClockListener(id);
  clock.Advance(3);
  EXPECT_EQ(calls, 2);
}
