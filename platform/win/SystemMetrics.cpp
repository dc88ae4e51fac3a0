/*
 * Answers questions about screen sizes, monitors and a few system parameters from the display
 * description, which is fetched again on each call that needs it. A monitor handle is only a
 * position in that list, so it means something only as long as the list keeps its order. The first
 * monitor is treated as the primary one. Window lookups reduce to rectangle lookups, and rectangle
 * and point lookups share one fallback for when nothing is hit.
 */
#include "platform/win/SystemMetrics.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "platform/win/NonClientMetrics.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/gdi/WinGdi.h"

using yrel::platform::DisplayMonitors;
using yrel::platform::MonitorRect;
using namespace yrel::platform::win;

namespace {

// Monitor handles are their index plus one.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// Area shared by two rectangles, 0 when they only touch. Both sides must be positive, since two
// negative ones would multiply to a positive area.
long long Overlap(const RECT& a, const RECT& b) {
  long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Right and bottom edges lie outside the rectangle, hence the + 1: with left 0 and right 1920, x =
// 1919 is at distance 0, x = 1920 at 1 and x = -5 at 5.
long long DistanceSquared(const RECT& r, POINT p) {
  long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

// Picks the answer when no monitor is hit; flags other than the two tested give null. On equal
// distances the strict comparison keeps the lower index.
HMONITOR Fallback(const std::vector<MonitorRect>& monitors, DWORD flags, POINT nearTo) {
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  size_t best = 0;
  for (size_t i = 1; i < monitors.size(); ++i)
    if (DistanceSquared(monitors[i].monitor, nearTo) < DistanceSquared(monitors[best].monitor, nearTo)) best = i;
  return HandleOf(best);
}

}  // namespace

// The list must hold at least one monitor, because front() is taken before the index is looked at.
// An index without a case yields 0.
int GetSystemMetrics(int index) {
  std::vector<MonitorRect> monitors = DisplayMonitors();
  const RECT& primary = monitors.front().monitor;
  const RECT& work = monitors.front().work;
  RECT virtualScreen = yrel::platform::VirtualScreenRect();
  switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_CXFULLSCREEN: return work.right - work.left;
    case SM_CYFULLSCREEN: return work.bottom - work.top - kCaptionHeight;
    // A maximized window's sizing frame hangs over the work area on both sides, so it is counted
    // twice.
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * kSizingFrame;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * kSizingFrame;
    case SM_XVIRTUALSCREEN: return virtualScreen.left;
    case SM_YVIRTUALSCREEN: return virtualScreen.top;
    case SM_CXVIRTUALSCREEN: return virtualScreen.right - virtualScreen.left;
    case SM_CYVIRTUALSCREEN: return virtualScreen.bottom - virtualScreen.top;
    case SM_CMONITORS: return static_cast<int>(monitors.size());
    case SM_CXVSCROLL: case SM_CYHSCROLL: return kScrollBarWidth;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CYSMCAPTION: return kSmallCaptionHeight;
    case SM_CXBORDER: case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME: case SM_CYFRAME: return kSizingFrame;
    case SM_CXEDGE: case SM_CYEDGE: return kClientEdge;
    case SM_CYMENU: return kMenuHeight;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
  }
  return 0;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  std::vector<MonitorRect> monitors = DisplayMonitors();
  for (size_t i = 0; i < monitors.size(); ++i)
    if (PtInRect(&monitors[i].monitor, point)) return HandleOf(i);
  return Fallback(monitors, flags, point);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  std::vector<MonitorRect> monitors = DisplayMonitors();
  // The monitor with the largest part of the rectangle.
  size_t best = 0;
  // Starting at 0 with a strict comparison means that a tie goes to the lower index and that an
  // empty rectangle never wins, even inside a monitor; it goes to the fallback with its centre.
  long long most = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    long long area = Overlap(monitors[i].monitor, *rect);
    if (area > most) most = area, best = i;
  }
  if (most > 0) return HandleOf(best);
  return Fallback(monitors, flags, POINT{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2});
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT rect;
  // Without a window rectangle there is no position to measure from, so even
  // MONITOR_DEFAULTTONEAREST gives the first monitor.
  if (!GetWindowRect(hwnd, &rect)) return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
  // A minimized window is placed by the rectangle it will be restored to, not by where its icon
  // sits.
  if (IsIconic(hwnd)) {
    WINDOWPLACEMENT placement{sizeof(placement)};
    if (GetWindowPlacement(hwnd, &placement)) rect = placement.rcNormalPosition;
  }
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  std::vector<MonitorRect> monitors = DisplayMonitors();
  auto index = reinterpret_cast<uintptr_t>(monitor);
  // A larger cbSize is accepted, but only the MONITORINFO fields are written. Handles run from 1
  // to the number of monitors, so with two monitors 3 is refused.
  if (!info || info->cbSize < sizeof(MONITORINFO) || index == 0 || index > monitors.size()) return FALSE;
  info->rcMonitor = monitors[index - 1].monitor;
  info->rcWork = monitors[index - 1].work;
  info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

namespace {
// The screen saver this process would switch: on until someone turns it off.
std::atomic<BOOL> g_screenSaverActive{TRUE};
}  // namespace

// A query with null data matches no branch and ends in FALSE, as does an unknown action. Setting
// the screen saver flag reads param instead of data and changes only this process's copy.
BOOL SystemParametersInfoA(UINT action, UINT param, PVOID data, UINT) {
  if (action == SPI_GETWORKAREA && data) {
    *static_cast<RECT*>(data) = DisplayMonitors().front().work;
    return TRUE;
  }
  if (action == SPI_GETSCREENSAVEACTIVE && data) {
    *static_cast<BOOL*>(data) = g_screenSaverActive.load();
    return TRUE;
  }
  if ((action == SPI_GETMOUSEHOVERWIDTH || action == SPI_GETMOUSEHOVERHEIGHT) && data) {
    *static_cast<UINT*>(data) = 4;
    return TRUE;
  }
  if (action == SPI_GETMOUSEHOVERTIME && data) {
    *static_cast<UINT*>(data) = 400;
    return TRUE;
  }
  if (action == SPI_SETSCREENSAVEACTIVE) {
    g_screenSaverActive = param ? TRUE : FALSE;
    return TRUE;
  }
  return FALSE;
}
