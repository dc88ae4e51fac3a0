#include "platform/win/InputState.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "platform/win/SystemMetrics.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/WindowObject.h"
#include "platform/win/WindowStyles.h"

using namespace yrel::platform::win;

namespace {

std::mutex g_inputLock;
POINT g_cursor{0, 0};
BYTE g_keys[256] = {};
// Releases posted but not yet taken from a queue, per key.
int g_pendingUps[256] = {};
// Keys pressed since GetAsyncKeyState last asked.
bool g_pressedSince[256] = {};
// Texts of a user's key-downs not yet taken, in order, and the one of the
// key-down each thread took last.
struct TypedText {
  int key;
  std::string text;
};
std::deque<TypedText> g_typed;
struct TakenText {
  bool valid = false;
  HWND hwnd = nullptr;
  WPARAM key = 0;
  DWORD time = 0;
  std::string text;
};
thread_local TakenText t_taken;
bool g_clipped = false;
RECT g_clip{};
// The threads that refuse input, with the number of refusals each holds.
std::map<DWORD, int> g_refusing;

// The point inside the confining rectangle (its right and bottom edges
// excluded, as Windows keeps them); the lock is held.
POINT Confined(POINT point) {
  if (!g_clipped) return point;
  if (point.x < g_clip.left) point.x = g_clip.left;
  if (point.x >= g_clip.right) point.x = g_clip.right - 1;
  if (point.y < g_clip.top) point.y = g_clip.top;
  if (point.y >= g_clip.bottom) point.y = g_clip.bottom - 1;
  return point;
}

// The deepest visible window of a window's tree under a screen point, or
// null when the point is outside it.
HWND DeepestVisibleChild(HWND root, POINT screen) {
  POINT p = screen;
  ScreenToClient(root, &p);
  RECT client;
  if (!GetClientRect(root, &client) || p.x < client.left || p.x >= client.right || p.y < client.top || p.y >= client.bottom)
    return nullptr;
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  HWND target = root;
  while (HWND child = PointedChild(target, screen)) target = child;
  return target;
}

// A press in a window whose top-level window is not the active one asks the
// window (WM_MOUSEACTIVATE) whether it activates: the top-level window then
// becomes active and comes to the top. False when the answer eats the press.
bool MouseActivates(HWND target, UINT message) {
  const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                     message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
  if (!press || GetCapture()) return true;
  WindowPtr window = PeekWindowObject(target);
  if (!window || !window->queue || window->queue != CurrentQueue()) return true;
  HWND root = GetAncestor(target, GA_ROOT);
  if (!root || root == GetActiveWindow()) return true;
  const LRESULT answer =
      SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(HTCLIENT, message));
  if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(root) && IsWindowEnabled(root))
    SetActiveWindow(root);
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT && IsWindow(target);
}

}  // namespace

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard<std::mutex> guard(g_inputLock);
  *point = g_cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard<std::mutex> guard(g_inputLock);
  g_cursor = Confined(POINT{x, y});
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  std::lock_guard<std::mutex> guard(g_inputLock);
  g_clipped = rect && rect->right > rect->left && rect->bottom > rect->top;
  if (g_clipped) g_clip = *rect;
  g_cursor = Confined(g_cursor);
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard<std::mutex> guard(g_inputLock);
  if (g_clipped) {
    *rect = g_clip;
    return TRUE;
  }
  *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  std::lock_guard<std::mutex> guard(g_inputLock);
  BYTE state = g_keys[virtualKey & 0xFF];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 1));
}

