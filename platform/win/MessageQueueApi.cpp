// Posting, sending and taking messages: the Win32 message-queue calls.
#include <algorithm>
#include <strings.h>
#include <unordered_map>

#include "platform/base/LastError.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/InputState.h"
#include "platform/win/QueueState.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/TimerClock.h"
#include "platform/win/WindowObject.h"
#include "platform/win/qt/GuiApplication.h"

using namespace yrel::platform::win;

namespace {

// A filter and the context handed back to it on each call; the pair together identifies an entry
// when it is removed.
struct FilterEntry {
  yrel::platform::MessageFilter filter;
  void* context;
};

// Guards g_filters, which all threads share.
std::mutex g_filterLock;
std::vector<FilterEntry> g_filters;

// Offers a taken message to the filters in the order they were added and stops at the first that
// returns true, which means the message is swallowed. It runs on a copy of the list with the lock
// released, so a filter may itself add or remove filters without deadlocking on g_filterLock.
bool RunFilters(MSG* msg) {
  std::vector<FilterEntry> filters;
  {
    std::lock_guard<std::mutex> guard(g_filterLock);
    filters = g_filters;
  }
  for (auto& entry : filters)
    if (entry.filter(msg, entry.context)) return true;
  return false;
}

// Stamps the message with the clock and cursor position at the time of the call, so a posted
// message carries the moment it was posted, while WM_PAINT, WM_TIMER and WM_QUIT carry the moment
// they are taken.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(ClockNowMs());
  GetCursorPos(&msg.pt);
  return msg;
}

// False means there is no queue or its thread is done with it; callers turn that into their own
// error. The dead flag is tested under the same lock as the push, so nothing is added once it is
// set.
bool PostToQueue(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg) {
  if (!queue) return false;
  std::lock_guard<std::mutex> guard(queue->lock);
  if (queue->dead) return false;
  queue->posted.push_back(msg);
  queue->wake.notify_all();
  return true;
}

// Both bounds 0 means no filter; otherwise both ends are included. With low and high both WM_TIMER
// only timers pass, so posted messages, WM_PAINT and WM_QUIT stay pending.
bool InRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  return message >= low && message <= high;
}

// A window filter of GetMessage accepts the window and its children.
bool WindowMatches(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;  // thread messages only
  return hwnd == filter || IsChild(filter, hwnd);
}

// Finds a window of this thread that needs WM_PAINT.
HWND FindPaintWindow(DWORD threadId, HWND filter) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  for (auto& window : AllWindows()) {
    if (window->threadId != threadId || window->destroying) continue;
    if (!(window->hasUpdate || window->internalPaint)) continue;
    if (!IsWindowVisible(window->hwnd)) continue;
    if (!WindowMatches(filter, window->hwnd)) continue;
    return window->hwnd;
  }
  return nullptr;
}

// A mouse message over a client area that no window captures first lets its
// window choose the cursor (WM_SETCURSOR), as it is taken from the queue.
void SetCursorFor(const MSG& msg) {
  if (msg.message < WM_MOUSEMOVE || msg.message > WM_MBUTTONDBLCLK || !msg.hwnd || GetCapture() ||
      !IsWindow(msg.hwnd))
    return;
  SendMessageA(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MAKELPARAM(HTCLIENT, msg.message));
}

