#include "platform/win/Menus.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win/MenuLoop.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

struct MenuItem {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_POPUP, MF_SEPARATOR
  UINT_PTR id = 0;  // command id, or the sub-menu of a pop-up item
  std::string text;
};

struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

struct MenuTable {
  std::recursive_mutex lock;
  std::map<uintptr_t, Menu> menus;
  uintptr_t next = 0x70000;
};

MenuTable& Table() {
  static auto* table = new MenuTable;
  return *table;
}

Menu* Find(HMENU menu) {
  auto& t = Table();
  auto it = t.menus.find(reinterpret_cast<uintptr_t>(menu));
  if (it == t.menus.end()) {
    SetLastError(1401);  // ERROR_INVALID_MENU_HANDLE
    return nullptr;
  }
  return &it->second;
}

HMENU Make(bool popup) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  uintptr_t id = t.next;
  t.next += 4;
  t.menus[id].popup = popup;
  return reinterpret_cast<HMENU>(id);
}

// The item an (item, flags) pair names: by position, or by command anywhere
// in the menu tree. Returns the menu holding it and its index.
bool Locate(HMENU menu, UINT item, UINT flags, Menu*& holder, size_t& index) {
  Menu* m = Find(menu);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    holder = m, index = item;
    return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (it.flags & MF_POPUP) {
      if (Locate(reinterpret_cast<HMENU>(it.id), item, flags, holder, index)) return true;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      holder = m, index = i;
      return true;
    }
  }
  return false;
}

MenuItem ItemOf(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItem item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  item.id = idOrPopup;
  if (text && !(flags & MF_SEPARATOR)) item.text = text;
  return item;
}

void Destroy(uintptr_t id) {
  auto& t = Table();
  auto it = t.menus.find(id);
  if (it == t.menus.end()) return;
  std::vector<uintptr_t> subs;
  for (const MenuItem& item : it->second.items)
    if (item.flags & MF_POPUP) subs.push_back(item.id);
  t.menus.erase(it);
  for (uintptr_t sub : subs) Destroy(sub);
}

// "Open|-|Recent>" style listing of the choosable commands, for scripts.
std::string Listing(const Menu& m) {
  std::string out;
  for (const MenuItem& item : m.items) {
    if (!out.empty()) out += '|';
    out += (item.flags & MF_SEPARATOR) ? "-" : item.text + "=" + std::to_string(item.id);
  }
  return out;
}

}  // namespace

HMENU CreateMenu() { return Make(false); }
HMENU CreatePopupMenu() { return Make(true); }

