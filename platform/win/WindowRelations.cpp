// Parents, owners, children and the z-order walk of the process's windows.
#include <strings.h>

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowClassTable.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/WindowInternals.h"

using namespace yrel::platform::win;

namespace {

// A null class name matches every window, even one without a class. Otherwise the name is either
// an atom packed into the pointer value or a string, compared without regard to case.
bool ClassMatches(const WindowObject& window, LPCSTR className) {
  if (!className) return true;
  if (!window.windowClass) return false;
  if (IS_INTRESOURCE(className)) return window.windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
  return strcasecmp(window.windowClass->name.c_str(), className) == 0;
}

// A group box, or a window marked see-through: what lies inside it shows.
bool SeeThrough(const WindowObject& window) {
  if (window.exStyle & WS_EX_TRANSPARENT) return true;
  // Button types are numbers in the low four bits, not separate flags, so they are masked and
  // compared as a whole.
  return window.windowClass && strcasecmp(window.windowClass->name.c_str(), "Button") == 0 &&
         (window.style & 0x0F) == BS_GROUPBOX;
}

// The deepest visible child of a window (or the window) under a screen point.
HWND HitTest(HWND hwnd, POINT screen) {
  // Descends one level per call and stops at the window that has no visible child under the point.
  HWND child = PointedChild(hwnd, screen);
  return child ? HitTest(child, screen) : hwnd;
}

}  // namespace

// Children are tried from the top of the z-order down, and the first ordinary one under the point
// wins. A see-through one is only remembered: over a button inside a group box the button is
// returned, over the box's empty part the box. The walk takes no lock of its own; WindowFromPoint
// holds it for the whole descent.
HWND yrel::platform::win::PointedChild(HWND parent, POINT screen) {
  WindowPtr window = PeekWindowObject(parent);
  if (!window) return nullptr;
  HWND frame = nullptr;
  for (HWND child : window->children) {
    WindowPtr c = PeekWindowObject(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT r = WindowRectOnScreen(*c);
    // Right and bottom edges lie outside: a window from 10 to 20 covers 10 to 19, so adjoining
    // windows never share a point.
    if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) continue;
    if (!SeeThrough(*c)) return child;
    if (!frame) frame = child;
  }
  return frame;
}

HWND GetDesktopWindow() { return DesktopHandle(); }

// For a popup this gives the owner, not the parent field. A window with neither style gives null,
// even if it has an owner.
HWND GetParent(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return nullptr;
  if (window->style & WS_CHILD) return window->parent;
  if (window->style & WS_POPUP) return window->owner;
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(child);
  if (!window || IsRootHandle(child)) return nullptr;
  HWND target = newParent ? newParent : DesktopHandle();
  if (newParent == HWND_MESSAGE) target = MessageRootHandle();
  WindowPtr parent = FindWindowObject(target);
  if (!parent) return nullptr;
  HWND old = window->parent;
  // The parent field and both child lists change under one lock, because sibling walks find a
  // window through its parent's list. The rectangle is untouched, so the window keeps its offset
  // within the new parent, on top of the other children.
  if (WindowPtr oldParent = PeekWindowObject(old)) std::erase(oldParent->children, child);
  window->parent = target;
  parent->children.insert(parent->children.begin(), child);
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window || IsRootHandle(hwnd)) return nullptr;
  switch (flags) {
    // Unlike GetParent, this gives the desktop for a top-level window and ignores owners.
    case GA_PARENT: return window->parent;
    case GA_ROOT: {
      WindowPtr w = window;
      while (w->parent && !IsRootHandle(w->parent)) w = PeekWindowObject(w->parent);
      return w->hwnd;
    }
    case GA_ROOTOWNER: {
      HWND root = GetAncestor(hwnd, GA_ROOT);
      // Climbs owners from the root window to the first without one. If an owner's handle is no
      // longer in the table, the plain root is the answer.
      for (WindowPtr w = PeekWindowObject(root); w;) {
        if (!w->owner) return w->hwnd;
        w = PeekWindowObject(w->owner);
      }
      return root;
    }
  }
  return nullptr;
}

