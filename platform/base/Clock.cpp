/*
 * Serves time from one shared State that switches between the system's monotonic clock and a
 * manual one. Read takes no lock; SetManual and AdvanceManual therefore store the new time first,
 * then raise the generation, then call NotifyClockMoved. That call wakes the registered
 * conditions, whose waiters read the clock again, and afterwards runs the listeners. The tick
 * functions and Sleep at the end are built on the same readings.
 */
#include "platform/base/Clock.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/ClockCondition.h"
#include "platform/base/ClockState.h"
#include "platform/base/LastError.h"
#include "platform/base/WaitableObject.h"

namespace yrel::platform {
namespace clock_state {
namespace {

struct State {
  // The atomics are read without a lock by Read; installLock only keeps installing and removing
  // from overlapping.
  std::atomic<bool> manual{false};
  std::atomic<uint64_t> manualNowMs{0};
  // How far a removed manual clock had run ahead of the system's time: the
  // real clock goes on from there, so deadlines taken on the manual clock
  // come due as far ahead as they were when it went.
  std::atomic<uint64_t> leadMs{0};
  bool manualFromRealTime = false;  // started at the real clock's reading
  std::atomic<uint64_t> generation{0};
  std::mutex installLock;

  std::mutex conditionsLock;  // held while a clock move notifies the conditions
  std::vector<ClockCondition*> conditions;

  std::mutex listenersLock;
  std::map<ClockListenerId, std::function<void()>> listeners;
  ClockListenerId nextListener = 1;

  std::mutex waitersLock;
  std::unordered_map<uint64_t, uint64_t> timedWaiters;  // token -> generation seen
  uint64_t nextToken = 1;
};

State& TheState() {
  static State* state = new State;  // outlives static destructors and late threads
  return *state;
}

uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint64_t RealNowMs() { return MonotonicNs() / 1'000'000u + TheState().leadMs.load(); }

Reading Read() {
  State& s = TheState();
  // The generation is read first: a new generation implies the new time.
  uint64_t generation = s.generation.load();
  bool manual = s.manual.load();
  uint64_t now = manual ? s.manualNowMs.load() : RealNowMs();
  return {now, generation, manual};
}

bool SetManual(bool manual, uint64_t startMs) {
  State& s = TheState();
  {
    std::lock_guard<std::mutex> guard(s.installLock);
    if (manual && s.manual.load()) return false;
    if (manual) {
      // The start time is stored before the manual flag is set, so a reader that sees the flag
      // also sees the new start.
      s.manualFromRealTime = startMs == kStartAtRealTime;
      s.manualNowMs.store(s.manualFromRealTime ? RealNowMs() : startMs);
    }
    // A clock started elsewhere keeps its own epoch, which says nothing
    // about real time.
    if (!manual && s.manual.load() && s.manualFromRealTime) {
      // The lead is added while readers still follow the manual clock, so none sees real time
      // without it. If the manual clock stands at 65000 and the real one at 5000, the lead grows
      // by 60000 and real time goes on from 65000. A manual clock that fell behind adds nothing.
      const uint64_t manualNow = s.manualNowMs.load(), realNow = RealNowMs();
      if (manualNow > realNow) s.leadMs.fetch_add(manualNow - realNow);
    }
    s.manual.store(manual);
  }
  s.generation.fetch_add(1);
  NotifyClockMoved();
  return true;
}

// The generation goes up only after the time; the other way round, a waiter could record the new
// generation with the old time and be counted as having seen the move.
void AdvanceManual(uint64_t ms) {
  State& s = TheState();
  s.manualNowMs.fetch_add(ms);
  s.generation.fetch_add(1);
  NotifyClockMoved();
}

void NotifyClockMoved() {
  State& s = TheState();
  {
    // Held for the whole walk, so Unregister, and with it a condition's destructor, waits until no
    // condition is being woken.
    std::lock_guard<std::mutex> guard(s.conditionsLock);
    for (ClockCondition* condition : s.conditions) condition->WakeForClockMove();
  }
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard<std::mutex> guard(s.listenersLock);
    // Copied under the lock and called outside it, so that a listener may add or remove listeners
    // without deadlocking.
    for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
  }
  for (auto& listener : listeners) listener();
}

void Register(ClockCondition* condition) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.conditionsLock);
  s.conditions.push_back(condition);
}