// Takes the next message for the calling thread; false when none is there and
// wait is false.
bool TakeMessage(MSG* out, HWND filter, UINT low, UINT high, UINT remove, bool wait) {
  auto queue = CurrentQueue();
  bool inputRead = false;  // the display's input, read since the last wait
  for (;;) {
    DispatchIncomingSent(*queue);
    uint64_t nextDeadline = UINT64_MAX;
    {
      std::unique_lock<std::mutex> guard(queue->lock);
      // Finds the oldest posted message that passes both filters; those that do not match keep
      // their place and order.
      auto it = std::find_if(queue->posted.begin(), queue->posted.end(), [&](const MSG& m) {
        return InRange(m.message, low, high) && WindowMatches(filter, m.hwnd);
      });
      if (it != queue->posted.end()) {
        *out = *it;
        if (remove & PM_REMOVE) queue->posted.erase(it);
        queue->last = *out;
        // The lock must go before filters and SetCursorFor run, because they call code that may
        // post to or read this same queue, and its mutex is not recursive. A swallowed message is
        // already erased, so the loop simply looks for the next one.
        guard.unlock();
        if (remove & PM_REMOVE) yrel::platform::NoteMessageTaken(*out);
        if ((remove & PM_REMOVE) && RunFilters(out)) continue;
        if (remove & PM_REMOVE) SetCursorFor(*out);
        return true;
      }
      // Quit is reached only when no posted message matches, so messages posted before or after
      // PostQuitMessage are still delivered first. It skips the message filters and leaves
      // queue->last unchanged.
      if (queue->quitPosted && InRange(WM_QUIT, low, high)) {
        *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0);
        if (remove & PM_REMOVE) queue->quitPosted = false;
        return true;
      }
    }
    // Nothing is removed for a paint: the window's own flags make the message, so it comes back on
    // each call until they are cleared.
    if (InRange(WM_PAINT, low, high)) {
      if (HWND paint = FindPaintWindow(queue->threadId, filter)) {
        *out = MakeMessage(paint, WM_PAINT, 0, 0);
        queue->last = *out;
        return true;
      }
    }
    {
      std::unique_lock<std::mutex> guard(queue->lock);
      uint64_t now = ClockNowMs();
      if (InRange(WM_TIMER, low, high)) {
        // Timers are tried in list order, not by how long they are overdue.
        for (auto& timer : queue->timers) {
          if (timer.dueMs <= now && WindowMatches(filter, timer.hwnd)) {
            // Input comes before timers: a release the display already
            // holds ends a held arrow before its repeat timer steps again.
            if (!inputRead && yrel::platform::IsGuiThread()) {
              // The flag lets display input be read once per wait; without it a due timer would
              // send the loop back here each time and never be delivered. After the jump any input
              // now posted is found before the timer.
              inputRead = true;
              guard.unlock();
              yrel::platform::ProcessGuiEvents();
              goto next;
            }
            *out = MakeMessage(timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc));
            // The next tick counts from now, not from the old due time, so missed ticks are not
            // made up: with a period of 50, a timer due at 980 and taken at 1000 is next due at
            // 1050.
            if (remove & PM_REMOVE) timer.dueMs = now + timer.periodMs;
            queue->last = *out;
            guard.unlock();
            if ((remove & PM_REMOVE) && RunFilters(out)) goto next;
            return true;
          }
        }
      }
      // Takes the earliest due time of all timers, including those the filters exclude; UINT64_MAX
      // stays when there are none.
      for (auto& timer : queue->timers) nextDeadline = std::min(nextDeadline, timer.dueMs);
    }
    if (!wait) return false;
    WaitForQueue(*queue, nextDeadline);
    inputRead = false;
  next:;
  }
}

// A timer whose handling outlasted its period is due again the moment the
// handling ends, so a loop that drains the queue until it is empty would take
// it for ever; it next comes one period after the handling ended instead.
void RearmOverdueTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> queue;
  if (hwnd) {
    WindowPtr window = PeekWindowObject(hwnd);
    if (!window) return;
    queue = window->queue;
  } else {
    queue = CurrentQueueIfAny();
  }
  if (!queue) return;
  std::lock_guard<std::mutex> guard(queue->lock);
  const uint64_t now = ClockNowMs();
  for (auto& timer : queue->timers)
    if (timer.hwnd == hwnd && timer.id == id && timer.dueMs <= now) timer.dueMs = now + timer.periodMs;
}

