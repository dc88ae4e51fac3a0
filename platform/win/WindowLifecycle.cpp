// Creating and destroying windows, and the data kept for them.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/base/LastError.h"
#include "platform/win/DisplayChangeWatch.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowClassTable.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/qt/GuiApplication.h"

using namespace yrel::platform::win;

namespace yrel::platform::win {

// A window without a queue passes this test on any thread.
bool IsOwnThread(const WindowObject& window) { return !window.queue || window.queue == CurrentQueue(); }

}  // namespace yrel::platform::win

namespace {

constexpr DWORD kErrorCannotFindClass = 1407;
constexpr DWORD kErrorChildNeedsParent = 1406;

// Where windows with CW_USEDEFAULT positions cascade.
POINT NextDefaultPosition() {
  static int step = 0;
  // Positions repeat after ten windows: the first opens at 26,26, the tenth at 260,260 and the
  // eleventh at 26,26 again.
  int n = step++ % 10;
  return POINT{26 + 26 * n, 26 + 26 * n};
}

// A parent that is already gone is skipped. FinishDestroy calls this under the window lock.
void Unlink(WindowObject& window) {
  if (WindowPtr parent = PeekWindowObject(window.parent)) std::erase(parent->children, window.hwnd);
}

// First pass of destruction: WM_DESTROY goes to the window and then down through its children,
// while all their handles still work. The child list is copied after the window's own handler has
// run, so children that handler removed are not visited, and the lock is released before any
// child's procedure is called.
void SendDestroyMessages(HWND hwnd) {
  CallWindowDirect(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  if (WindowPtr window = PeekWindowObject(hwnd)) {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    children = window->children;
  }
  for (HWND child : children) {
    // With the mark set, a DestroyWindow call on this child from inside a handler returns at once
    // and does not start a second teardown.
    if (WindowPtr c = PeekWindowObject(child)) c->destroying = true;
    SendDestroyMessages(child);
  }
}

// Second pass, from the bottom up: children are finished before their parent, so a parent's
// WM_NCDESTROY comes after those of its descendants. The window stays in the table until that
// message has returned, so its procedure can still reach its data. A handle that is already gone
// is ignored.
void FinishDestroy(HWND hwnd) {
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window) return;
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    children = window->children;
  }
  for (HWND child : children) FinishDestroy(child);
  CallWindowDirect(hwnd, WM_NCDESTROY, 0, 0);
  NativeDestroyed(hwnd);
  NotePeerWindowChanged(hwnd);
  // A top-level window's menu goes with it.
  if (!(window->style & WS_CHILD) && window->id) {
    // For a top-level window, id holds the menu handle; for a child it is the control's number,
    // which must not be taken for a menu. IsMenu skips a handle that no longer names one.
    HMENU menu = reinterpret_cast<HMENU>(window->id);
    if (IsMenu(menu)) DestroyMenu(menu);
  }
  DropSystemMenu(hwnd);
  std::shared_ptr<ThreadQueue> queue;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    // The queue is copied out here so that its own lock can be taken after the window lock is
    // released; the two are not held together.
    queue = window->queue;
    Unlink(*window);
    RemoveWindow(hwnd);
  }
  if (queue) {
    std::lock_guard<std::mutex> guard(queue->lock);
    // Timers are removed last, so one set as late as WM_NCDESTROY goes as well.
    std::erase_if(queue->timers, [&](const TimerEntry& t) { return t.hwnd == hwnd; });
  }
}

}  // namespace

