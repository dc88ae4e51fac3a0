#include "platform/base/MultimediaTimer.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/ClockCondition.h"
#include "platform/base/Module.h"

using namespace yrel::platform;

namespace {

constexpr UINT kPeriodMin = 1, kPeriodMax = 1000000;  // ms

struct Timer {
  uint64_t dueMs;
  UINT delayMs;
  bool periodic;
  LPTIMECALLBACK callback;
  DWORD_PTR user;
};

// The timers and their thread; created on first use and kept to the end of
// the process, as the thread may still be waiting when statics go.
struct TimerQueue {
  std::mutex lock;
  ClockCondition wake{lock};
  std::map<UINT, Timer> timers;
  UINT nextId = 1;
  UINT running = 0;  // the timer whose callback is running now
  std::thread::id thread;
  bool started = false;
};

TimerQueue& Queue() {
  static auto* queue = new TimerQueue;
  return *queue;
}

void RunTimers(TimerQueue& queue) {
  std::unique_lock<std::mutex> lock(queue.lock);
  for (;;) {
    auto due = queue.timers.end();
    for (auto it = queue.timers.begin(); it != queue.timers.end(); ++it)
      if (due == queue.timers.end() || it->second.dueMs < due->second.dueMs) due = it;
    if (due == queue.timers.end()) {
      queue.wake.WaitUntil(lock, kNoDeadline);
      continue;
    }
    if (NowMs() < due->second.dueMs) {
      queue.wake.WaitUntil(lock, due->second.dueMs);
      continue;
    }
    const UINT id = due->first;
    Timer timer = due->second;
    if (timer.periodic) {
      // Keep the beat, catching up on missed periods; a timer that fell far
      // behind (a stalled process) restarts from now instead of firing in a burst.
      uint64_t next = timer.dueMs + timer.delayMs;
      if (next + 100ull * timer.delayMs < NowMs()) next = NowMs() + timer.delayMs;
      due->second.dueMs = next;
    } else {
      queue.timers.erase(due);
    }
    queue.running = id;
    lock.unlock();
    timer.callback(id, 0, timer.user, 0, 0);
    lock.lock();
    queue.running = 0;
    queue.wake.NotifyAll();  // a timeKillEvent may wait for this callback
  }
}

// "winmm.dll" names the library beside this one.
const bool kAliasRegistered = [] {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&timeSetEvent), &info) == 0 || !info.dli_fname) return false;
  std::string path = info.dli_fname;
  path = path.substr(0, path.find_last_of('/') + 1) + "libyrel_winmm.so";
  RegisterLibraryAlias("winmm.dll", path.c_str());
  return true;
}();

}  // namespace

MMRESULT timeBeginPeriod(UINT period) {
  return period >= kPeriodMin && period <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period) { return timeBeginPeriod(period); }

MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kPeriodMin;
  caps->wPeriodMax = kPeriodMax;
  return TIMERR_NOERROR;
}

MMRESULT timeGetSystemTime(LPMMTIME time, UINT size) {
  if (!time || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  time->wType = TIME_MS;
  time->u.ms = timeGetTime();
  return TIMERR_NOERROR;
}

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  if (!callback || delay < kPeriodMin || delay > kPeriodMax) return 0;
  TimerQueue& queue = Queue();
  std::lock_guard<std::mutex> guard(queue.lock);
  if (!queue.started) {
    std::thread worker(RunTimers, std::ref(queue));
    queue.thread = worker.get_id();
    worker.detach();
    queue.started = true;
  }
  UINT id = queue.nextId++;
  if (queue.nextId == 0) queue.nextId = 1;
  queue.timers[id] = Timer{NowMs() + delay, delay, (flags & TIME_PERIODIC) != 0, callback, user};
  queue.wake.NotifyAll();
  return id;
}

MMRESULT timeKillEvent(UINT timerId) {
  TimerQueue& queue = Queue();
  std::unique_lock<std::mutex> lock(queue.lock);
  const bool known = queue.timers.erase(timerId) > 0;
  const bool runningNow = queue.running == timerId && timerId != 0;
  if (!known && !runningNow) return MMSYSERR_INVALPARAM;
  if (runningNow && std::this_thread::get_id() != queue.thread) {
    while (queue.running == timerId) queue.wake.WaitUntil(lock, kNoDeadline);
  }
  queue.wake.NotifyAll();
  return TIMERR_NOERROR;
}
