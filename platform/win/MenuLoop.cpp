#include "platform/win/MenuLoop.h"

#include <cctype>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowInternals.h"

namespace yrel::platform::win {
namespace {

// One open pop-up menu: its window and its highlighted row (-1: none).
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int hilite = -1;
};

// The open menu of a thread. A bar's mode lives until it ends; a context
// menu's is the run of RunPopupMenu.
struct Tracker {
  HWND owner = nullptr;   // hears the notifications and the command
  HMENU bar = nullptr;    // the owner's menu bar; null for a context menu
  int barItem = -1;       // the highlighted bar item
  std::vector<Level> levels;  // the open pop-ups, the bar's (or the context menu) first
  bool notify = true;     // WM_INITMENUPOPUP before each pop-up opens
  bool ended = false;
  UINT chosen = 0;        // a context menu's command
};

thread_local Tracker* t_menu = nullptr;
thread_local std::unique_ptr<Tracker> t_barMenu;  // the bar's mode, when t_menu is it
thread_local int t_lastKeyDown = 0;                 // the virtual key last pressed on this thread

bool Choosable(HMENU menu, int position) {
  const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return state != static_cast<UINT>(-1) && !(state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The next item that can be chosen from a position, going forwards or back
// and round; -1 when there is none.
int NextChoosable(HMENU menu, int from, int step) {
  const int count = GetMenuItemCount(menu);
  if (count <= 0) return -1;
  int at = from < 0 ? (step > 0 ? -1 : count) : from;
  for (int i = 0; i < count; ++i) {
    at = (at + step + count) % count;
    if (Choosable(menu, at)) return at;
  }
  return -1;
}

void Hilite(Tracker& t, HMENU menu, int position, bool on) {
  if (position >= 0) HiliteMenuItem(t.owner, menu, static_cast<UINT>(position), MF_BYPOSITION | (on ? MF_HILITE : MF_UNHILITE));
}

// Tells the owner which item is highlighted now (its frame shows the item's
// prompt): a command by its id, a pop-up by its position.
void NotifySelect(Tracker& t, HMENU menu, int position) {
  if (position < 0 || !IsWindow(t.owner)) return;
  const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (state == static_cast<UINT>(-1)) return;
  HMENU sub = GetSubMenu(menu, position);
  const UINT item = sub ? static_cast<UINT>(position) : GetMenuItemID(menu, position);
  const UINT flags = (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) | MF_HILITE | (sub ? MF_POPUP : 0);
  SendMessageA(t.owner, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(menu));
}

void SetBarItem(Tracker& t, int item) {
  if (t.barItem == item) return;
  Hilite(t, t.bar, t.barItem, false);
  t.barItem = item;
  Hilite(t, t.bar, item, true);
  DrawMenuBar(t.owner);
  NotifySelect(t, t.bar, item);
}

void SetRow(Tracker& t, Level& level, int row) {
  if (level.hilite == row) return;
  Hilite(t, level.menu, level.hilite, false);
  level.hilite = row;
  Hilite(t, level.menu, row, true);
  if (level.window) InvalidateRect(level.window, nullptr, TRUE), UpdateWindow(level.window);
  NotifySelect(t, level.menu, row);
}

void CloseLevel(Tracker& t) {
  Level level = t.levels.back();
  t.levels.pop_back();
  Hilite(t, level.menu, level.hilite, false);
  if (level.window && IsWindow(level.window)) DestroyWindow(level.window);
}

// Opens a pop-up at a screen point; `position` is its item in the menu above.
void OpenLevel(Tracker& t, HMENU menu, POINT at, int position, bool selectFirst) {
  if (t.notify) {
    SendMessageA(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(position, FALSE));
    if (t_menu != &t || !IsWindow(t.owner)) return;  // the window ended the menu
  }
  Level level;
  level.menu = menu;
  level.window = OpenMenuWindow(t.owner, menu, at);
  t.levels.push_back(level);
  if (selectFirst) SetRow(t, t.levels.back(), NextChoosable(menu, -1, 1));
}

// Below the bar item on the screen: the peer draws the bar's cells from the
// client area's top-left up; without one the pop-up opens at the client area.
POINT BelowBarItem(Tracker& t, int item) {
  POINT at{0, 0};
  ClientToScreen(t.owner, &at);
  RECT cell{};
  if (NativeMenuBarCell(t.owner, item, &cell)) at.x += cell.left;
  return at;
}

void OpenBarItem(Tracker& t, int item, bool openPopup, bool selectFirst) {
  while (!t.levels.empty()) CloseLevel(t);
  SetBarItem(t, item);
  HMENU popup = GetSubMenu(t.bar, item);
  if (openPopup && popup && Choosable(t.bar, item)) OpenLevel(t, popup, BelowBarItem(t, item), item, selectFirst);
}

void Finish(Tracker& t, UINT command) {
  while (!t.levels.empty()) CloseLevel(t);
  if (t.bar) {
    Hilite(t, t.bar, t.barItem, false);
    t.barItem = -1;
    if (IsWindow(t.owner)) DrawMenuBar(t.owner);
  }
  t.ended = true;
  t.chosen = command;
  if (t_menu == &t) t_menu = nullptr;
  const bool bar = t.bar != nullptr;
  const HWND owner = t.owner;
  if (bar && t_barMenu.get() == &t) t_barMenu.reset();  // t is gone from here on
  // The menu has closed: the owner's frame shows its idle text again.
  if (IsWindow(owner)) SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  if (bar && command && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Enter, a click or a mnemonic on a pop-up's row: runs a command, opens a sub-menu.
void Choose(Tracker& t, size_t levelIndex, int row, bool byKey) {
  Level& level = t.levels[levelIndex];
  if (row < 0 || !Choosable(level.menu, row)) return;
  while (t.levels.size() > levelIndex + 1) CloseLevel(t);
  SetRow(t, t.levels[levelIndex], row);
  if (HMENU sub = GetSubMenu(level.menu, row)) {
    const RECT r = MenuRowOnScreen(t.levels[levelIndex].window, row);
    OpenLevel(t, sub, POINT{r.right - 2, r.top}, row, byKey);
    return;
  }
  Finish(t, GetMenuItemID(level.menu, row));
}

// The bar's item at a position is chosen: opens its pop-up or runs it.
void ChooseBarItem(Tracker& t, int item, bool byKey) {
  if (!Choosable(t.bar, item)) return SetBarItem(t, item);
  if (GetSubMenu(t.bar, item)) return OpenBarItem(t, item, true, byKey);
  Finish(t, GetMenuItemID(t.bar, item));
}

std::vector<int> MnemonicMatches(HMENU menu, char c) {
  std::vector<int> out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[256] = {};
    if (!Choosable(menu, i)) continue;
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
    if (MenuMnemonic(text) == c) out.push_back(i);
  }
  return out;
}

void Mnemonic(Tracker& t, char c) {
  const bool inPopup = !t.levels.empty();
  HMENU menu = inPopup ? t.levels.back().menu : t.bar;
  const std::vector<int> matches = MnemonicMatches(menu, c);
  int current = inPopup ? t.levels.back().hilite : t.barItem;
  if (matches.size() > 1) {  // several items share the letter: it moves among them
    int next = matches.front();
    for (int m : matches)
      if (m > current) {
        next = m;
        break;
      }
    if (inPopup) SetRow(t, t.levels.back(), next);
    else SetBarItem(t, next);
    return;
  }
  if (matches.size() == 1) {
    if (inPopup) Choose(t, t.levels.size() - 1, matches.front(), true);
    else ChooseBarItem(t, matches.front(), true);
    return;
  }
  const LRESULT answer = SendMessageA(t.owner, WM_MENUCHAR, MAKEWPARAM(static_cast<unsigned char>(c), inPopup ? MF_POPUP : 0),
                                      reinterpret_cast<LPARAM>(menu));
  if (t_menu != &t) return;
  switch (HIWORD(answer)) {
    case MNC_CLOSE: return Finish(t, 0);
    case MNC_EXECUTE:
      if (inPopup) Choose(t, t.levels.size() - 1, LOWORD(answer), true);
      else ChooseBarItem(t, LOWORD(answer), true);
      return;
    case MNC_SELECT:
      if (inPopup) SetRow(t, t.levels.back(), LOWORD(answer));
      else SetBarItem(t, LOWORD(answer));
      return;
  }
  MessageBeep(0);
}

char CharacterOfKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
  return 0;
}

void Key(Tracker& t, int vk) {
  const int count = t.bar ? GetMenuItemCount(t.bar) : 0;
  Level* top = t.levels.empty() ? nullptr : &t.levels.back();
  switch (vk) {
    case VK_ESCAPE:
      if (t.levels.size() > 1 || (t.bar && top)) return CloseLevel(t);
      return Finish(t, 0);
    case VK_MENU:
    case VK_F10:
      return Finish(t, 0);
    case VK_UP:
    case VK_DOWN:
      if (top) return SetRow(t, *top, NextChoosable(top->menu, top->hilite, vk == VK_DOWN ? 1 : -1));
      if (t.bar && t.barItem >= 0) ChooseBarItem(t, t.barItem, true);
      return;
    case VK_LEFT:
      if (t.levels.size() > 1) return CloseLevel(t);
      if (t.bar && count > 0) OpenBarItem(t, (t.barItem + count - 1) % count, top != nullptr, true);
      return;
    case VK_RIGHT:
      if (top && top->hilite >= 0 && GetSubMenu(top->menu, top->hilite))
        return Choose(t, t.levels.size() - 1, top->hilite, true);
      if (t.bar && count > 0) OpenBarItem(t, (t.barItem + 1) % count, top != nullptr, true);
      return;
    case VK_RETURN:
      if (top) return Choose(t, t.levels.size() - 1, top->hilite, true);
      if (t.bar && t.barItem >= 0) ChooseBarItem(t, t.barItem, true);
      return;
  }
  if (char c = CharacterOfKey(vk)) Mnemonic(t, c);
}

bool IsMenuWindow(const Tracker& t, HWND hwnd) {
  for (const Level& level : t.levels)
    if (level.window == hwnd) return true;
  return false;
}

// Takes the thread's input while its menu is open: keys work the menu, a
// press elsewhere closes it.
bool MenuFilter(MSG* msg, void*) {
  const UINT m = msg->message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) t_lastKeyDown = static_cast<int>(msg->wParam);
  Tracker* t = t_menu;
  if (!t) return false;
  if (t->owner && !IsWindow(t->owner)) {
    Finish(*t, 0);
    return false;
  }
  switch (m) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Key(*t, static_cast<int>(msg->wParam));
      if (msg->wParam == VK_MENU) t_lastKeyDown = 0;  // its release does not open the bar again
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (IsMenuWindow(*t, msg->hwnd)) return false;
      if (m != WM_LBUTTONUP && m != WM_RBUTTONUP && m != WM_MBUTTONUP) Finish(*t, 0);
      return true;
  }
  return false;
}

void EnsureFilter() {
  static std::once_flag once;
  std::call_once(once, [] { yrel::platform::AddMessageFilter(&MenuFilter, nullptr); });
}

// Begins the bar's mode of a window, ending any menu open before.
Tracker* BeginBar(HWND window, HMENU bar) {
  EnsureFilter();
  if (t_menu) Finish(*t_menu, 0);
  t_barMenu = std::make_unique<Tracker>();
  t_barMenu->owner = window;
  t_barMenu->bar = bar;
  t_menu = t_barMenu.get();
  SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  return t_menu;
}

// The level of a pop-up window in the open menu, -1: not one of its.
int LevelOf(const Tracker& t, HWND popupWindow) {
  for (size_t i = 0; i < t.levels.size(); ++i)
    if (t.levels[i].window == popupWindow) return static_cast<int>(i);
  return -1;
}

}  // namespace

