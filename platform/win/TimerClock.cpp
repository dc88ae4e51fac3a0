/*
 * Forwards the window layer's time reads to the process clock, owns the manual clock that tests
 * install, and passes clock advances on to whichever listener was set last.
 */
#include "platform/win/TimerClock.h"

#include <memory>
#include <mutex>

#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"

namespace yrel::platform::win {
namespace {

std::mutex g_lock;
std::function<void()> g_listener;
std::unique_ptr<ManualClock> g_manualClock;  // the test clock installed through this file

}  // namespace

// The window layer reads the process's one clock.
uint64_t ClockNowMs() { return NowMs(); }

bool ClockIsManual() { return IsManualClockInstalled(); }

void SetClockAdvanceListener(std::function<void()> listener) {
  static std::once_flag once;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_listener = std::move(listener);
  }
  // The forwarding lambda is registered once for the process, so a later call swaps g_listener and
  // does not add a second registration.
  std::call_once(once, [] {
    AddClockListener([] {
      std::function<void()> listener;
      {
        std::lock_guard<std::mutex> guard(g_lock);
        // The listener is copied under the lock and called after its release, so it can call
        // SetClockAdvanceListener itself without deadlocking.
        listener = g_listener;
      }
      if (listener) listener();
    });
  });
}

void UseManualClock(uint64_t startMs) {
  // The old clock is destroyed before its successor is constructed, so the two do not overlap.
  g_manualClock.reset();
  g_manualClock = std::make_unique<ManualClock>(startMs);
}

void AdvanceManualClock(uint64_t ms) {
  if (g_manualClock) g_manualClock->Advance(ms);
}

void UseRealClock() { g_manualClock.reset(); }

}  // namespace yrel::platform::win
