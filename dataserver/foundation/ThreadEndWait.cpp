/*
 * Off the main thread this is one plain wait; on it, the wait becomes a poll about every
 * millisecond, testing the thread before the deadline.
 */
#include "dataserver/foundation/ThreadEndWait.h"

#include <chrono>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/WinUser.h"

DWORD WaitForThreadEnd(HANDLE thread, DWORD timeoutMs) {
  if (!yrel::platform::IsMainThread()) return WaitForSingleObject(thread, timeoutMs);
  uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  for (;;) {
    DWORD result = WaitForSingleObject(thread, 0);
    if (result != WAIT_TIMEOUT) return result;
    if (yrel::platform::NowMs() >= deadline) return WAIT_TIMEOUT;
    MSG msg;
    // Peeking delivers messages sent from other threads, while PM_NOREMOVE leaves posted ones
    // queued.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