// Finds the class, settles parent, owner and rectangle, and puts the window in the table before
// sending it any message, so its procedure can use the handle from WM_NCCREATE on. WM_NCCREATE,
// WM_CREATE, WM_SIZE and WM_MOVE follow in that order, and the window is shown last. Handlers run
// without the window lock and may destroy the window, hence the repeated IsWindow checks.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  yrel::platform::EnsureGuiApplication();
  WatchDisplayChanges();
  auto windowClass = FindWindowClass(className);
  if (!windowClass) {
    SetLastError(kErrorCannotFindClass);
    return nullptr;
  }
  auto window = std::make_shared<WindowObject>();
  HWND owner = nullptr;
  HWND realParent;
  if (style & WS_CHILD) {
    if (!parent || !IsWindow(parent) || parent == HWND_MESSAGE) {
      SetLastError(kErrorChildNeedsParent);
      return nullptr;
    }
    realParent = parent;
  } else {
    // A window that is not a child hangs under the desktop or, when made with HWND_MESSAGE, under
    // the message root. The parent argument then only names an owner.
    realParent = parent == HWND_MESSAGE ? MessageRootHandle() : DesktopHandle();
    if (parent && parent != HWND_MESSAGE) {
      if (!IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      // Ownership is lifted to the top-level window: passing a button inside a dialog makes the
      // dialog the owner.
      owner = GetAncestor(parent, GA_ROOT);
    }
    if (!(style & WS_POPUP)) style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped windows always have a caption
  }
  // CW_USEDEFAULT in x decides for both coordinates; the y passed in is then ignored.
  if (x == CW_USEDEFAULT) {
    if (style & WS_CHILD) {
      x = y = 0;
    } else {
      POINT p = NextDefaultPosition();
      x = p.x;
      y = p.y;
    }
  }
  // Likewise width decides for height. On a 1920 by 1080 desktop a top-level window gets 1440 by
  // 810, while a child gets an empty size.
  if (width == CW_USEDEFAULT) {
    RECT desk = DesktopRect();
    width = (style & WS_CHILD) ? 0 : (desk.right - desk.left) * 3 / 4;
    height = (style & WS_CHILD) ? 0 : (desk.bottom - desk.top) * 3 / 4;
  }
  window->windowClass = windowClass;
  window->proc = windowClass->info.lpfnWndProc;
  // WS_VISIBLE is held back until the creation messages are done, and ShowWindow then does the
  // showing. The handlers still see the requested bit in cs.style.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->id = reinterpret_cast<UINT_PTR>(menu);
  window->instance = instance;
  window->parent = realParent;
  window->owner = owner;
  // Negative sizes become an empty rectangle, so right and bottom never lie before left and top.
  window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  window->extra.assign(std::max(0, windowClass->info.cbWndExtra), 0);
  // The creating thread's queue becomes the window's, which is what IsOwnThread compares when
  // DestroyWindow is called.
  auto queue = CurrentQueue();
  window->queue = queue;
  window->threadId = queue->threadId;
  HWND hwnd;
  {
    // Table entry and parent link are made under one lock, so no thread holding it sees one
    // without the other.
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    hwnd = InsertWindow(window);
    WindowPtr parentObject = PeekWindowObject(realParent);
    if (style & WS_CHILD)
      parentObject->children.push_back(hwnd);  // controls keep creation order (the tab order)
    else
      parentObject->children.insert(parentObject->children.begin(), hwnd);
  }
  // The record carries the position and size after defaults were filled in, but hwndParent is the
  // caller's argument, not the desktop or the owner found above. Its strings are the caller's
  // pointers, so a handler that wants them later must copy them.
  CREATESTRUCTA cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // Undoes a refused creation. The handler may already have destroyed the window, so the handle is
  // checked first. The two passes are run directly and not through DestroyWindow, so the parent
  // gets no WM_PARENTNOTIFY.
  auto fail = [&] {
    if (IsWindow(hwnd)) {
      window->destroying = true;
      SendDestroyMessages(hwnd);
      FinishDestroy(hwnd);
    }
    return static_cast<HWND>(nullptr);
  };
  // The two messages refuse in different ways: WM_NCCREATE with zero, WM_CREATE with -1. A zero
  // from WM_CREATE means success.
  if (!CallWindowDirect(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) return fail();
  window->created = true;
  if (CallWindowDirect(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) return fail();
  if (!IsWindow(hwnd)) return nullptr;
  RECT client;
  GetClientRect(hwnd, &client);
  CallWindowDirect(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // WM_MOVE reports the corner of the client area, relative to the parent's client area for a
  // child and in screen coordinates otherwise.
  if (style & WS_CHILD) ScreenToClient(realParent, &origin);
  CallWindowDirect(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessageA(realParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, reinterpret_cast<UINT_PTR>(menu)),
                 reinterpret_cast<LPARAM>(hwnd));
  // The parent's WM_PARENTNOTIFY handler may have destroyed the new window.
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    int show = SW_SHOW;
    // WS_MINIMIZE is tested second, so it wins when both bits are set.
    if (style & WS_MAXIMIZE) show = SW_SHOWMAXIMIZED;
    if (style & WS_MINIMIZE) show = SW_SHOWMINIMIZED;
    ShowWindow(hwnd, show);
  }
  NotePeerWindowChanged(hwnd);
  return hwnd;
}

// Works from the outside in: owned windows go first, then the parent is told, the window is
// hidden, focus and capture leave it, and the two message passes run. Only the owning thread may
// call it, since the procedures run right here.
BOOL DestroyWindow(HWND hwnd) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || IsRootHandle(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!IsOwnThread(*window)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A call made from a handler during the teardown reports success and leaves the work to the
  // outer call.
  if (window->destroying) return TRUE;
  window->destroying = true;
  // Owned windows go first.
  std::vector<HWND> owned;
  // Handles are collected first and destroyed afterwards, since each DestroyWindow changes the set
  // of windows. Windows owned by an owned window are found by the nested call.
  for (auto& other : AllWindows())
    if (other->owner == hwnd && !other->destroying) owned.push_back(other->hwnd);
  for (HWND o : owned) DestroyWindow(o);
  bool child = window->style & WS_CHILD;
  if (child && !(window->exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessageA(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, window->id), reinterpret_cast<LPARAM>(hwnd));
  if (window->style & WS_VISIBLE) {
    {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      // The bit is cleared before the parent is invalidated, so the window already counts as
      // hidden when its old area is repainted.
      window->style &= ~WS_VISIBLE;
    }
    if (child) InvalidateRect(window->parent, &window->rect, TRUE);
    NativeShowChanged(hwnd);
  }
  ForgetWindowState(hwnd);
  SendDestroyMessages(hwnd);
  FinishDestroy(hwnd);
  return TRUE;
}

// The message root has an object in the table but is not reported as a window.
BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  WindowPtr window = PeekWindowObject(hwnd);
  return window && hwnd != MessageRootHandle() ? TRUE : FALSE;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, message, wParam, lParam);
}

// Negative indexes name fields; zero and above are byte offsets into the class's extra window
// bytes. Zero is also a valid stored value, so a caller can tell failure apart only through the
// last error.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    // Going through LONG keeps the sign, as Win32 does: a style with the top bit set, such as
    // WS_POPUP, reads back as a negative number.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
    case GWLP_USERDATA: return window->userData;
    case GWLP_ID: return static_cast<LONG_PTR>(window->id);
  }
  // The whole value must fit: with 16 extra bytes and an 8-byte LONG_PTR, offset 8 is the last one
  // accepted. The copy is done with memcpy because an offset need not be aligned.
  if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= window->extra.size()) {
    LONG_PTR value;
    std::memcpy(&value, window->extra.data() + index, sizeof(value));
    return value;
  }
  SetLastError(1413);  // ERROR_INVALID_INDEX
  return 0;
}

