// The update areas of windows and the WM_PAINT they cause.
#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowInternals.h"

using namespace yrel::platform::win;

namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would give inverted edges, so each empty result is normalised to
  // zeros.
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

// Gives the bounding box, not the exact region: (0,0,10,10) and (20,20,30,30) become (0,0,30,30).
// Empty inputs are skipped, since a zero rectangle would otherwise stretch the box to the origin.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Marks the window and collects the affected children under the lock, then recurses and notifies
// after leaving that scope.
void AddUpdate(HWND hwnd, const RECT* rect, bool erase, bool children) {
  std::shared_ptr<ThreadQueue> queue;
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    WindowPtr window = PeekWindowObject(hwnd);
    if (!window || window->destroying) return;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT area = rect ? Intersect(*rect, client) : client;
    if (!IsEmpty(area)) {
      window->update = window->hasUpdate ? Union(window->update, area) : area;
      window->hasUpdate = true;
      // Only ever set here, so a later call without erase does not cancel an erase already
      // pending.
      if (erase) window->eraseNeeded = true;
    }
    queue = window->queue;
    // Without WS_CLIPCHILDREN the parent's painting runs over its children, so they have to be
    // repainted even when the caller did not ask for it.
    if (children || !(window->style & WS_CLIPCHILDREN)) {
      for (HWND child : window->children) {
        WindowPtr c = PeekWindowObject(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        if (rect) {
          // A child's rect is compared directly with the parent's update rectangle. The overlap
          // only decides whether the child takes part; it is then invalidated whole, by the null
          // passed below.
          RECT inChild = Intersect(*rect, c->rect);
          if (IsEmpty(inChild)) continue;
        }
        kids.push_back(child);
      }
    }
  }
  for (HWND child : kids) AddUpdate(child, nullptr, erase, children);
  if (queue) queue->Notify();
  NativeContentChanged(hwnd);
}

}  // namespace

namespace yrel::platform::win {

void InvalidateWhole(HWND hwnd, bool erase, bool children) { AddUpdate(hwnd, nullptr, erase, children); }

}  // namespace yrel::platform::win

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) AddUpdate(top, nullptr, erase, true);
    return TRUE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Passing false for children still reaches them when the window lacks WS_CLIPCHILDREN.
  AddUpdate(hwnd, rect, erase, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return FALSE;
  // The update area is kept as its bounding box: a rectangle that covers it
  // validates it, a smaller one leaves it pending.
  if (!rect || (rect->left <= window->update.left && rect->top <= window->update.top &&
                rect->right >= window->update.right && rect->bottom >= window->update.bottom)) {
    window->hasUpdate = false;
    window->eraseNeeded = false;
    window->update = RECT{0, 0, 0, 0};
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return FALSE;
  if (rect) *rect = window->hasUpdate ? window->update : RECT{0, 0, 0, 0};
  return window->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return FALSE;
  if ((window->hasUpdate || window->internalPaint) && IsWindowVisible(hwnd)) {
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    // Looked up again because the WM_PAINT handler may have destroyed the window.
    if (WindowPtr w = PeekWindowObject(hwnd)) w->internalPaint = false;
  }
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    // The list is copied so that the walk below stays valid if a child's paint handler adds or
    // removes windows.
    if (WindowPtr w = PeekWindowObject(hwnd)) children = w->children;
  }
  for (HWND child : children) UpdateWindow(child);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN, UINT flags) {
  if (!hwnd) hwnd = GetDesktopWindow();
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return FALSE;
  bool children = flags & RDW_ALLCHILDREN;
  // The order matters when flags are combined: the area is added first, validation may then clear
  // it, and RDW_UPDATENOW paints only what is still pending.
  if (flags & RDW_INVALIDATE) AddUpdate(hwnd, update, flags & RDW_ERASE, children);
  if (flags & RDW_INTERNALPAINT) {
    // Lets UpdateWindow send WM_PAINT even with no update area; the flag is cleared once that
    // message returns.
    window->internalPaint = true;
    if (window->queue) window->queue->Notify();
  }
  if (flags & RDW_VALIDATE) {
    ValidateRect(hwnd, update);
    if (flags & RDW_NOINTERNALPAINT) window->internalPaint = false;
  }
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}