BOOL DestroyMenu(HMENU menu) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  if (!Find(menu)) return FALSE;
  Destroy(reinterpret_cast<uintptr_t>(menu));
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  return t.menus.count(reinterpret_cast<uintptr_t>(menu)) != 0;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* m = Find(menu);
  if (!m || ((flags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(idOrPopup)))) return FALSE;
  Menu* holder = m;
  size_t at = m->items.size();
  if (position != static_cast<UINT>(-1) && !Locate(menu, position, flags, holder, at)) {
    if (!(flags & MF_BYPOSITION)) return FALSE;
    at = m->items.size();  // past the end appends
  }
  holder->items.insert(holder->items.begin() + static_cast<ptrdiff_t>(at), ItemOf(flags, idOrPopup, text));
  return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, position, flags, holder, at)) return FALSE;
  holder->items[at] = ItemOf(flags, idOrPopup, text);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, position, flags, holder, at)) return FALSE;
  holder->items.erase(holder->items.begin() + static_cast<ptrdiff_t>(at));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, position, flags, holder, at)) return FALSE;
  MenuItem item = holder->items[at];
  holder->items.erase(holder->items.begin() + static_cast<ptrdiff_t>(at));
  if (item.flags & MF_POPUP) Destroy(item.id);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* m = Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* m = Find(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = m->items[static_cast<size_t>(position)];
  if (item.flags & MF_POPUP) return static_cast<UINT>(-1);
  return (item.flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(item.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* m = Find(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  const MenuItem& item = m->items[static_cast<size_t>(position)];
  return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, item, flags, holder, at)) return 0;
  const std::string& s = holder->items[at].text;
  if (!text || maxCount <= 0) return static_cast<int>(s.size());
  size_t n = std::min(s.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(text, s.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, item, flags, holder, at)) return static_cast<UINT>(-1);
  return holder->items[at].flags;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, item, enable, holder, at)) return static_cast<DWORD>(-1);
  UINT& flags = holder->items[at].flags;
  DWORD old = flags & (MF_GRAYED | MF_DISABLED);
  flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, item, check, holder, at)) return static_cast<DWORD>(-1);
  UINT& flags = holder->items[at].flags;
  DWORD old = flags & MF_CHECKED;
  flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!IsWindow(hwnd) || (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) || (menu && !IsMenu(menu))) return FALSE;
  // A top-level window keeps its menu where a child keeps its id.
  SetWindowLongPtrA(hwnd, GWLP_ID, reinterpret_cast<LONG_PTR>(menu));
  if (menu) yrel::platform::win::WatchMenuKeys();  // Alt alone and F10 select the bar
  // The bar takes its strip of the window: the on-screen peer follows.
  yrel::platform::win::NativeGeometryChanged(hwnd);
  yrel::platform::win::NativeContentChanged(hwnd);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  if (!IsWindow(hwnd) || (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
  HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(hwnd, GWLP_ID));
  return IsMenu(menu) ? menu : nullptr;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
  if (!menu || !rect || item >= static_cast<UINT>(std::max(0, GetMenuItemCount(menu)))) return FALSE;
  RECT cell{};
  if (hwnd && menu == GetMenu(hwnd)) {
    if (!yrel::platform::win::NativeMenuBarCell(hwnd, static_cast<int>(item), &cell)) return FALSE;
    // The peer draws the bar in the strip above the client area.
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    const int top = client.y - yrel::platform::win::kMenuHeight;
    *rect = RECT{client.x + cell.left, top + cell.top, client.x + cell.right, top + cell.bottom};
    return TRUE;
  }
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::strcmp(cls, "#32768") != 0 || !IsWindowVisible(w) || yrel::platform::win::MenuOfWindow(w) != menu) continue;
    *rect = yrel::platform::win::MenuRowOnScreen(w, static_cast<int>(item));
    return TRUE;
  }
  return FALSE;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  yrel::platform::win::NativeContentChanged(hwnd);
  return TRUE;
}

BOOL HiliteMenuItem(HWND, HMENU menu, UINT item, UINT hilite) {
  auto& t = Table();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  Menu* holder;
  size_t at;
  if (!Locate(menu, item, hilite, holder, at)) return FALSE;
  UINT& flags = holder->items[at].flags;
  flags = (flags & ~MF_HILITE) | (hilite & MF_HILITE);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  std::string listing;
  {
    auto& t = Table();
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    Menu* m = Find(menu);
    if (!m) return FALSE;
    listing = Listing(*m);
  }
  UINT chosen = 0;
  if (!yrel::platform::IsHeadless() && yrel::platform::IsGuiThread()) {
    chosen = yrel::platform::win::RunPopupMenu(menu, POINT{x, y}, owner);
  } else if (!yrel::platform::IsHeadless() && !yrel::platform::UiAnswerScripted()) {
    // A worker's menu on a desktop: the user chooses in it on the main thread.
    yrel::platform::RunOnUiThread([&] { chosen = yrel::platform::win::RunPopupMenu(menu, POINT{x, y}, owner); });
  } else {
    yrel::platform::UiCall call;
    call.kind = yrel::platform::UiKind::Menu;
    call.owner = owner;
    call.text = listing;
    chosen = static_cast<UINT>(yrel::platform::AskUi(call).result);
  }
  // Only an enabled command of the menu counts.
  UINT state = chosen ? GetMenuState(menu, chosen, MF_BYCOMMAND) : static_cast<UINT>(-1);
  if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED))) chosen = 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && owner) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return chosen != 0;
}
