#pragma once
// The test clock. Constructing one replaces the real clock for the whole
// process; destroying it brings the real clock back. Time moves only when the
// test calls Advance, which wakes every sleep, wait and timer whose deadline it
// passes.
//
// Ownership: a test's local object; one at a time. Advance may be called from
// any thread that holds none of the platform's locks.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace yrel::platform {

class ManualClock {
 public:
  // Starts at the real clock's reading, so deadlines taken just before stay
  // sensible; when it goes, the real clock goes on from its reading if it ran
  // ahead, so sleeps begun on it end after what was left of them.
  ManualClock();
  explicit ManualClock(uint64_t startMs);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  uint64_t Now() const;
  void Advance(uint64_t ms);

  // Test synchronisation: blocks until at least `count` threads are blocked in
  // a timed wait (Sleep, a wait with a time-out, a timed ClockCondition) that
  // has seen the latest Advance. Returns false if that does not happen within
  // `realLimit` of real time (a hung test fails instead of hanging).
  bool WaitForTimedWaiters(size_t count,
                           std::chrono::milliseconds realLimit = std::chrono::seconds(30)) const;

  // Threads blocked in a timed wait that have seen the latest Advance.
  size_t TimedWaiters() const;
};

}  // namespace yrel::platform
