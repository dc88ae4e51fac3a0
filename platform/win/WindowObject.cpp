/*
 * Keeps the process-wide map from HWND to window object and works out where windows and their
 * client areas lie on the screen. The table is built on first use with two root windows, the
 * desktop and the message root, which sit in the map but not in the creation order, so counts and
 * walks cover ordinary windows only. Lookup, insertion and removal take the recursive lock
 * themselves, so a caller may already hold it. Screen positions come from a mutual recursion up
 * the parent chain: a window's rectangle needs its parent's client origin, which needs that
 * parent's rectangle, until a root ends it.
 */
#include "platform/win/WindowObject.h"

#include <unordered_map>

#include "platform/base/LastError.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace yrel::platform::win {
namespace {

// Handles are even numbers from 0x10010 upwards, never reused.
struct Table {
  std::unordered_map<uintptr_t, WindowPtr> windows;
  std::vector<uintptr_t> order;  // creation order, for walks
  uintptr_t next = 0x10010;
  HWND desktop = nullptr;
  HWND messageRoot = nullptr;
};

Table& TheTable() {
  static Table* table = [] {
    auto* t = new Table;  // outlives static destructors
    // The roots take 0x10010 and 0x10012, so the first inserted window gets 0x10014.
    for (HWND* root : {&t->desktop, &t->messageRoot}) {
      auto window = std::make_shared<WindowObject>();
      uintptr_t id = t->next;
      t->next += 2;
      window->hwnd = reinterpret_cast<HWND>(id);
      window->style = WS_VISIBLE | WS_CLIPCHILDREN;
      window->created = true;
      t->windows.emplace(id, window);
      *root = window->hwnd;
    }
    return t;
  }();
  return *table;
}

}  // namespace

std::recursive_mutex& WindowLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

WindowPtr PeekWindowObject(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  Table& table = TheTable();
  auto it = table.windows.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == table.windows.end() ? nullptr : it->second;
}

WindowPtr FindWindowObject(HWND hwnd) {
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

HWND InsertWindow(const WindowPtr& window) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  Table& table = TheTable();
  uintptr_t id = table.next;
  table.next += 2;
  window->hwnd = reinterpret_cast<HWND>(id);
  table.windows.emplace(id, window);
  table.order.push_back(id);
  return window->hwnd;
}

void RemoveWindow(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  Table& table = TheTable();
  auto id = reinterpret_cast<uintptr_t>(hwnd);
  table.windows.erase(id);
  // Must go together with the map entry: AllWindows looks up each ordered id with at(), which
  // throws for a missing one.
  std::erase(table.order, id);
}

size_t WindowCount() {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  return TheTable().order.size();
}

// Both root handles are written once, while the table is built, so reading them needs no lock.
HWND DesktopHandle() { return TheTable().desktop; }
HWND MessageRootHandle() { return TheTable().messageRoot; }
bool IsRootHandle(HWND hwnd) { return hwnd && (hwnd == DesktopHandle() || hwnd == MessageRootHandle()); }

// The desktop window covers the primary monitor.
RECT DesktopRect() { return yrel::platform::DisplayMonitors().front().monitor; }

RECT ClientAreaInWindow(const WindowObject& window) {
  if (IsRootHandle(window.hwnd)) return DesktopRect();
  int width = window.rect.right - window.rect.left;
  int height = window.rect.bottom - window.rect.top;
  // For a child, id is a control number, so only other windows count a nonzero id as a menu.
  bool hasMenu = !(window.style & WS_CHILD) && window.id != 0;
  RECT insets = NonClientInsets(window.style, window.exStyle, hasMenu);
  RECT client{insets.left, insets.top, width - insets.right, height - insets.bottom};
  // A window smaller than its frame gets an empty client area, not a negative one: width 10 with
  // insets of 8 gives left 8 and right 2, raised to 8.
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

POINT ClientOriginOnScreen(const WindowObject& window) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  if (IsRootHandle(window.hwnd)) return POINT{0, 0};
  RECT onScreen = WindowRectOnScreen(window);
  RECT client = ClientAreaInWindow(window);
  return POINT{onScreen.left + client.left, onScreen.top + client.top};
}

RECT WindowRectOnScreen(const WindowObject& window) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  if (IsRootHandle(window.hwnd)) return DesktopRect();
  POINT origin{0, 0};
  // A parent no longer in the table leaves the origin at 0,0.
  if (WindowPtr parent = PeekWindowObject(window.parent)) origin = ClientOriginOnScreen(*parent);
  RECT r = window.rect;
  return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

std::vector<WindowPtr> AllWindows() {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  Table& table = TheTable();
  std::vector<WindowPtr> result;
  result.reserve(table.order.size());
  for (uintptr_t id : table.order) result.push_back(table.windows.at(id));
  return result;
}

}  // namespace yrel::platform::win
