/*
 * Keeps a lazily built menu per window in a locked table. GetSystemMenu fills an entry,
 * SystemCommandAllowed reads it, and a revert or DropSystemMenu removes it and destroys the menu.
 * While a window has no entry, its commands are all allowed.
 */
#include "platform/win/SystemMenu.h"

#include <map>
#include <mutex>

#include "platform/win/WindowMessages.h"

namespace {

struct SystemMenus {
  std::mutex lock;
  std::map<HWND, HMENU> menus;
};

SystemMenus& Table() {
  static auto* table = new SystemMenus;
  return *table;
}

HMENU StandardMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  return menu;
}

// Unlinks the entry under the lock and hands the menu to the caller, who destroys it after the
// lock is released.
HMENU Take(HWND hwnd) {
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.menus.find(hwnd);
  if (it == t.menus.end()) return nullptr;
  HMENU menu = it->second;
  t.menus.erase(it);
  return menu;
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return nullptr;
  if (revert) {
    if (HMENU old = Take(hwnd)) DestroyMenu(old);
    return nullptr;
  }
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  HMENU& menu = t.menus[hwnd];
  if (!menu) menu = StandardMenu();
  return menu;
}

namespace yrel::platform::win {

bool SystemCommandAllowed(HWND hwnd, UINT command) {
  HMENU menu;
  {
    auto& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.menus.find(hwnd);
    if (it == t.menus.end()) return true;
    menu = it->second;
  }
  // The low four bits are not part of the command's id: 0xF012 is looked up as 0xF010, SC_MOVE.
  const UINT state = GetMenuState(menu, command & 0xFFF0, MF_BYCOMMAND);
  // A missing item reports all bits set, which would also pass for greyed, so that value is tested
  // first.
  return state == static_cast<UINT>(-1) || !(state & (MF_GRAYED | MF_DISABLED));
}

void DropSystemMenu(HWND hwnd) {
  if (HMENU menu = Take(hwnd)) DestroyMenu(menu);
}

}  // namespace yrel::platform::win