void Unregister(ClockCondition* condition) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.conditionsLock);
  s.conditions.erase(std::remove(s.conditions.begin(), s.conditions.end(), condition),
                     s.conditions.end());
}

uint64_t EnterTimedWait(uint64_t generation) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.waitersLock);
  uint64_t token = s.nextToken++;
  s.timedWaiters.emplace(token, generation);
  return token;
}

void LeaveTimedWait(uint64_t token) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.waitersLock);
  s.timedWaiters.erase(token);
}

// Counts the blocked waits that began after the given move, which tells a test that threads have
// seen the new time and are waiting again.
size_t TimedWaitersAtGeneration(uint64_t generation) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.waitersLock);
  return static_cast<size_t>(std::count_if(s.timedWaiters.begin(), s.timedWaiters.end(),
                                           [&](const auto& entry) { return entry.second == generation; }));
}

}  // namespace clock_state

uint64_t NowMs() { return clock_state::Read().nowMs; }

uint64_t DeadlineAfter(DWORD timeoutMs) {
  // Caught before the addition, which would otherwise turn INFINITE into a finite deadline about
  // 49.7 days away.
  if (timeoutMs == INFINITE) return kNoDeadline;
  return NowMs() + timeoutMs;
}

DWORD MsUntil(uint64_t deadlineMs) {
  if (deadlineMs == kNoDeadline) return INFINITE;
  uint64_t now = NowMs();
  if (now >= deadlineMs) return 0;
  // Capped one below INFINITE, so that a distant but finite deadline is not taken for an endless
  // wait.
  return static_cast<DWORD>(std::min<uint64_t>(deadlineMs - now, INFINITE - 1));
}

LONGLONG NowPerformanceTicks() {
  clock_state::Reading reading = clock_state::Read();
  if (reading.manual) {
    // One millisecond is 10000000 / 1000 = 10000 ticks, so a manual reading of 5 gives 50000.
    return static_cast<LONGLONG>(reading.nowMs) * (kPerformanceFrequency / 1000);
  }
  // The same lead as in RealNowMs, so the counter and the millisecond clock stay in step after a
  // manual clock is removed.
  const uint64_t leadNs = clock_state::TheState().leadMs.load() * 1'000'000u;
  return static_cast<LONGLONG>((clock_state::MonotonicNs() + leadNs) / 100u);
}

bool IsManualClockInstalled() { return clock_state::Read().manual; }

ClockListenerId AddClockListener(std::function<void()> listener) {
  auto& s = clock_state::TheState();
  std::lock_guard<std::mutex> guard(s.listenersLock);
  ClockListenerId id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveClockListener(ClockListenerId id) {
  auto& s = clock_state::TheState();
  std::lock_guard<std::mutex> guard(s.listenersLock);
  s.listeners.erase(id);
}

}  // namespace yrel::platform

using namespace yrel::platform;

// The 32-bit counts wrap to 0 after 2^32 ms, about 49.7 days; GetTickCount64 keeps the full value.
DWORD GetTickCount() { return static_cast<DWORD>(NowMs()); }
ULONGLONG GetTickCount64() { return NowMs(); }
DWORD timeGetTime() { return static_cast<DWORD>(NowMs()); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  count->QuadPart = NowPerformanceTicks();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  frequency->QuadPart = kPerformanceFrequency;
  return TRUE;
}

VOID Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    // This path never reaches SleepUntil, so it makes its own stop for a suspended thread before
    // yielding.
    SuspensionPoint();
    sched_yield();
    return;
  }
  SleepUntil(DeadlineAfter(milliseconds));
}
