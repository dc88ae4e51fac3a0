// Showing, moving, sizing, z-order and enabling of windows.
#include <algorithm>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/WindowInternals.h"

using namespace yrel::platform::win;

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void SendSizeAndMove(HWND hwnd, bool moved, bool sized) {
  if (sized) {
    RECT client;
    GetClientRect(hwnd, &client);
    WPARAM kind = IsIconic(hwnd) ? SIZE_MINIMIZED : (IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED);
    SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  }
  if (moved) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent && parent != GetDesktopWindow()) ScreenToClient(parent, &origin);
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
}

// Moves a window within its parent's child list. A top-level window brought
// to the top takes the windows it owns with it: they stay above it, in their
// order. The lock is held.
void PlaceInZOrder(WindowObject& window, HWND insertAfter) {
  WindowPtr parent = PeekWindowObject(window.parent);
  if (!parent) return;
  auto& list = parent->children;
  // Taken out first, so the window is never listed twice and the positions found below refer to a
  // list without it.
  std::erase(list, window.hwnd);
  if (insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) window.exStyle &= ~WS_EX_TOPMOST;
  if (insertAfter == HWND_BOTTOM) {
    list.push_back(window.hwnd);
    return;
  }
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    std::vector<HWND> owned;
    // The topmost bit was updated above, so this tests the new state: a window that has just
    // become topmost does not gather its owned windows, and one made non-topmost does.
    if (window.parent == DesktopHandle() && !(window.exStyle & WS_EX_TOPMOST))
      for (HWND h : list)
        if (WindowPtr w = PeekWindowObject(h); w && !(w->exStyle & WS_EX_TOPMOST) && IsOwnedWindow(*w, window.hwnd))
          owned.push_back(h);
    // Erasing invalidates iterators, so the owned windows leave the list before the insertion
    // point is looked for.
    for (HWND h : owned) std::erase(list, h);
    // Topmost windows stay above the others.
    auto it = list.begin();
    // With T topmost, A ordinary and W owning P, raising W in the list T, A, P gives T, P, W, A.
    if (!(window.exStyle & WS_EX_TOPMOST))
      while (it != list.end()) {
        WindowPtr w = PeekWindowObject(*it);
        if (!w || !(w->exStyle & WS_EX_TOPMOST)) break;
        ++it;
      }
    it = list.insert(it, window.hwnd);
    // The iterator points at the window just inserted, so inserting before it puts the owned
    // windows directly above it.
    list.insert(it, owned.begin(), owned.end());
    return;
  }
  // The window goes directly below insertAfter. A handle that is not among the siblings sends it
  // to the bottom.
  auto it = std::find(list.begin(), list.end(), insertAfter);
  list.insert(it == list.end() ? list.end() : it + 1, window.hwnd);
}

// Children, message-only windows and windows of other threads are left alone, so callers may pass
// any handle.
void ActivateIfTopLevel(HWND hwnd) {
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window || (window->style & WS_CHILD) || !IsOwnThread(*window)) return;
  if (window->parent != DesktopHandle()) return;
  SetActiveWindow(hwnd);
}

void SetVisible(HWND hwnd, bool visible) {
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window) return;
  {
    // Only the style change is made under the lock; the notifications below run after this scope
    // has released it.
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    if (visible)
      window->style |= WS_VISIBLE;
    else
      window->style &= ~WS_VISIBLE;
  }
  if (visible) {
    InvalidateWhole(hwnd, true, true);
  } else {
    ForgetWindowState(hwnd);
    // A hidden child uncovers part of its parent. Its rect is already in the parent's client
    // coordinates, so it serves as the update area unchanged.
    if (window->style & WS_CHILD) InvalidateRect(window->parent, &window->rect, TRUE);
  }
  NativeShowChanged(hwnd);
}

}  // namespace

namespace yrel::platform::win {
// Follows the owner chain upwards, so indirect ownership counts, but a window does not own itself
// unless the chain leads back to it. The limit of 64 links ends the walk even if owners form a
// loop.
bool IsOwnedWindow(const WindowObject& window, HWND owner) {
  HWND up = window.owner;
  for (int depth = 0; up && depth < 64; ++depth) {
    if (up == owner) return true;
    WindowPtr next = PeekWindowObject(up);
    up = next ? next->owner : nullptr;
  }
  return false;
}
}  // namespace yrel::platform::win