// Returns the previous value. Most indexes are swapped and answered under the lock, but a style
// change leaves the switch with only its old and new values noted, because its messages must be
// sent with the lock released.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  LONG_PTR old = 0;
  DWORD oldStyle = 0, newStyle = 0;
  bool styleChange = false;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    WindowPtr window = FindWindowObject(hwnd);
    if (!window || IsRootHandle(hwnd)) return 0;
    switch (index) {
      case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(window->proc);
        window->proc = reinterpret_cast<WNDPROC>(value);
        return old;
      case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
      case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(window->owner);
        window->owner = reinterpret_cast<HWND>(value);
        return old;
      case GWL_STYLE:
      case GWL_EXSTYLE: {
        DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
        old = static_cast<LONG_PTR>(static_cast<LONG>(field));
        oldStyle = field;
        newStyle = static_cast<DWORD>(value);
        styleChange = true;
        break;
      }
      case GWLP_USERDATA:
        old = window->userData;
        window->userData = value;
        return old;
      case GWLP_ID:
        old = static_cast<LONG_PTR>(window->id);
        window->id = static_cast<UINT_PTR>(value);
        return old;
      default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= window->extra.size()) {
          std::memcpy(&old, window->extra.data() + index, sizeof(old));
          std::memcpy(window->extra.data() + index, &value, sizeof(value));
          return old;
        }
        SetLastError(1413);
        return 0;
    }
  }
  if (styleChange) {
    STYLESTRUCT ss{oldStyle, newStyle};
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      // The WM_STYLECHANGING handler may have destroyed the window, so it is looked up again.
      WindowPtr window = PeekWindowObject(hwnd);
      if (!window) return old;
      DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
      // Stores what the handler left in the record, which may differ from the value the caller
      // asked for.
      field = ss.styleNew;
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The exclusive or leaves WS_VISIBLE set only if that bit flipped, so other style changes do
    // not disturb the on-screen peer.
    if (index == GWL_STYLE && ((oldStyle ^ ss.styleNew) & WS_VISIBLE)) NativeShowChanged(hwnd);
  }
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) { return static_cast<WORD>(GetWindowLongPtrA(hwnd, index)); }

