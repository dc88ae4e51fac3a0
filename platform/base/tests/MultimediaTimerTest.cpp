#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/ManualClock.h"
#include "platform/base/Module.h"
#include "platform/base/MultimediaTimer.h"

using yrel::platform::ManualClock;

namespace {

struct Counter {
  std::atomic<int> calls{0};
  std::atomic<UINT> lastId{0};
};

void Count(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* counter = reinterpret_cast<Counter*>(user);
  counter->lastId = id;
  ++counter->calls;
}

// Waits (real time, bounded) until the timer thread has run what is due and
// waits again; a far timer keeps that wait a timed one.
void Settle(const ManualClock& clock) { ASSERT_TRUE(clock.WaitForTimedWaiters(1)); }
const UINT kFar = 1000000;

}  // namespace

TEST(MultimediaTimer, TheLibraryLoadedByItsWindowsNameHasTheEntryPoints) {
  HMODULE winmm = LoadLibrary("WINMM.DLL");
  ASSERT_NE(winmm, nullptr);
  for (const char* name : {"timeBeginPeriod", "timeEndPeriod", "timeGetDevCaps", "timeGetSystemTime", "timeGetTime",
                           "timeKillEvent", "timeSetEvent"})
    EXPECT_NE(GetProcAddress(winmm, name), nullptr) << name;
  auto getCaps = reinterpret_cast<MMRESULT (*)(LPTIMECAPS, UINT)>(
      reinterpret_cast<void*>(GetProcAddress(winmm, "timeGetDevCaps")));
  TIMECAPS caps{};
  EXPECT_EQ(getCaps(&caps, 8), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(getCaps(&caps, 4), static_cast<MMRESULT>(TIMERR_NOCANDO));
  EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));
  EXPECT_TRUE(FreeLibrary(winmm));
}

TEST(MultimediaTimer, OneShotAndPeriodicTimersFireAsTheClockPassesTheirTimes) {
  ManualClock clock(1000);
  Counter once, periodic, early, far;
  UINT farId = timeSetEvent(kFar, 1, Count, reinterpret_cast<DWORD_PTR>(&far), TIME_ONESHOT);
  UINT onceId = timeSetEvent(100, 1, Count, reinterpret_cast<DWORD_PTR>(&once), TIME_ONESHOT);
  UINT periodicId = timeSetEvent(30, 1, Count, reinterpret_cast<DWORD_PTR>(&periodic), TIME_PERIODIC);
  ASSERT_NE(onceId, 0u);
  ASSERT_NE(periodicId, 0u);
  Settle(clock);
  clock.Advance(99);
  Settle(clock);
  EXPECT_EQ(once.calls, 0);
  EXPECT_EQ(periodic.calls, 3);  // at 30, 60 and 90
  clock.Advance(1);
  Settle(clock);
  EXPECT_EQ(once.calls, 1);
  EXPECT_EQ(once.lastId, onceId);
  EXPECT_EQ(timeKillEvent(onceId), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));  // a fired one-shot is gone
  EXPECT_EQ(timeKillEvent(periodicId), static_cast<MMRESULT>(TIMERR_NOERROR));
  UINT earlyId = timeSetEvent(10, 1, Count, reinterpret_cast<DWORD_PTR>(&early), TIME_ONESHOT);
  Settle(clock);
  clock.Advance(500);
  Settle(clock);
  EXPECT_EQ(periodic.calls, 3);
  EXPECT_EQ(early.calls, 1);
  EXPECT_EQ(early.lastId, earlyId);
  EXPECT_EQ(timeSetEvent(0, 1, Count, 0, TIME_ONESHOT), 0u);
  EXPECT_EQ(timeKillEvent(farId), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(far.calls, 0);
}

namespace {
std::atomic<bool> g_inCallback{false};
std::atomic<bool> g_release{false};
void Slow(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  g_inCallback = true;
  while (!g_release) std::this_thread::yield();
  g_inCallback = false;
}
}  // namespace

TEST(MultimediaTimer, KillingWaitsForARunningCallback) {
  g_inCallback = false;
  g_release = false;
  ManualClock clock(0);
  UINT id = timeSetEvent(5, 1, Slow, 0, TIME_PERIODIC);
  Settle(clock);
  clock.Advance(5);
  while (!g_inCallback) std::this_thread::yield();
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
    killed = true;
  });
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_FALSE(killed);
  g_release = true;
  killer.join();
  EXPECT_FALSE(g_inCallback);
}
