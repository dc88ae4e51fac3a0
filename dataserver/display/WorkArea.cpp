/*
 * Picks the monitor-sized cell a window belongs to and fits window rectangles into a work area.
 * The desktop description supplies the sizes from which a grid of equal cells is laid out from the
 * origin, and a window is matched to a cell by overlap area. The functions keep no state; the
 * first-placement flag belongs to the caller.
 */
#include "dataserver/display/WorkArea.h"

#include <algorithm>

#include "platform/win/WinUser.h"

namespace {

long Area(const RECT& a, const RECT& b) {
  const long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both extents are tested because two negative ones, from rectangles apart in both directions,
  // would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

void Shift(RECT& r, LONG dx, LONG dy) {
  r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
}

}  // namespace

RECT ChooseMonitorCell(const DesktopDescription& d, const RECT& window, bool& firstPlacement) {
  const RECT desktop = d.desktop;
  const LONG desktopWidth = desktop.right - desktop.left, desktopHeight = desktop.bottom - desktop.top;
  // A 3840 x 1080 screen equal to its desktop resolution passes the test below (3840 > 2160) and
  // gets cells 1920 wide on a desktop of that width.
  LONG w = d.screen.cx, h = d.screen.cy;
  // Two monitors side by side reported as one screen.
  if (d.screen.cx == d.desktopRes.cx && d.screen.cy == d.desktopRes.cy && d.screen.cx > 2 * d.screen.cy)
    w = desktopWidth / 2;
  // Also catches zero sizes, which would divide by zero in the next step.
  if (w <= 0 || h <= 0 || (w >= desktopWidth && h >= desktopHeight)) return desktop;
  const LONG columns = (desktopWidth + w - 1) / w, rows = (desktopHeight + h - 1) / h;
  LONG column = 0, row = 0;
  if (firstPlacement) {
    if (columns > 1)
      column = 1;
    else if (rows > 1)
      row = 1;
    firstPlacement = false;
  } else {
    // With no overlap the top-left cell stays chosen; on a tie the strict comparison keeps the
    // earlier cell, row by row.
    LONG best = 0;
    for (LONG r = 0; r < rows; ++r)
      for (LONG c = 0; c < columns; ++c) {
        const RECT cell{c * w, r * h, (c + 1) * w, (r + 1) * h};
        const LONG area = Area(cell, window);
        if (area > best) best = area, column = c, row = r;
      }
  }
  return RECT{column * w, row * h, (column + 1) * w, (row + 1) * h};
}

DesktopDescription DescribeDesktop() {
  DesktopDescription desktop;
  HWND window = ::GetDesktopWindow();
  ::GetClientRect(window, &desktop.desktop);
  // Without a device context both sizes stay zero, and ChooseMonitorCell then returns the whole
  // desktop.
  if (HDC dc = ::GetDC(window)) {
    desktop.screen = SIZE{::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES)};
    desktop.desktopRes = SIZE{::GetDeviceCaps(dc, DESKTOPHORZRES), ::GetDeviceCaps(dc, DESKTOPVERTRES)};
    ::ReleaseDC(window, dc);
  }
  return desktop;
}

RECT FirstMonitorCell(const DesktopDescription& desktop) {
  // A false flag skips the second-monitor choice, so the one-pixel corner selects its cell by
  // overlap.
  bool first = false;
  const RECT corner{desktop.desktop.left, desktop.desktop.top, desktop.desktop.left + 1, desktop.desktop.top + 1};
  return ChooseMonitorCell(desktop, corner, first);
}

RECT FitWindowToWorkArea(RECT r, const RECT& work, int horizontalBarHeight, int verticalBarWidth) {
  if (r.right - r.left > work.right - work.left) {
    r.left = work.left, r.right = work.right;
    // Done before the height test, so the added bar can itself make the window too tall.
    r.bottom += horizontalBarHeight;
  }
  if (r.bottom - r.top > work.bottom - work.top) {
    r.top = work.top, r.bottom = work.bottom;
    r.left -= verticalBarWidth;
    if (r.right - r.left > work.right - work.left) r.left = work.left, r.right = work.right;
  }
  if (r.bottom > work.bottom) Shift(r, 0, work.bottom - r.bottom);
  if (r.top < work.top) Shift(r, 0, work.top - r.top);
  if (r.left < work.left) Shift(r, work.left - r.left, 0);
  if (r.right > work.right) Shift(r, work.right - r.right, 0);
  r.bottom = std::min(r.bottom, work.bottom);
  r.right = std::min(r.right, work.right);
  // The minimum comes last and wins over the area: in a work area 80 wide the result is still 100
  // wide and passes the right edge.
  r.bottom = std::max(r.bottom, r.top + 100);
  r.right = std::max(r.right, r.left + 100);
  return r;
}