void WatchMenuKeys() { EnsureFilter(); }

char MenuMnemonic(const char* caption) {
  for (const char* p = caption; p && *p; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
  }
  return 0;
}

void MenuKeyCommand(HWND window, char character) {
  EnsureFilter();
  HMENU bar = GetMenu(window);
  const int count = bar ? GetMenuItemCount(bar) : 0;
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  if (!c) {
    if (count <= 0) return;
    Tracker* t = BeginBar(window, bar);
    if (t_menu == t) SetBarItem(*t, 0);
    return;
  }
  if (count > 0) {
    const std::vector<int> matches = MnemonicMatches(bar, c);
    if (!matches.empty()) {
      Tracker* t = BeginBar(window, bar);
      if (t_menu == t) ChooseBarItem(*t, matches.front(), true);
      return;
    }
  }
  // No bar item has the letter: the window's own mnemonics may.
  const LRESULT answer = SendMessageA(window, WM_MENUCHAR, MAKEWPARAM(static_cast<unsigned char>(c), bar ? 0 : MF_SYSMENU),
                                      reinterpret_cast<LPARAM>(bar));
  const int item = LOWORD(answer);
  if ((HIWORD(answer) == MNC_EXECUTE || HIWORD(answer) == MNC_SELECT) && item < count) {
    Tracker* t = BeginBar(window, bar);
    if (t_menu != t) return;
    if (HIWORD(answer) == MNC_EXECUTE) ChooseBarItem(*t, item, true);
    else SetBarItem(*t, item);
    return;
  }
  if (HIWORD(answer) == MNC_IGNORE) MessageBeep(0);
}

