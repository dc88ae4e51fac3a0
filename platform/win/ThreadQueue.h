#pragma once
// The message queue of one thread: posted messages in order, messages sent
// from other threads, timers, the quit flag and the thread's focus, active
// and capture windows. Internal to the window layer.
//
// Ownership: the thread keeps its queue alive in a thread_local reference;
// windows and senders hold shared references. When the thread ends the queue
// is marked dead: later posts fail and waiting senders are released with 0.
// Threads: every member is guarded by `lock`; `wake` is signalled on every
// change that a waiting thread could care about.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::platform::win {

class ThreadQueue;

// One SendMessage call waiting for (or done by) the target thread.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  bool noWait = false;                  // SendNotifyMessage: nobody waits
  std::shared_ptr<ThreadQueue> sender;  // woken when done
};

struct TimerEntry {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT periodMs = 0;
  uint64_t dueMs = 0;  // clock milliseconds of the next WM_TIMER
  TIMERPROC proc = nullptr;
};

class ThreadQueue {
 public:
  explicit ThreadQueue(DWORD threadId) : threadId(threadId) {}

  const DWORD threadId;
  std::mutex lock;
  std::condition_variable wake;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> incoming;
  // Work other threads hand to this thread (run where sent messages are).
  std::deque<std::function<void()>> work;
  std::vector<TimerEntry> timers;
  bool dead = false;
  bool quitPosted = false;
  int quitCode = 0;
  // Window state of the thread (read and written under the window lock).
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  // The message being handled for a cross-thread sender, for ReplyMessage.
  std::shared_ptr<SentMessage> replying;
  MSG last{};  // the message last taken (GetMessageTime, GetMessagePos)

  // Wakes the thread (posted, sent, clock advanced).
  void Notify() {
    std::lock_guard<std::mutex> guard(lock);
    wake.notify_all();
  }
};

// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The calling thread's queue if it has one (none is made).
std::shared_ptr<ThreadQueue> CurrentQueueIfAny();
// The live queue of a thread id, or null.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);

// Runs a function on a thread the next time it handles sent messages and
// waits for it (directly when that is the calling thread). False when the
// thread has no live queue.
bool RunOnQueueThread(DWORD threadId, const std::function<void()>& function);

// The queue of the process's main thread (created on its first window call).
DWORD MainQueueThreadId();

// Handles every message sent to the calling thread from other threads.
void DispatchIncomingSent(ThreadQueue& queue);

// Calls a window procedure for a message on the calling thread, keeping the
// window alive for the call.
LRESULT CallWindowDirect(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Waits until something changes for this queue or until deadlineMs passes
// (UINT64_MAX: no deadline). On the main thread Qt's events are handled too.
void WaitForQueue(ThreadQueue& queue, uint64_t deadlineMs);

}  // namespace yrel::platform::win