// The key as it is now, and (bit 0) whether it was pressed since the last
// call asked: a press and release between two looks is not missed.
SHORT GetAsyncKeyState(int virtualKey) {
  std::lock_guard<std::mutex> guard(g_inputLock);
  const bool pressed = g_pressedSince[virtualKey & 0xFF];
  g_pressedSince[virtualKey & 0xFF] = false;
  return static_cast<SHORT>(((g_keys[virtualKey & 0xFF] & 0x80) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

namespace {
std::atomic<unsigned> g_beeps{0};
}  // namespace

BOOL MessageBeep(UINT) {
  ++g_beeps;
  return TRUE;
}

namespace yrel::platform {

unsigned BeepCount() { return g_beeps.load(); }

void InjectMouse(UINT message, POINT screen, WPARAM keyFlags, HWND within) {
  {
    std::lock_guard<std::mutex> guard(g_inputLock);
    screen = Confined(screen);
    g_cursor = screen;
    auto set = [](int key, bool down) { g_keys[key] = down ? (g_keys[key] | 0x80) : (g_keys[key] & ~0x80); };
    set(VK_LBUTTON, keyFlags & MK_LBUTTON);
    set(VK_RBUTTON, keyFlags & MK_RBUTTON);
    set(VK_MBUTTON, keyFlags & MK_MBUTTON);
  }
  HWND target = within ? DeepestVisibleChild(within, screen) : WindowFromPoint(screen);
  if (target && RefusesInput(target)) return;
  if (target) {
    WindowPtr window = PeekWindowObject(target);
    if (window && window->queue && window->queue->capture) target = window->queue->capture;
  } else {
    // Outside every window only the capture window hears the mouse.
    target = within ? GetCapture() : nullptr;
    if (!target) return;
  }
  if (!IsWindowEnabled(target)) return;
  if (!MouseActivates(target, message)) return;
  // A user's double click reaches only windows whose class asks for it;
  // others hear a second press.
  if (within && !(GetClassLongPtrA(target, GCL_STYLE) & CS_DBLCLKS)) {
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    if (message == WM_RBUTTONDBLCLK) message = WM_RBUTTONDOWN;
  }
  POINT client = screen;
  ScreenToClient(target, &client);
  // Over a window's scroll bar (outside its client area, no capture) the
  // mouse comes as the non-client messages the window's bars answer.
  RECT area{};
  GetClientRect(target, &area);
  if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK && target != GetCapture() &&
      (client.x < 0 || client.y < 0 || client.x >= area.right || client.y >= area.bottom)) {
    const LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTVSCROLL || hit == HTHSCROLL) {
      PostMessageA(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
      return;
    }
  }
  if (message == WM_MOUSEWHEEL)
    PostMessageA(target, message, keyFlags, MAKELPARAM(screen.x, screen.y));
  else
    PostMessageA(target, message, keyFlags, MAKELPARAM(client.x, client.y));
}

void InjectKey(UINT message, int virtualKey, HWND target, bool upWhenTaken) {
  bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  {
    std::lock_guard<std::mutex> guard(g_inputLock);
    BYTE& state = g_keys[virtualKey & 0xFF];
    int& pending = g_pendingUps[virtualKey & 0xFF];
    if (down && !(state & 0x80)) state ^= 1;  // toggle state flips on each press
    if (down) g_pressedSince[virtualKey & 0xFF] = true;
    if (down) pending = 0;  // a newer press outlives earlier releases
    if (!down && upWhenTaken)
      ++pending;
    else
      state = down ? (state | 0x80) : (state & ~0x80);
  }
  if (!target) {
    HWND foreground = GetForegroundWindow();
    WindowPtr window = PeekWindowObject(foreground);
    if (window && window->queue) target = window->queue->focus ? window->queue->focus : foreground;
  }
  if (!target) return;
  if (RefusesInput(target)) {
    // Dropped: the state is the user's at once, and the stroke's text goes.
    std::lock_guard<std::mutex> guard(g_inputLock);
    BYTE& state = g_keys[virtualKey & 0xFF];
    state = down ? (state | 0x80) : (state & ~0x80);
    g_pendingUps[virtualKey & 0xFF] = 0;
    if (down)
      for (auto it = g_typed.rbegin(); it != g_typed.rend(); ++it)
        if (it->key == (virtualKey & 0xFF)) {
          g_typed.erase(std::next(it).base());
          break;
        }
    return;
  }
  LPARAM flags = 1 | (down ? 0 : (static_cast<LPARAM>(3) << 30));
  PostMessageA(target, message, static_cast<WPARAM>(virtualKey), flags);
}

void NoteTypedText(int virtualKey, const std::string& text) {
  std::lock_guard<std::mutex> guard(g_inputLock);
  g_typed.push_back(TypedText{virtualKey & 0xFF, text});
  if (g_typed.size() > 64) g_typed.pop_front();  // key-downs nobody took
}

bool TypedTextOf(const MSG& keyDown, std::string* text) {
  if (!t_taken.valid || t_taken.hwnd != keyDown.hwnd || t_taken.key != keyDown.wParam || t_taken.time != keyDown.time)
    return false;
  *text = t_taken.text;
  t_taken.valid = false;
  return true;
}

void NoteMessageTaken(const MSG& message) {
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    std::lock_guard<std::mutex> guard(g_inputLock);
    t_taken.valid = false;
    for (auto it = g_typed.begin(); it != g_typed.end(); ++it)
      if (it->key == static_cast<int>(message.wParam & 0xFF)) {
        t_taken = TakenText{true, message.hwnd, message.wParam, message.time, it->text};
        g_typed.erase(it);
        break;
      }
    return;
  }
  if (message.message != WM_KEYUP && message.message != WM_SYSKEYUP) return;
  std::lock_guard<std::mutex> guard(g_inputLock);
  int& pending = g_pendingUps[message.wParam & 0xFF];
  if (pending > 0 && --pending == 0) g_keys[message.wParam & 0xFF] &= ~0x80;
}

InputRefused::InputRefused() : thread_(CurrentQueueThreadId()) {
  std::lock_guard<std::mutex> guard(g_inputLock);
  ++g_refusing[thread_];
}

InputRefused::~InputRefused() {
  std::lock_guard<std::mutex> guard(g_inputLock);
  if (--g_refusing[thread_] <= 0) g_refusing.erase(thread_);
}

bool RefusesInput(HWND window) {
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  std::lock_guard<std::mutex> guard(g_inputLock);
  return thread && g_refusing.count(thread) > 0;
}

}  // namespace yrel::platform
