/*
 * Switches the process's shared clock state to manual time and back, and lets a test wait in real
 * time until enough threads sleep on it.
 */
#include "platform/base/ManualClock.h"

#include <stdexcept>
#include <thread>

#include "platform/base/ClockState.h"

namespace yrel::platform {

ManualClock::ManualClock() {
  // Throwing here means the destructor does not run, so a refused second clock leaves the first
  // installed.
  if (!clock_state::SetManual(true, clock_state::kStartAtRealTime))
    throw std::logic_error("a manual clock is already installed");
}

ManualClock::ManualClock(uint64_t startMs) {
  if (!clock_state::SetManual(true, startMs)) throw std::logic_error("a manual clock is already installed");
}

ManualClock::~ManualClock() { clock_state::SetManual(false, 0); }

uint64_t ManualClock::Now() const { return clock_state::Read().nowMs; }

void ManualClock::Advance(uint64_t ms) { clock_state::AdvanceManual(ms); }

size_t ManualClock::TimedWaiters() const {
  return clock_state::TimedWaitersAtGeneration(clock_state::Read().generation);
}

bool ManualClock::WaitForTimedWaiters(size_t count, std::chrono::milliseconds realLimit) const {
  // steady_clock keeps running while manual time stands still, so the limit can expire.
  auto giveUp = std::chrono::steady_clock::now() + realLimit;
  while (TimedWaiters() < count) {
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace yrel::platform
