#pragma once
// The one clock that every timed thing reads: tick counts, the performance
// counter, Sleep, every wait time-out and the timers built on them. Normally it
// is the steady monotonic clock in milliseconds; a test installs a ManualClock
// and advances it, and everything timed follows without real sleeping.
#include <cstdint>
#include <functional>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

// A deadline that never comes (an INFINITE time-out).
constexpr uint64_t kNoDeadline = UINT64_MAX;

// The clock reading, milliseconds.
uint64_t NowMs();

// The reading plus a time-out in milliseconds; INFINITE gives kNoDeadline.
uint64_t DeadlineAfter(DWORD timeoutMs);

// Milliseconds left until a deadline (0 when it has passed, INFINITE for kNoDeadline).
DWORD MsUntil(uint64_t deadlineMs);

// Performance counter ticks per second: 100 ns ticks.
constexpr LONGLONG kPerformanceFrequency = 10'000'000;

// The high-resolution counter: the real monotonic clock in 100 ns ticks, or the
// manual clock's milliseconds in the same unit while one is installed.
LONGLONG NowPerformanceTicks();

bool IsManualClockInstalled();

// Called after the manual clock moves or is installed or removed, on the thread
// that moved it and outside the clock's locks, so that loops waiting on a
// timer of their own (window timers, multimedia timers) can wake and recheck.
using ClockListenerId = uint64_t;
ClockListenerId AddClockListener(std::function<void()> listener);
void RemoveClockListener(ClockListenerId id);

}  // namespace yrel::platform

DWORD GetTickCount();
ULONGLONG GetTickCount64();
// C linkage: code that loads "winmm.dll" finds it with GetProcAddress.
extern "C" DWORD timeGetTime();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Sleep(0) yields the processor; any other time waits on the clock. A thread
// that another thread suspended stays in Sleep until it is resumed.
VOID Sleep(DWORD milliseconds);
