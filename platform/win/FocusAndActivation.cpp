// Keyboard focus, active and foreground windows and mouse capture. Focus,
// activation and capture are kept per thread, as the Win32 queues keep them.
#include <atomic>

#include "platform/base/LastError.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/WindowInternals.h"

using namespace yrel::platform::win;

namespace {

// Shared by all threads, unlike the focus, active and capture fields, which belong to one queue.
// It is atomic because SetActiveWindow and SetForegroundWindow may store to it from different
// threads. The handle can outlive its window, so GetForegroundWindow checks it before handing it
// out.
std::atomic<HWND> g_foreground{nullptr};

std::shared_ptr<ThreadQueue> QueueOf(HWND hwnd) {
  WindowPtr window = PeekWindowObject(hwnd);
  return window ? window->queue : nullptr;
}

bool IsTopLevel(const WindowObject& window) { return window.parent == DesktopHandle(); }

// Whether a top-level window lies above every other one of the z-order but
// the topmost windows and those it owns.
bool OnTop(HWND hwnd) {
  // Held for the whole walk, so the list of children and the owner links are read as one state.
  // The front of the list counts as the top.
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr desktop = PeekWindowObject(DesktopHandle());
  if (!desktop) return true;
  for (HWND h : desktop->children) {
    if (h == hwnd) return true;
    WindowPtr w = PeekWindowObject(h);
    if (!w || (w->exStyle & WS_EX_TOPMOST)) continue;
    if (!IsOwnedWindow(*w, hwnd)) return false;
  }
  // Reached when the desktop does not list hwnd and nothing blocking was found; true makes
  // SetActiveWindow leave the z-order alone.
  return true;
}

}  // namespace

HWND GetFocus() { return CurrentQueue()->focus; }
HWND GetActiveWindow() { return CurrentQueue()->active; }
HWND GetForegroundWindow() {
  HWND hwnd = g_foreground.load();
  return IsWindow(hwnd) ? hwnd : nullptr;
}
HWND GetCapture() { return CurrentQueue()->capture; }

