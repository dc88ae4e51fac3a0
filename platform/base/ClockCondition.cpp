/*
 * Blocks threads on a standard condition variable but takes deadlines from the shared clock, with
 * which each instance is registered for its whole life so that a clock move can wake it.
 */
#include "platform/base/ClockCondition.h"

#include <algorithm>
#include <chrono>

#include "platform/base/Clock.h"
#include "platform/base/ClockState.h"

namespace yrel::platform {

ClockCondition::ClockCondition(std::mutex& mutex) : mutex_(mutex) { clock_state::Register(this); }

ClockCondition::~ClockCondition() { clock_state::Unregister(this); }

void ClockCondition::NotifyAll() { condition_.notify_all(); }

void ClockCondition::WakeForClockMove() {
  // Taking the mutex orders the move after a waiter's reading of the clock, so
  // no waiter misses it between reading and blocking.
  std::lock_guard<std::mutex> guard(mutex_);
  condition_.notify_all();
}

bool ClockCondition::WaitUntil(std::unique_lock<std::mutex>& lock, uint64_t deadlineMs, uint32_t pollMs) {
  clock_state::Reading reading = clock_state::Read();
  bool timed = deadlineMs != kNoDeadline;
  if (timed && reading.nowMs >= deadlineMs) return false;

  uint64_t token = timed ? clock_state::EnterTimedWait(reading.generation) : 0;
  using namespace std::chrono;
  // Real time says nothing about a manual deadline, so the wait has no time limit here except
  // pollMs; a clock move wakes it through WakeForClockMove.
  if (reading.manual || !timed) {
    if (pollMs) {
      condition_.wait_for(lock, milliseconds(pollMs));
    } else {
      condition_.wait(lock);
    }
  } else {
    uint64_t waitMs = deadlineMs - reading.nowMs;
    // With 1000 ms left and a pollMs of 100, the wait lasts at most 100 ms.
    if (pollMs) waitMs = std::min<uint64_t>(waitMs, pollMs);
    condition_.wait_until(lock, steady_clock::now() + milliseconds(waitMs));
  }
  if (timed) clock_state::LeaveTimedWait(token);
  // The clock is read again because a notification, a poll or a clock move may have ended the
  // wait.
  return !timed || NowMs() < deadlineMs;
}

}  // namespace yrel::platform
