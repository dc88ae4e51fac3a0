// SetTimer and KillTimer on the replaceable clock. A timer belongs to the
// thread of its window (or to the calling thread for window-less timers) and
// produces WM_TIMER when that thread asks for messages after it is due.
#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/TimerClock.h"
#include "platform/win/WindowObject.h"

using namespace yrel::platform::win;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> queue;
  if (hwnd) {
    WindowPtr window = FindWindowObject(hwnd);
    if (!window) return 0;
    if (window->queue != CurrentQueue()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    queue = window->queue;
  } else {
    queue = CurrentQueue();
  }
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::lock_guard<std::mutex> guard(queue->lock);
  if (!hwnd) {
    // Window-less timers get fresh ids unless an existing one is reset.
    bool exists = std::any_of(queue->timers.begin(), queue->timers.end(),
                              [&](const TimerEntry& t) { return !t.hwnd && t.id == id && id; });
    if (!exists) {
      static UINT_PTR next = 0x7FF0;
      id = ++next;
    }
  }
  uint64_t due = ClockNowMs() + elapse;
  for (auto& timer : queue->timers)
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.periodMs = elapse;
      timer.dueMs = due;
      timer.proc = proc;
      queue->wake.notify_all();
      return hwnd ? (id ? id : 1) : id;
    }
  queue->timers.push_back(TimerEntry{hwnd, id, elapse, due, proc});
  queue->wake.notify_all();
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> queue;
  if (hwnd) {
    WindowPtr window = PeekWindowObject(hwnd);
    queue = window ? window->queue : nullptr;
  } else {
    queue = CurrentQueue();
  }
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(queue->lock);
  auto before = queue->timers.size();
  std::erase_if(queue->timers, [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id; });
  if (queue->timers.size() == before) return FALSE;
  // A WM_TIMER already taken but not yet handled stays; pending ones vanish.
  std::erase_if(queue->posted, [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; });
  return TRUE;
}