// A child counts as visible only if it and each ancestor up to its top-level window carry
// WS_VISIBLE: a shown button in a hidden dialog gives FALSE. An unknown handle, or a chain that
// breaks off, gives FALSE too. Windows of peers answer from their own record.
BOOL IsWindowVisible(HWND hwnd) {
  if (PeerWindow peer; FindPeerWindow(hwnd, &peer)) return peer.visible ? TRUE : FALSE;
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = PeekWindowObject(hwnd);
  while (window) {
    if (!(window->style & WS_VISIBLE)) return FALSE;
    if (IsRootHandle(window->hwnd) || !(window->style & WS_CHILD)) return TRUE;
    window = PeekWindowObject(window->parent);
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

// The shown top-level windows an owner has go when it is minimised and come
// back when it is restored.
static void ShowOwnedWindows(HWND owner, bool show) {
  // Handles are collected under the lock and shown or hidden after it is released, because
  // ShowWindow sends messages and changes the state being walked.
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (!desktop) return;
    for (HWND hwnd : desktop->children) {
      WindowPtr window = PeekWindowObject(hwnd);
      if (!window || window->owner != owner) continue;
      // Hiding marks only windows that are visible now, and showing takes only marked ones. A
      // window the program had hidden before its owner was minimised therefore stays hidden when
      // the owner is restored.
      if (show ? window->hiddenWithOwner : (window->style & WS_VISIBLE) != 0) {
        window->hiddenWithOwner = !show;
        owned.push_back(hwnd);
      }
    }
  }
  for (HWND hwnd : owned) ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
}

// The result tells whether the window was visible before the call, not whether the call succeeded:
// showing a hidden window returns FALSE.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || IsRootHandle(hwnd)) return FALSE;
  bool wasVisible = window->style & WS_VISIBLE;
  bool child = window->style & WS_CHILD;
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    SetVisible(hwnd, false);
    WINDOWPOS pos{hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER};
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
  }
  // Minimise, maximise and restore change the placement first.
  DWORD state = 0;
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) state = WS_MINIMIZE;
  if (command == SW_SHOWMAXIMIZED) state = WS_MAXIMIZE;
  bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
  DWORD current = window->style & (WS_MINIMIZE | WS_MAXIMIZE);
  // Restoring a window that is neither minimised nor maximised has no placement to change and
  // falls through to the plain show below.
  if (state || (restore && current)) {
    RECT target;
    {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      // Saved only from the normal state. A window at 100,100 that is maximised and then minimised
      // keeps 100,100 as its normal placement, where saving again would store the maximised
      // rectangle.
      if (!current) window->normalRect = window->rect;
      window->style = (window->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
      if (state == WS_MAXIMIZE) {
        WindowPtr parent = PeekWindowObject(window->parent);
        RECT client = parent ? ClientAreaInWindow(*parent) : DesktopRect();
        // The target is in the parent's client coordinates, so it starts at 0,0 and takes only the
        // size of the parent's client area.
        target = RECT{0, 0, Width(client), Height(client)};
      } else if (state == WS_MINIMIZE) {
        // Minimising changes the style bit but not the rectangle. SWP_FRAMECHANGED below still
        // makes SetWindowPos send WM_WINDOWPOSCHANGED, though nothing moved or changed size.
        target = window->rect;
      } else {
        target = window->normalRect;
      }
    }
    if (!wasVisible) {
      SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
      SetVisible(hwnd, true);
    }
    SetWindowPos(hwnd, nullptr, target.left, target.top, Width(target), Height(target),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The state from before the call is compared with the new one, so minimising a minimised
    // window does not hide its owned windows again. Going from minimised straight to maximised
    // brings them back as well.
    if (!child && state == WS_MINIMIZE && current != WS_MINIMIZE) ShowOwnedWindows(hwnd, false);
    if (!child && state != WS_MINIMIZE && current == WS_MINIMIZE) ShowOwnedWindows(hwnd, true);
    if (command != SW_SHOWMINNOACTIVE && state != WS_MINIMIZE) ActivateIfTopLevel(hwnd);
    return wasVisible ? TRUE : FALSE;
  }
  if (!wasVisible) {
    SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    SetVisible(hwnd, true);
    WINDOWPOS pos{hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER};
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  }
  // A window that was already visible still gets activated here, for example by SW_SHOW.
  if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && !child) ActivateIfTopLevel(hwnd);
  return wasVisible ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || IsRootHandle(hwnd)) return FALSE;
  // Coordinates and sizes are held to the window system's 16-bit range, so
  // no edge can overflow however large a value a caller passes.
  auto coordinate = [](int v) { return std::clamp(v, -32768, 32767); };
  // A negative size becomes 0. The furthest possible edge is 32767 + 32767 = 65534, well within an
  // int.
  auto extent = [](int v) { return std::clamp(v, 0, 32767); };
  WINDOWPOS pos{hwnd, insertAfter, coordinate(x), coordinate(y), extent(cx), extent(cy), flags};
  if (!(flags & SWP_NOSENDCHANGING)) SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  // The handler may have destroyed the window. The shared_ptr keeps the object readable, but there
  // is nothing left to place.
  if (!IsWindow(hwnd)) return FALSE;
  // The handler may have edited the flags in the structure too, so the decisions from here on use
  // its version.
  flags = pos.flags;
  bool moved = false, sized = false;
  RECT oldRect;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    oldRect = window->rect;
    RECT r = window->rect;
    // A WM_WINDOWPOSCHANGING handler may have changed them again.
    pos.x = coordinate(pos.x), pos.y = coordinate(pos.y), pos.cx = extent(pos.cx), pos.cy = extent(pos.cy);
    // The move keeps the size and comes first, because the resize below builds on the new left and
    // top. From 10,10,110,60 with x 50, y 20, cx 200, cy 80 it gives 50,20,150,70 and then
    // 50,20,250,100.
    if (!(flags & SWP_NOMOVE)) r = RECT{pos.x, pos.y, pos.x + Width(r), pos.y + Height(r)};
    if (!(flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + pos.cx, r.top + pos.cy};
    // Judged by the resulting rectangle and not by the flags, so a request for the present
    // position does not count as a move.
    moved = r.left != oldRect.left || r.top != oldRect.top;
    sized = Width(r) != Width(oldRect) || Height(r) != Height(oldRect);
    window->rect = r;
    if (!(flags & SWP_NOZORDER)) PlaceInZOrder(*window, pos.hwndInsertAfter);
  }
  bool wasVisible = window->style & WS_VISIBLE;
  if ((flags & SWP_SHOWWINDOW) && !wasVisible) SetVisible(hwnd, true);
  if ((flags & SWP_HIDEWINDOW) && wasVisible) SetVisible(hwnd, false);
  if ((sized || (flags & SWP_FRAMECHANGED)) && !(flags & SWP_NOREDRAW)) InvalidateWhole(hwnd, true, true);
  // The area a child has left belongs to its parent, which must repaint it. The old rectangle is
  // needed, as window->rect already holds the new one.
  if ((moved || sized) && (window->style & WS_CHILD) && !(flags & SWP_NOREDRAW)) {
    InvalidateRect(window->parent, &oldRect, TRUE);
  }
  // Reports the final rectangle, not the requested one, and adds SWP_NOMOVE or SWP_NOSIZE where
  // nothing changed, so the receiver can tell which parts are news.
  WINDOWPOS changed{hwnd, pos.hwndInsertAfter, window->rect.left, window->rect.top, Width(window->rect),
                    Height(window->rect), flags | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE)};
  // A call without effect stays quiet: MoveWindow to the present rectangle sends
  // WM_WINDOWPOSCHANGING but not this message.
  if (moved || sized || !(flags & SWP_NOZORDER) || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
  if (moved || sized) NativeGeometryChanged(hwnd);
  if (!(flags & SWP_NOZORDER) && window->parent == DesktopHandle()) NativeZOrderChanged(hwnd);
  // Activation comes last, when rectangle, z-order and visibility are settled.
  if (!(flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd)) ActivateIfTopLevel(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not passed, so a visible top-level window of the calling thread is activated
// as well as raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {
// An HDWP is a pointer to one of these. BeginDeferWindowPos allocates it and EndDeferWindowPos
// deletes it, so each batch must be ended exactly once and its handle not used afterwards.
struct DeferredPositions {
  std::vector<WINDOWPOS> moves;
};
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* batch = new DeferredPositions;
  // The count only reserves room; a batch may take more windows than announced.
  batch->moves.reserve(static_cast<size_t>(count));
  return reinterpret_cast<HDWP>(batch);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!info) return nullptr;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    // The bad window is left out and the batch stays usable: the caller gets the same handle back,
    // with the reason in the last error.
    return info;
  }
  auto* batch = reinterpret_cast<DeferredPositions*>(info);
  // A second move of the same window in the batch replaces the first.
  for (auto& move : batch->moves)
    if (move.hwnd == hwnd) {
      // Merges instead of overwriting: a first call that only moves and a second that only sizes
      // leave one entry doing both. The insertAfter value stays as the first call gave it.
      if (!(flags & SWP_NOMOVE)) {
        move.x = x;
        move.y = y;
        move.flags &= ~SWP_NOMOVE;
      }
      if (!(flags & SWP_NOSIZE)) {
        move.cx = cx;
        move.cy = cy;
        move.flags &= ~SWP_NOSIZE;
      }
      move.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW);
      return info;
    }
  batch->moves.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  if (!info) return FALSE;
  auto* batch = reinterpret_cast<DeferredPositions*>(info);
  BOOL ok = TRUE;
  // Windows are placed one after another in the order they were first added. A failure makes the
  // result FALSE but does not stop the rest or undo what was done.
  for (auto& move : batch->moves)
    if (!SetWindowPos(move.hwnd, move.hwndInsertAfter, move.x, move.y, move.cx, move.cy, move.flags)) ok = FALSE;
  delete batch;
  return ok;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !rect) return FALSE;
  *rect = WindowRectOnScreen(*window);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !rect) return FALSE;
  // Only the size is kept, and the result starts at 0,0. A 400 by 300 window with insets 8, 30, 8,
  // 8 has its client area at 8,30,392,292, which is returned as 0,0,384,262.
  RECT client = ClientAreaInWindow(*window);
  *rect = RECT{0, 0, Width(client), Height(client)};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !point) return FALSE;
  POINT origin = ClientOriginOnScreen(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !point) return FALSE;
  POINT origin = ClientOriginOnScreen(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  // Null and the desktop both stand for screen coordinates and keep a zero origin.
  POINT a{0, 0}, b{0, 0};
  if (from && from != GetDesktopWindow()) {
    WindowPtr w = FindWindowObject(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(*w);
  }
  if (to && to != GetDesktopWindow()) {
    WindowPtr w = FindWindowObject(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(*w);
  }
  // With client origins 100,50 and 30,20 the shift is 70,30, so the point 5,5 becomes 75,35.
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Zero is also a valid result, when both origins coincide. Clearing the last error lets a caller
  // tell that from a failed lookup, which sets it.
  SetLastError(0);
  // The low word holds the horizontal shift and the high word the vertical one, each as a signed
  // 16-bit value: -5 is stored as 0xFFFB.
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Scroll bar styles are masked out, so the result leaves no room for scroll bars. Insets 8, 30,
  // 8, 8 turn 0,0,300,200 into -8,-30,308,208.
  RECT insets = NonClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  // The order of the tests matters: a minimised or maximised window is normally visible too, so
  // WS_VISIBLE decides only after both have been ruled out.
  placement->showCmd = (window->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                       : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                       : (window->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                                       : SW_HIDE;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  // While minimised or maximised, the normal position is the one ShowWindow saved, not the current
  // rectangle.
  placement->rcNormalPosition = (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? window->normalRect : window->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!placement || !IsWindow(hwnd)) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  ShowWindow(hwnd, SW_RESTORE == placement->showCmd ? SW_RESTORE : SW_SHOWNA);
  SetWindowPos(hwnd, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
  // Comes after the rectangle is set, so that ShowWindow, when it minimises or maximises a window
  // in its normal state, saves the new rectangle as the one to restore.
  if (placement->showCmd != SW_SHOWNORMAL && placement->showCmd != SW_RESTORE)
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || IsRootHandle(hwnd)) return FALSE;
  bool wasDisabled;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    wasDisabled = window->style & WS_DISABLED;
    if (enable)
      window->style &= ~WS_DISABLED;
    else
      window->style |= WS_DISABLED;
  }
  // Nothing changes, so no message is sent: enabling an enabled window compares false with false
  // and returns FALSE. The result always reports whether the window was disabled before.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (!enable) {
    // A disabled window must not keep the keyboard or the mouse. Focus on a descendant counts too,
    // since that descendant sits inside the disabled window.
    if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  InvalidateWhole(hwnd, true, false);
  NotePeerWindowChanged(hwnd);
  return wasDisabled ? TRUE : FALSE;
}

// Looks only at the window's own bit: unlike IsWindowVisible it does not climb to the parents, so
// an enabled button in a disabled dialog gives TRUE. An unknown handle gives FALSE.
BOOL IsWindowEnabled(HWND hwnd) {
  if (PeerWindow peer; FindPeerWindow(hwnd, &peer)) return peer.enabled ? TRUE : FALSE;
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = PeekWindowObject(hwnd);
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}