void MenuBarPressed(HWND window, int item) {
  HMENU bar = GetMenu(window);
  if (!bar || !Choosable(bar, item)) return;
  Tracker* t = t_menu;
  if (t && t->owner == window && t->bar == bar) {
    if (t->barItem == item && !t->levels.empty()) return Finish(*t, 0);  // a second press closes it
  } else {
    t = BeginBar(window, bar);
    if (t_menu != t) return;
  }
  ChooseBarItem(*t, item, false);
}

int MenuBarHighlight(HWND window) {
  HMENU bar = GetMenu(window);
  for (int i = 0; bar && i < GetMenuItemCount(bar); ++i)
    if (GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) return i;
  return -1;
}

bool MenuKeyWasAlone(const MSG& keyUp) {
  const int vk = static_cast<int>(keyUp.wParam);
  if (keyUp.message != WM_SYSKEYUP || (vk != VK_MENU && vk != VK_F10) || t_lastKeyDown != vk || t_menu) return false;
  t_lastKeyDown = 0;
  return vk == VK_MENU || (GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0);
}

void MenuRowHovered(HWND popupWindow, int row) {
  Tracker* t = t_menu;
  const int level = t ? LevelOf(*t, popupWindow) : -1;
  if (level < 0) return;
  while (t->levels.size() > static_cast<size_t>(level) + 1) CloseLevel(*t);
  Level& l = t->levels[static_cast<size_t>(level)];
  // A greyed item is highlighted too, so that its prompt shows; it cannot be chosen.
  const UINT state = row >= 0 ? GetMenuState(l.menu, static_cast<UINT>(row), MF_BYPOSITION) : static_cast<UINT>(-1);
  SetRow(*t, l, state != static_cast<UINT>(-1) && !(state & MF_SEPARATOR) ? row : -1);
}

void MenuRowChosen(HWND popupWindow, int row) {
  Tracker* t = t_menu;
  const int level = t ? LevelOf(*t, popupWindow) : -1;
  if (level >= 0) Choose(*t, static_cast<size_t>(level), row, false);
}

UINT RunPopupMenu(HMENU menu, POINT at, HWND owner) {
  EnsureFilter();
  if (t_menu) Finish(*t_menu, 0);
  Tracker tracker;
  tracker.owner = owner;
  tracker.notify = false;
  t_menu = &tracker;
  OpenLevel(tracker, menu, at, 0, false);
  // The thread's messages go on; the filter hands the keys to the menu.
  while (!tracker.ended) {
    if (owner && !IsWindow(owner)) {
      Finish(tracker, 0);
      break;
    }
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      Finish(tracker, 0);
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (t_menu == &tracker) t_menu = nullptr;
  return tracker.chosen;
}

}  // namespace yrel::platform::win
