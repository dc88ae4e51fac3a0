#pragma once
// Private to the clock's sources: the shared state of the real and the manual
// clock and of the conditions that wait on it.
#include <cstdint>

namespace yrel::platform {

class ClockCondition;

namespace clock_state {

struct Reading {
  uint64_t nowMs;
  uint64_t generation;  // counts moves of the manual clock
  bool manual;
};

Reading Read();
// The real clock as the process reads it: the system's monotonic time plus
// the lead a removed manual clock had taken, so time never runs backwards.
uint64_t RealNowMs();

// Installs (true) or removes (false) manual time; fails when one is already
// installed. Started at kStartAtRealTime, the manual clock begins at the real
// clock's reading and the real clock goes on from where it leaves off.
inline constexpr uint64_t kStartAtRealTime = ~0ull;
bool SetManual(bool manual, uint64_t startMs);
void AdvanceManual(uint64_t ms);

// Wakes every registered condition and runs the listeners.
void NotifyClockMoved();

void Register(ClockCondition* condition);
void Unregister(ClockCondition* condition);

// Bookkeeping of threads blocked in a timed wait, for ManualClock's test
// synchronisation: each blocked wait records the generation it has seen.
uint64_t EnterTimedWait(uint64_t generation);
void LeaveTimedWait(uint64_t token);
size_t TimedWaitersAtGeneration(uint64_t generation);

}  // namespace clock_state
}  // namespace yrel::platform
