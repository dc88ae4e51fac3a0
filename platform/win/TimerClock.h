#pragma once
// The milliseconds that window timers, message times and queue waits read.
// It follows the process's replaceable clock: tests switch to a manual clock
// and advance it, which wakes every message queue so that due timers fire.
//
// Threads: any. The manual clock's value is atomic; listeners are called on
// the thread that advances the clock.
#include <cstdint>
#include <functional>

namespace yrel::platform::win {

uint64_t ClockNowMs();
bool ClockIsManual();

// Called after every advance of a manual clock (the queues register here).
void SetClockAdvanceListener(std::function<void()> listener);

// Test control: a manual clock starting at startMs, advanced only by
// AdvanceManualClock; UseRealClock returns to steady time.
void UseManualClock(uint64_t startMs);
void AdvanceManualClock(uint64_t ms);
void UseRealClock();

}  // namespace yrel::platform::win