namespace {

// The relation among this process's windows; *toPeers when the walk of the
// top-level windows goes on into the peers' windows.
HWND LocalWindow(HWND hwnd, UINT relation, bool* toPeers) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return nullptr;
  if (relation == GW_CHILD) {
    // With no top-level windows of its own, the process starts the walk directly at the peers'
    // windows.
    if (window->children.empty() && hwnd == DesktopHandle()) *toPeers = true;
    return window->children.empty() ? nullptr : window->children.front();
  }
  if (relation == GW_OWNER) return window->owner;
  if (relation == GW_ENABLEDPOPUP) {
    // AllWindows runs in creation order, so the oldest matching window is chosen, not the topmost.
    // Only direct ownership counts.
    for (auto& other : AllWindows())
      if (other->owner == hwnd && (other->style & WS_VISIBLE) && !(other->style & WS_DISABLED)) return other->hwnd;
    return nullptr;
  }
  WindowPtr parent = PeekWindowObject(window->parent);
  if (!parent) return nullptr;
  const auto& siblings = parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (it == siblings.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT:
      // After the last top-level window the walk goes on into the peers; the last child of any
      // other parent ends it.
      if (it + 1 != siblings.end()) return *(it + 1);
      *toPeers = window->parent == DesktopHandle();
      return nullptr;
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

}  // namespace

HWND GetWindow(HWND hwnd, UINT relation) {
  // Proxies for peers' windows are not in the local table, so they are handled first. They support
  // only the step to the next window.
  if (IsPeerProxy(hwnd)) return relation == GW_HWNDNEXT ? NextPeerWindow(hwnd) : nullptr;
  bool toPeers = false;
  HWND local = LocalWindow(hwnd, relation, &toPeers);
  return toPeers ? FirstPeerWindow() : local;
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : DesktopHandle(), GW_CHILD); }

// Climbs only through WS_CHILD windows, so an owned popup is not a child of its owner, nor is a
// window a child of itself.
BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = PeekWindowObject(hwnd);
  while (window && (window->style & WS_CHILD)) {
    if (window->parent == parent) return TRUE;
    window = PeekWindowObject(window->parent);
  }
  return FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> windows;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    // Copies the list so that the callback runs without the lock and may create, destroy or
    // reorder windows.
    windows = PeekWindowObject(DesktopHandle())->children;
  }
  // Windows destroyed by an earlier callback are skipped, and those created meanwhile are not
  // visited. A callback returning zero ends the walk with FALSE.
  for (HWND hwnd : windows)
    if (IsWindow(hwnd) && !proc(hwnd, param)) return FALSE;
  return TRUE;
}

// Lists each child directly before its own descendants. The caller holds the lock.
static void CollectChildren(HWND hwnd, std::vector<HWND>& out) {
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window) return;
  for (HWND child : window->children) {
    out.push_back(child);
    CollectChildren(child, out);
  }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> windows;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    CollectChildren(parent ? parent : DesktopHandle(), windows);
  }
  for (HWND hwnd : windows)
    if (IsWindow(hwnd) && !proc(hwnd, param)) return FALSE;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> windows;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    for (HWND hwnd : PeekWindowObject(DesktopHandle())->children)
      if (WindowPtr w = PeekWindowObject(hwnd); w && w->threadId == threadId) windows.push_back(hwnd);
  }
  for (HWND hwnd : windows)
    if (IsWindow(hwnd) && !proc(hwnd, param)) return FALSE;
  return TRUE;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr p = PeekWindowObject(parent ? parent : DesktopHandle());
  if (!p) return nullptr;
  // The search starts behind childAfter, so passing the previous hit finds the next match. If
  // childAfter is not a child of this parent, the search never starts and the result is null.
  bool started = childAfter == nullptr;
  for (HWND hwnd : p->children) {
    if (!started) {
      started = hwnd == childAfter;
      continue;
    }
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w || w->destroying) continue;
    if (!ClassMatches(*w, className)) continue;
    // Window text must match exactly, including case, unlike class names.
    if (windowName && w->text != windowName) continue;
    return hwnd;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) { return FindWindowExA(nullptr, nullptr, className, windowName); }

HWND GetLastActivePopup(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return nullptr;
  HWND popup = window->lastActivePopup;
  WindowPtr p = PeekWindowObject(popup);
  // A popup that is gone, being destroyed, hidden or disabled no longer counts, and the window
  // itself is returned, as when none was ever noted.
  if (p && !p->destroying && (p->style & WS_VISIBLE) && !(p->style & WS_DISABLED)) return popup;
  return hwnd;
}

namespace yrel::platform::win {

void NoteActivePopup(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  // Recorded on the window at the end of the owner chain, so a popup of a popup is noted on the
  // main window. A top-level window without an owner records itself.
  HWND owner = GetAncestor(hwnd, GA_ROOTOWNER);
  if (WindowPtr w = PeekWindowObject(owner)) w->lastActivePopup = hwnd;
}

}  // namespace yrel::platform::win

HWND WindowFromPoint(POINT point) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  HWND hit = HitTest(DesktopHandle(), point);
  // Reaching only the desktop means that no window of this process lies under the point.
  return hit == DesktopHandle() ? nullptr : hit;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr p = FindWindowObject(parent);
  if (!p) return nullptr;
  RECT client;
  GetClientRect(parent, &client);
  // The point is in the parent's client coordinates. Outside the client area the result is null;
  // inside it but over no child, it is the parent.
  if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom) return nullptr;
  POINT screen = point;
  ClientToScreen(parent, &screen);
  // Looks at direct children only, topmost first, and does not descend as WindowFromPoint does.
  // Hidden, disabled and transparent children count unless a flag excludes them.
  for (HWND child : p->children) {
    WindowPtr c = PeekWindowObject(child);
    if (!c) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    RECT r = WindowRectOnScreen(*c);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) return child;
  }
  return parent;
}