HWND SetFocus(HWND hwnd) {
  auto queue = CurrentQueue();
  HWND old = queue->focus;
  if (hwnd) {
    WindowPtr window = FindWindowObject(hwnd);
    if (!window || IsRootHandle(hwnd)) return nullptr;
    if (window->queue != queue) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (old == hwnd) return old;
    HWND root = GetAncestor(hwnd, GA_ROOT);
    // Activation comes before the focus change, and its message handlers may destroy hwnd or move
    // the focus. That is why the handle is checked again and `old` is read afresh below.
    if (root != queue->active) SetActiveWindow(root);
    if (!IsWindow(hwnd)) return nullptr;
  }
  old = queue->focus;
  if (old == hwnd) return old;
  if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  queue->focus = hwnd;
  if (hwnd) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return IsWindow(old) ? old : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  auto queue = CurrentQueue();
  HWND old = queue->active;
  if (hwnd) {
    WindowPtr window = FindWindowObject(hwnd);
    if (!window || IsRootHandle(hwnd)) return nullptr;
    if (window->queue != queue) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // A control's handle stands for its top-level window, so only roots are stored as active.
    hwnd = GetAncestor(hwnd, GA_ROOT);
  }
  if (old == hwnd) return old;
  if (old && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hwnd));
  }
  queue->active = hwnd;
  if (!hwnd) {
    // SetFocus(nullptr) skips the activation step, so this call cannot come back into
    // SetActiveWindow by itself.
    if (queue->focus) SetFocus(nullptr);
    return IsWindow(old) ? old : nullptr;
  }
  g_foreground = hwnd;
  NoteActivePopup(hwnd);
  // The window activated comes to the top of the z-order, on the display too.
  if (IsWindowVisible(hwnd) && !OnTop(hwnd))
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (queue->active != hwnd) return IsWindow(old) ? old : nullptr;  // a message handler activated another
  // The focus leaves a window that is no longer inside the active one.
  if (queue->focus && queue->focus != hwnd && !IsChild(hwnd, queue->focus)) {
    // The field is cleared before the message goes out, so a handler calling GetFocus gets null.
    // WPARAM is 0 because no window has gained the focus yet.
    HWND lost = queue->focus;
    queue->focus = nullptr;
    if (IsWindow(lost)) SendMessageA(lost, WM_KILLFOCUS, 0, 0);
  }
  // Sent after the queue state is settled: a WM_ACTIVATE handler that calls SetFocus on a child
  // finds this root already active and does not activate it a second time.
  SendMessageA(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
  return IsWindow(old) ? old : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (IsPeerProxy(hwnd)) return RequestPeerRaise(hwnd) ? TRUE : FALSE;
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || IsRootHandle(hwnd)) return FALSE;
  HWND root = GetAncestor(hwnd, GA_ROOT);
  WindowPtr rootWindow = PeekWindowObject(root);
  if (rootWindow && IsOwnThread(*rootWindow)) {
    SetActiveWindow(root);
  } else if (rootWindow && rootWindow->queue) {
    // Another thread's window becomes that thread's active window.
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    // Only the fields change for another thread's window; no WM_ACTIVATE or focus message is sent
    // from here.
    rootWindow->queue->active = root;
    NoteActivePopup(root);
  }
  // Needed even after SetActiveWindow, which returns early for a window already active in its
  // thread. If thread B took the foreground while A's window stayed active in A, A's call changes
  // the foreground only here.
  g_foreground = root;
  NativeShowChanged(root);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  auto queue = CurrentQueue();
  HWND old = queue->capture;
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || window->queue != queue) return nullptr;
  queue->capture = hwnd;
  if (old && old != hwnd && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  auto queue = CurrentQueue();
  HWND old = queue->capture;
  // Cleared first, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again finds null and
  // sends nothing more.
  queue->capture = nullptr;
  if (old && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

namespace yrel::platform::win {

// Drops hwnd from its queue in the order capture, focus, active, foreground; the last step reads
// the active window chosen by the one before. Capture or focus held by a descendant counts as held
// by hwnd. When the window belongs to another thread, the fields are changed without sending
// messages.
void ForgetWindowState(HWND hwnd) {
  auto queue = QueueOf(hwnd);
  if (!queue) return;
  bool own = queue == CurrentQueue();
  if (queue->capture == hwnd || (queue->capture && IsChild(hwnd, queue->capture))) {
    if (own)
      ReleaseCapture();
    else
      queue->capture = nullptr;
  }
  if (queue->focus == hwnd || (queue->focus && IsChild(hwnd, queue->focus))) {
    WindowPtr window = PeekWindowObject(hwnd);
    // Only a WS_CHILD window passes the focus to its parent; for others the activation step below
    // decides.
    HWND parent = window && (window->style & WS_CHILD) ? window->parent : nullptr;
    if (own) {
      HWND lost = queue->focus;
      queue->focus = nullptr;
      if (IsWindow(lost) && lost != hwnd) SendMessageA(lost, WM_KILLFOCUS, 0, 0);
      if (lost == hwnd) SendMessageA(lost, WM_KILLFOCUS, 0, 0);
      if (parent && IsWindowVisible(parent)) SetFocus(parent);
    } else {
      queue->focus = nullptr;
    }
  }
  if (queue->active == hwnd) {
    WindowPtr window = PeekWindowObject(hwnd);
    // A visible owner is preferred, so closing an owned window returns to the one it belongs to;
    // the z-order search is the fallback.
    HWND next = window ? window->owner : nullptr;
    if (next && !IsWindowVisible(next)) next = nullptr;
    if (!next) {
      // The next visible top-level window of the thread in z-order.
      for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        WindowPtr w = PeekWindowObject(h);
        if (h != hwnd && w && w->queue == queue && !w->destroying && (w->style & WS_VISIBLE) && IsTopLevel(*w)) {
          next = h;
          break;
        }
      }
    }
    if (own) {
      SetActiveWindow(next);
    } else {
      queue->active = next;
    }
  }
  // SetActiveWindow(next) has normally replaced the foreground already, and then the comparison
  // fails. With no successor, queue->active is null and the foreground becomes null as well.
  if (g_foreground.load() == hwnd) g_foreground = queue->active;
}

}  // namespace yrel::platform::win