// A timer set with a callback carries it in lParam, put there by TakeMessage, and the callback
// runs instead of the window procedure. A timer with neither callback nor window does nothing.
LRESULT DispatchTimer(const MSG* msg) {
  if (msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(ClockNowMs()));
    return 0;
  }
  if (!msg->hwnd) return 0;
  if (!IsWindow(msg->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CallWindowDirect(msg->hwnd, WM_TIMER, msg->wParam, msg->lParam);
}

}  // namespace

namespace yrel::platform {

void AddMessageFilter(MessageFilter filter, void* context) {
  std::lock_guard<std::mutex> guard(g_filterLock);
  g_filters.push_back(FilterEntry{filter, context});
}

void RemoveMessageFilter(MessageFilter filter, void* context) {
  std::lock_guard<std::mutex> guard(g_filterLock);
  // Erases every entry with this pair, so a filter added twice runs twice but goes with one call.
  std::erase_if(g_filters, [&](const FilterEntry& e) { return e.filter == filter && e.context == context; });
}

DWORD CurrentQueueThreadId() { return CurrentQueue()->threadId; }

DWORD ExistingQueueThreadId() {
  auto queue = CurrentQueueIfAny();
  return queue ? queue->threadId : 0;
}

size_t LiveWindowCount() { return WindowCount(); }

}  // namespace yrel::platform

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a window the message goes to the calling thread's own queue.
  if (!hwnd) return PostThreadMessageA(CurrentQueue()->threadId, message, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    // A broadcast reaches top-level windows only, those whose parent is the desktop, and reports
    // TRUE whatever became of the single posts.
    for (auto& window : AllWindows())
      if (window->parent == DesktopHandle()) PostToQueue(window->queue, MakeMessage(window->hwnd, message, wParam, lParam));
    return TRUE;
  }
  std::shared_ptr<ThreadQueue> queue;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    WindowPtr window = FindWindowObject(hwnd);
    if (!window || IsRootHandle(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // The shared pointer keeps the queue alive after the window lock is released, even if the
    // window is destroyed before the post.
    queue = window->queue;
  }
  if (!PostToQueue(queue, MakeMessage(hwnd, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  auto queue = QueueOfThread(threadId);
  if (!queue || !PostToQueue(queue, MakeMessage(nullptr, message, wParam, lParam))) {
    SetLastError(1444);  // ERROR_INVALID_THREAD_ID
    return FALSE;
  }
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  auto queue = CurrentQueue();
  std::lock_guard<std::mutex> guard(queue->lock);
  // Quit is a flag, not a queued message: two calls before it is taken give one WM_QUIT, with the
  // later exit code.
  queue->quitPosted = true;
  queue->quitCode = exitCode;
  queue->wake.notify_all();
}

// Shared by SendMessageA and SendNotifyMessageA. The flag sent tells a delivered message whose
// answer is 0 from one that had no window or a dead queue. Root handles count as sent but no
// procedure is called.
static LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool noWait, bool* sent) {
  *sent = false;
  std::shared_ptr<ThreadQueue> target;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    WindowPtr window = FindWindowObject(hwnd);
    if (!window) return 0;
    target = window->queue;
    if (IsRootHandle(hwnd)) {
      *sent = true;
      return 0;
    }
  }
  auto self = CurrentQueue();
  // A window of the calling thread is called directly; queueing and waiting here would leave the
  // thread waiting for itself.
  if (!target || target == self) {
    *sent = true;
    return CallWindowDirect(hwnd, message, wParam, lParam);
  }
  auto record = std::make_shared<SentMessage>();
  record->hwnd = hwnd;
  record->message = message;
  record->wParam = wParam;
  record->lParam = lParam;
  record->noWait = noWait;
  // The sender is recorded only when someone waits for an answer; ReplyMessage refuses a record
  // without one.
  if (!noWait) record->sender = self;
  {
    std::lock_guard<std::mutex> guard(target->lock);
    if (target->dead) return 0;
    target->incoming.push_back(record);
    target->wake.notify_all();
  }
  *sent = true;
  if (noWait) return 0;
  // Wait for the reply, handling what other threads send us meanwhile.
  for (;;) {
    DispatchIncomingSent(*self);
    bool gui = yrel::platform::IsGuiThread();
    if (gui) yrel::platform::ProcessGuiEvents();
    // The reply is tested under the lock the replying thread holds when it sets done, so a wake-up
    // cannot slip in between test and wait. Incoming messages send the loop back to handle them
    // first, otherwise two threads sending to each other would both block.
    std::unique_lock<std::mutex> guard(self->lock);
    if (record->done) return record->result;
    if (!self->incoming.empty()) continue;
    // The GUI thread wakes at least every 10 ms to keep reading display events while it waits.
    self->wake.wait_for(guard, std::chrono::milliseconds(gui ? 10 : 1000));
  }
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (auto& window : AllWindows())
      if (window->parent == DesktopHandle()) SendMessageA(window->hwnd, message, wParam, lParam);
    return 0;
  }
  bool sent;
  return SendTo(hwnd, message, wParam, lParam, false, &sent);
}

BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool sent;
  SendTo(hwnd, message, wParam, lParam, true, &sent);
  return sent ? TRUE : FALSE;
}

BOOL InSendMessage() { return CurrentQueue()->replying != nullptr; }

BOOL ReplyMessage(LRESULT result) {
  auto queue = CurrentQueue();
  auto sent = queue->replying;
  if (!sent || !sent->sender || sent->done) return FALSE;
  // The waiting thread reads result and done under its own queue's lock, so both are written under
  // that lock, not this thread's.
  std::lock_guard<std::mutex> guard(sent->sender->lock);
  sent->result = result;
  sent->done = true;
  sent->sender->wake.notify_all();
  return TRUE;
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex lock;
  static auto* names = new std::vector<std::string>;
  std::lock_guard<std::mutex> guard(lock);
  // A name's number is its index from 0xC000 up, so the third new name gets 0xC002 and names must
  // never be removed or reordered. Case is ignored, so two spellings share one number.
  for (size_t i = 0; i < names->size(); ++i)
    if (strcasecmp((*names)[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
  names->push_back(name);
  return static_cast<UINT>(0xC000 + names->size() - 1);
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // The error result is -1, which is not FALSE, so callers must tell it from an ordinary
    // message.
    return -1;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  TakeMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  // The local copy allows msg to be null, for a caller that only asks whether something is there.
  MSG local{};
  if (!TakeMessage(&local, hwnd, filterMin, filterMax, remove, false)) return FALSE;
  if (msg) *msg = local;
  return TRUE;
}

BOOL WaitMessage() {
  auto queue = CurrentQueue();
  uint64_t deadline = UINT64_MAX;
  {
    std::lock_guard<std::mutex> guard(queue->lock);
    for (auto& timer : queue->timers) deadline = std::min(deadline, timer.dueMs);
  }
  WaitForQueue(*queue, deadline);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // F1 asks the window with the keyboard for help; its default procedure
  // passes the request on to its parent.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && msg->hwnd && IsWindow(msg->hwnd)) {
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(msg->hwnd), msg->hwnd, 0, msg->pt};
    SendMessageA(msg->hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
  }
  UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  // A user's stroke types what the display's layout gave it.
  std::string typed;
  // When the display supplied text for this stroke, it alone decides: empty text yields no
  // character and the key table below is not tried.
  if (yrel::platform::TypedTextOf(*msg, &typed)) {
    std::lock_guard<std::mutex> guard(queue->lock);
    // Pushing to the front reverses order, so the text is walked backwards: for "ab", b goes in
    // first and then a, and a is taken first. The unsigned char cast keeps bytes from 0x80 up from
    // being sign-extended in wParam.
    for (auto c = typed.rbegin(); c != typed.rend(); ++c) {
      MSG charMsg = *msg;
      charMsg.message = charMessage;
      charMsg.wParam = static_cast<WPARAM>(static_cast<unsigned char>(*c));
      queue->posted.push_front(charMsg);  // the characters come next, in order
    }
    return !typed.empty();
  }
  int key = static_cast<int>(msg->wParam);
  char ch = 0;
  // Fallback for strokes without display text. Key 0x41 gives 'a', or 'A' with shift; keypad key
  // 0x65 gives '5'. A shifted digit matches no branch and gives no character.
  bool shift = GetKeyState(0x10) < 0;
  if (key >= 'A' && key <= 'Z')
    ch = static_cast<char>(shift ? key : key - 'A' + 'a');
  else if (key >= '0' && key <= '9' && !shift)
    ch = static_cast<char>(key);
  else if (key == 0x20 || key == 0x0D || key == 0x08 || key == 0x1B || key == 0x09)
    ch = static_cast<char>(key);
  else if (key >= 0x60 && key <= 0x69)
    ch = static_cast<char>('0' + key - 0x60);
  else if (key == 0xBE || key == 0x6E)
    ch = '.';
  else if (key == 0xBC)
    ch = ',';
  else if (key == 0xBD || key == 0x6D)
    ch = '-';
  else if (key == 0xBB || key == 0x6B)
    ch = '+';
  if (!ch) return FALSE;
  std::lock_guard<std::mutex> guard(queue->lock);
  MSG charMsg = *msg;
  charMsg.message = charMessage;
  charMsg.wParam = static_cast<WPARAM>(static_cast<unsigned char>(ch));
  queue->posted.push_front(charMsg);  // the character comes next
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER) {
    LRESULT result = DispatchTimer(msg);
    RearmOverdueTimer(msg->hwnd, msg->wParam);
    return result;
  }
  if (!msg->hwnd) return 0;
  if (!IsWindow(msg->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (msg->message == WM_PAINT) {
    // The window is looked up again after the call, because its procedure may have destroyed it.
    LRESULT result = CallWindowDirect(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // A procedure that does not validate would get WM_PAINT for ever.
    if (auto window = PeekWindowObject(msg->hwnd)) {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      window->internalPaint = false;
    }
    return result;
  }
  return CallWindowDirect(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD wakeMask) {
  // Handles are not supported: only a count of 0, waiting for queue input alone, is accepted.
  if (count != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  auto queue = CurrentQueue();
  const uint64_t deadline = milliseconds == INFINITE ? UINT64_MAX : ClockNowMs() + milliseconds;
  while (true) {
    // Status is tested before the deadline, so a timeout of 0 still polls once.
    if (GetQueueStatus(wakeMask) & 0xFFFF) return WAIT_OBJECT_0;
    if (ClockNowMs() >= deadline) return WAIT_TIMEOUT;
    WaitForQueue(*queue, deadline);
  }
}

DWORD GetQueueStatus(UINT flags) {
  auto queue = CurrentQueue();
  DWORD status = 0;
  {
    std::lock_guard<std::mutex> guard(queue->lock);
    if (!queue->posted.empty()) status |= QS_POSTMESSAGE;
    if (!queue->incoming.empty() || !queue->work.empty()) status |= QS_SENDMESSAGE;
    uint64_t now = ClockNowMs();
    for (auto& timer : queue->timers)
      if (timer.dueMs <= now) status |= QS_TIMER;
  }
  // Looked up after the queue lock is dropped, since FindPaintWindow takes the window lock.
  if (FindPaintWindow(queue->threadId, nullptr)) status |= QS_PAINT;
  status &= flags;
  // Both words hold the same bits: a lone posted message gives 0x00080008.
  return (status << 16) | status;
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue()->last.time); }

DWORD GetMessagePos() {
  POINT pt = CurrentQueue()->last.pt;
  // Each coordinate is cut to 16 bits, so x = -5 is stored as 0xFFFB and must be read back as
  // signed.
  return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}
