#include "platform/win/MenuWindow.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/MenuLoop.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowClassTable.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {
namespace {

constexpr char kMenuClass[] = "#32768";
constexpr int kMenuBorder = 2;        // pixels of frame around the rows
constexpr int kMenuRowHeight = 20;   // pixels of a row
constexpr int kMenuSeparatorHeight = 9;
constexpr int kMenuTextLeft = 20;     // room for the check mark
constexpr int kMenuRightMargin = 20;  // room for the sub-menu mark
constexpr int kMenuShortcutGap = 24;

struct Row {
  UINT state = 0;
  std::string caption, shortcut;  // the text before and after its tab
  int top = 0, height = 0;        // client pixels
};

HFONT MenuFont() {
  static HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  return font;
}

std::vector<Row> RowsOf(HMENU menu) {
  std::vector<Row> rows;
  int top = kMenuBorder;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    Row row;
    row.state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (!(row.state & MF_SEPARATOR)) {
      char text[256] = {};
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
      std::string s = text;
      size_t tab = s.find('\t');
      row.caption = s.substr(0, tab);
      if (tab != std::string::npos) row.shortcut = s.substr(tab + 1);
    }
    row.top = top;
    row.height = (row.state & MF_SEPARATOR) ? kMenuSeparatorHeight : kMenuRowHeight;
    top += row.height;
    rows.push_back(row);
  }
  return rows;
}

int TextWidth(HDC dc, const std::string& text) {
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
  return r.right - r.left;
}

SIZE SizeOf(HMENU menu) {
  std::vector<Row> rows = RowsOf(menu);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  int caption = 0, shortcut = 0;
  for (const Row& row : rows) {
    caption = std::max(caption, TextWidth(dc, row.caption));
    if (!row.shortcut.empty()) shortcut = std::max(shortcut, TextWidth(dc, row.shortcut));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  const int width = 2 * kMenuBorder + kMenuTextLeft + caption + (shortcut ? kMenuShortcutGap + shortcut : 0) + kMenuRightMargin;
  const int height = 2 * kMenuBorder + (rows.empty() ? kMenuRowHeight : rows.back().top + rows.back().height - kMenuBorder);
  return SIZE{std::max(width, 60), height};
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Paint(HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  // A raised frame: light outside top and left, dark outside bottom and right.
  Line(dc, 0, 0, client.right, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
  Line(dc, 0, 0, 0, client.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
  Line(dc, 0, client.bottom - 1, client.right, client.bottom - 1, GetSysColor(COLOR_WINDOWTEXT));
  Line(dc, client.right - 1, 0, client.right - 1, client.bottom, GetSysColor(COLOR_WINDOWTEXT));
  Line(dc, 1, client.bottom - 2, client.right - 1, client.bottom - 2, GetSysColor(COLOR_BTNSHADOW));
  Line(dc, client.right - 2, 1, client.right - 2, client.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (const Row& row : RowsOf(MenuOfWindow(hwnd))) {
    RECT cell{kMenuBorder, row.top, client.right - kMenuBorder, row.top + row.height};
    if (row.state & MF_SEPARATOR) {
      const int y = row.top + row.height / 2 - 1;
      Line(dc, kMenuBorder + 1, y, client.right - kMenuBorder - 1, y, GetSysColor(COLOR_BTNSHADOW));
      Line(dc, kMenuBorder + 1, y + 1, client.right - kMenuBorder - 1, y + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
      continue;
    }
    const bool grey = row.state & (MF_GRAYED | MF_DISABLED);
    const bool lit = row.state & MF_HILITE;
    if (lit) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF ink = GetSysColor(grey ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, ink);
    RECT text{cell.left + kMenuTextLeft, cell.top, cell.right - kMenuRightMargin, cell.bottom};
    DrawTextA(dc, row.caption.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!row.shortcut.empty()) DrawTextA(dc, row.shortcut.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    const int middle = cell.top + row.height / 2;
    if (row.state & MF_CHECKED) {  // a tick
      for (int i = 0; i < 2; ++i) {
        Line(dc, cell.left + 5, middle - 1 + i, cell.left + 8, middle + 2 + i, ink);
        Line(dc, cell.left + 8, middle + 2 + i, cell.left + 14, middle - 4 + i, ink);
      }
    }
    if (row.state & MF_POPUP)  // a small triangle pointing right
      for (int i = 0; i < 4; ++i)
        Line(dc, cell.right - 12 + i, middle - 3 + i, cell.right - 12 + i, middle + 4 - i, ink);
  }
  SelectObject(dc, oldFont);
}

int RowAt(HWND hwnd, POINT client) {
  const std::vector<Row> rows = RowsOf(MenuOfWindow(hwnd));
  for (size_t i = 0; i < rows.size(); ++i)
    if (client.y >= rows[i].top && client.y < rows[i].top + rows[i].height) return static_cast<int>(i);
  return -1;
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      MenuRowHovered(hwnd, RowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      MenuRowChosen(hwnd, RowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterMenuClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.style = CS_GLOBALCLASS | CS_SAVEBITS;
    info.lpfnWndProc = MenuWindowProc;
    info.lpszClassName = kMenuClass;
    AddWindowClass(info);
  });
}

}  // namespace

HWND OpenMenuWindow(HWND owner, HMENU menu, POINT at) {
  RegisterMenuClass();
  const SIZE size = SizeOf(menu);
  // Kept inside the monitor's work area, as a menu near its edge is.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info)) {
    at.x = std::max<LONG>(info.rcWork.left, std::min<LONG>(at.x, info.rcWork.right - size.cx));
    at.y = std::max<LONG>(info.rcWork.top, std::min<LONG>(at.y, info.rcWork.bottom - size.cy));
  }
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP, at.x, at.y, size.cx,
                                size.cy, owner, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(menu));
  ShowWindow(window, SW_SHOWNA);
  UpdateWindow(window);
  NativeWaitDrawn(window);  // on the screen before the next key is taken
  return window;
}

HMENU MenuOfWindow(HWND window) { return reinterpret_cast<HMENU>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

RECT MenuRowOnScreen(HWND window, int row) {
  const std::vector<Row> rows = RowsOf(MenuOfWindow(window));
  RECT client{};
  GetClientRect(window, &client);
  RECT r{0, 0, client.right, 0};
  if (row >= 0 && static_cast<size_t>(row) < rows.size())
    r.top = rows[static_cast<size_t>(row)].top, r.bottom = r.top + rows[static_cast<size_t>(row)].height;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&r, origin.x, origin.y);
  return r;
}

}  // namespace yrel::platform::win
