#pragma once
// A condition variable whose timed waits follow the replaceable clock: a wait
// ends on NotifyAll, at its deadline on the real clock, or, under a manual
// clock, when the test advances the clock past the deadline (and never
// otherwise). Timers of other layers are built on it.
//
// Ownership: embedded in its user, bound to one mutex that outlives it. Any
// thread may wait or notify. Construct and destroy it while holding no mutex
// that a ClockCondition is bound to (a clock move locks each bound mutex).
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace yrel::platform {

class ClockCondition {
 public:
  explicit ClockCondition(std::mutex& mutex);
  ~ClockCondition();
  ClockCondition(const ClockCondition&) = delete;
  ClockCondition& operator=(const ClockCondition&) = delete;

  void NotifyAll();

  // With `lock` held on the bound mutex: blocks until notified, until the clock
  // moves (manual clock) or until the deadline in clock milliseconds
  // (kNoDeadline: none). pollMs > 0 also ends the wait after that much real
  // time, for state that changes outside the process. Spurious returns happen:
  // callers recheck their state. Returns false once the deadline has passed.
  bool WaitUntil(std::unique_lock<std::mutex>& lock, uint64_t deadlineMs, uint32_t pollMs = 0);

  // Waits until ready() holds or the deadline passes; returns ready().
  template <class Predicate>
  bool WaitUntil(std::unique_lock<std::mutex>& lock, uint64_t deadlineMs, Predicate ready) {
    while (!ready()) {
      if (!WaitUntil(lock, deadlineMs)) return ready();
    }
    return true;
  }

  // Called by the clock when it moves: locks the bound mutex and notifies.
  void WakeForClockMove();

 private:
  std::mutex& mutex_;
  std::condition_variable condition_;
};

}  // namespace yrel::platform