int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
  if (!text || maxCount <= 0) return 0;
  // Ends the buffer first, so the failing paths leave an empty string.
  text[0] = 0;
  if (PeerWindow peer; FindPeerWindow(hwnd, &peer)) {
    // One place is kept for the terminator: "Notepad" with maxCount 5 gives "Note" and returns 4.
    const size_t n = std::min(peer.caption.size(), static_cast<size_t>(maxCount) - 1);
    std::memcpy(text, peer.caption.data(), n);
    text[n] = 0;
    return static_cast<int>(n);
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// Replaces a value already stored under the name. An integer name is kept as text, so 5 and "#5"
// are the same property.
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !name) return FALSE;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  window->props[key] = data;
  return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window || !name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  auto it = window->props.find(key);
  return it == window->props.end() ? nullptr : it->second;
}

// Hands the stored handle back to the caller; the object behind it is not freed here.
HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window || !name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  auto it = window->props.find(key);
  if (it == window->props.end()) return nullptr;
  HANDLE data = it->second;
  window->props.erase(it);
  return data;
}

int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  // A top-level window keeps its menu handle in id, so it has no control number to report.
  if (!window || !(window->style & WS_CHILD)) return 0;
  return static_cast<int>(window->id);
}

// Looks at direct children only and returns the first match in list order. Ids are compared as
// int, so a control created with id -1 is found by -1.
HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(dialog);
  if (!window) return nullptr;
  for (HWND child : window->children) {
    WindowPtr c = PeekWindowObject(child);
    if (c && static_cast<int>(c->id) == id) return child;
  }
  SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  if (PeerWindow peer; FindPeerWindow(hwnd, &peer)) {
    if (processId) *processId = peer.processId;
    return 0;  // a thread of another process: none of this one's
  }
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return 0;
  // The stored number is zero unless SetWindowProcessForTesting set one, and zero stands for this
  // process.
  if (processId) *processId = window->processId ? window->processId : static_cast<DWORD>(getpid());
  return window->threadId;
}

namespace yrel::platform {

// Makes a window report another process id; passing zero brings the real one back.
void SetWindowProcessForTesting(HWND hwnd, DWORD processId) {
  std::lock_guard<std::recursive_mutex> guard(win::WindowLock());
  if (win::WindowPtr window = win::FindWindowObject(hwnd)) window->processId = processId;
}

}  // namespace yrel::platform

int GetClassNameA(HWND hwnd, LPSTR className, int maxCount) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !className || maxCount <= 0) return 0;
  // Windows without a class entry get a fixed name, "#32769" for the desktop. Longer names are
  // cut: "Button" with maxCount 4 gives "But" and returns 3.
  std::string name = window->windowClass ? window->windowClass->name : (hwnd == DesktopHandle() ? "#32769" : "Message");
  int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
  std::memcpy(className, name.data(), n);
  className[n] = 0;
  return n;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !window->windowClass) return 0;
  const WNDCLASSEXA& info = window->windowClass->info;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(info.hbrBackground);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(info.hCursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(info.hIcon);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(info.lpfnWndProc);
    case GCL_STYLE: return info.style;
    case GCW_ATOM: return window->windowClass->atom;
  }
  return 0;
}

// The record belongs to the class entry, so a change shows in every window that shares it. Only
// the brush, cursor, icon and style can be set; other indexes return zero and change nothing.
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !window->windowClass) return 0;
  WNDCLASSEXA& info = window->windowClass->info;
  // Read before the switch overwrites it. The nested call takes the window lock again, which works
  // because that lock is recursive.
  ULONG_PTR old = GetClassLongPtrA(hwnd, index);
  switch (index) {
    case GCLP_HBRBACKGROUND: info.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: info.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: info.hIcon = reinterpret_cast<HICON>(value); break;
    case GCL_STYLE: info.style = static_cast<UINT>(value); break;
    default: return 0;
  }
  return old;
}
