/*
 * Gives each thread a message queue on first use and lets other threads find it by thread id. A
 * thread's own reference keeps its queue alive, while the registry holds weak ones. Calls from
 * other threads arrive as work or sent messages, which the target runs in DispatchIncomingSent
 * before waking the caller through the caller's own queue. Locks are released before jobs and
 * window procedures run, since these can come back to the same queues.
 */
#include "platform/win/ThreadQueue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <unordered_map>

#include "platform/win/TimerClock.h"
#include "platform/win/WindowObject.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {
namespace {

struct QueueRegistry {
  std::mutex lock;
  std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues;
};

// The registry is never freed, so the clock listener and ending threads can still use it late in
// the process.
QueueRegistry& Registry() {
  static auto* registry = [] {
    auto* r = new QueueRegistry;
    SetClockAdvanceListener([r] {
      std::vector<std::shared_ptr<ThreadQueue>> live;
      {
        std::lock_guard<std::mutex> guard(r->lock);
        for (auto& [id, weak] : r->queues)
          if (auto q = weak.lock()) live.push_back(q);
      }
      // Notify takes each queue's lock, so it runs on strong references collected earlier, after
      // the registry lock is released.
      for (auto& q : live) q->Notify();
    });
    return r;
  }();
  return *registry;
}

// Ends the thread's queue: pending senders are released with 0.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard<std::mutex> guard(queue->lock);
      // Marking the queue dead and emptying it happen under one lock, so a sender that checks the
      // flag under that lock cannot add a message after the swap.
      queue->dead = true;
      pending.swap(queue->incoming);
    }
    for (auto& sent : pending) {
      if (!sent->sender) continue;
      std::lock_guard<std::mutex> guard(sent->sender->lock);
      sent->done = true;
      sent->sender->wake.notify_all();
    }
    QueueRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.queues.erase(queue->threadId);
  }
};

thread_local QueueHolder t_queue;
// 0 until the GUI thread has made its queue or asked for its id.
std::atomic<DWORD> g_mainQueueThread{0};

}  // namespace

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!t_queue.queue) {
    auto queue = std::make_shared<ThreadQueue>(static_cast<DWORD>(syscall(SYS_gettid)));
    QueueRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.queues[queue->threadId] = queue;
    t_queue.queue = queue;
    if (IsGuiThread()) g_mainQueueThread = queue->threadId;
  }
  return t_queue.queue;
}

std::shared_ptr<ThreadQueue> CurrentQueueIfAny() { return t_queue.queue; }

DWORD MainQueueThreadId() {
  if (!g_mainQueueThread && IsGuiThread()) g_mainQueueThread = CurrentQueue()->threadId;
  return g_mainQueueThread;
}

bool RunOnQueueThread(DWORD threadId, const std::function<void()>& function) {
  auto target = QueueOfThread(threadId);
  if (!target) return false;
  auto self = CurrentQueue();
  // Queued work would never run here, because this thread would be waiting for itself.
  if (target == self) {
    function();
    return true;
  }
  // Guarded by the waiting thread's lock, not the target's, as that is the lock the wait below
  // uses.
  auto done = std::make_shared<bool>(false);
  {
    std::lock_guard<std::mutex> guard(target->lock);
    if (target->dead) return false;
    target->work.push_back([function, done, self] {
      function();
      std::lock_guard<std::mutex> g(self->lock);
      *done = true;
      self->wake.notify_all();
    });
    target->wake.notify_all();
  }
  for (;;) {
    // The waiting thread keeps serving its own queue, so two threads calling into each other both
    // make progress.
    DispatchIncomingSent(*self);
    bool gui = IsGuiThread();
    if (gui) ProcessGuiEvents();
    std::unique_lock<std::mutex> guard(self->lock);
    if (*done) return true;
    // Something may have arrived after the dispatch above, with its wake-up already spent;
    // checking under the lock avoids sleeping on it.
    if (!self->incoming.empty() || !self->work.empty()) continue;
    self->wake.wait_for(guard, std::chrono::milliseconds(gui ? 10 : 1000));
  }
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
  QueueRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.queues.find(threadId);
  return it == registry.queues.end() ? nullptr : it->second.lock();
}

// Work goes ahead of sent messages: it is looked for again before each message is taken.
void DispatchIncomingSent(ThreadQueue& queue) {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard<std::mutex> guard(queue.lock);
      if (!queue.work.empty()) {
        job = std::move(queue.work.front());
        queue.work.pop_front();
      }
    }
    if (job) {
      job();
      continue;
    }
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard<std::mutex> guard(queue.lock);
      if (queue.incoming.empty()) return;
      sent = queue.incoming.front();
      queue.incoming.pop_front();
    }
    // A window procedure can itself wait and dispatch again, so the outer message is put back
    // afterwards.
    auto previous = queue.replying;
    queue.replying = sent;
    LRESULT result = CallWindowDirect(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    queue.replying = previous;
    if (sent->sender) {
      std::lock_guard<std::mutex> guard(sent->sender->lock);
      // If the message was already marked done while the procedure ran, that earlier result
      // stands.
      if (!sent->done) {
        sent->result = result;
        sent->done = true;
      }
      sent->sender->wake.notify_all();
    }
  }
}

// The window lock covers only the lookup, so the procedure runs without it. A handle with no
// window gives 0.
LRESULT CallWindowDirect(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  WindowPtr window;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    window = PeekWindowObject(hwnd);
    if (!window) return 0;
    proc = window->proc;
  }
  if (!proc) return DefWindowProcA(hwnd, message, wParam, lParam);
  return proc(hwnd, message, wParam, lParam);
}

// May return with nothing changed, after a time slice or a spurious wake-up, so callers must check
// their condition again.
void WaitForQueue(ThreadQueue& queue, uint64_t deadlineMs) {
  bool gui = IsGuiThread();
  if (gui) ProcessGuiEvents();
  std::unique_lock<std::mutex> guard(queue.lock);
  if (!queue.incoming.empty() || !queue.work.empty() || !queue.posted.empty() || queue.quitPosted) return;
  // The main thread comes back often to let Qt handle its events; a manual
  // clock wakes every queue when it is advanced.
  uint64_t now = ClockNowMs();
  uint64_t sliceMs = gui ? 10 : 1000;
  // The slice is cut to the deadline: 250 ms away, a worker waits at most 250 ms and the GUI
  // thread still 10. A manual clock does not follow real time, so there the slice stays whole.
  if (!ClockIsManual() && deadlineMs != UINT64_MAX) {
    if (deadlineMs <= now) return;
    sliceMs = std::min<uint64_t>(sliceMs, deadlineMs - now);
  }
  if (ClockIsManual() && deadlineMs != UINT64_MAX && deadlineMs <= now) return;
  queue.wake.wait_for(guard, std::chrono::milliseconds(sliceMs));
}

}  // namespace yrel::platform::win
