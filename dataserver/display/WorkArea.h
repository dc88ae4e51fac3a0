#pragma once
// Where document windows may go: the desktop divided into monitor-sized cells,
// and the fitting of a window rectangle into one.

#include "platform/win/gdi/WinGdi.h"

struct DesktopDescription {
  SIZE screen{};      // device resolution (HORZRES x VERTRES)
  SIZE desktopRes{};  // desktop resolution (DESKTOPHORZRES x DESKTOPVERTRES)
  RECT desktop{};     // the desktop window's client rectangle
};

// The monitor cell for the window: on the first placement (the flag is then
// cleared) the second monitor, later the cell the window overlaps most. The
// desktop itself when it is one monitor.
RECT ChooseMonitorCell(const DesktopDescription& desktop, const RECT& window, bool& firstPlacement);

// The desktop window's rectangle and device resolutions.
DesktopDescription DescribeDesktop();

// The whole screen, or its top-left monitor cell when the desktop is taken
// to be several monitors (by the rule of ChooseMonitorCell).
RECT FirstMonitorCell(const DesktopDescription& desktop);

// Fits a window rectangle into the work area: a window wider than the area
// takes its width and grows by a horizontal scroll bar, a taller one its
// height and grows left by a vertical scroll bar; then it is shifted inside,
// cut to the area and kept at least 100 x 100.
RECT FitWindowToWorkArea(RECT window, const RECT& work, int horizontalBarHeight, int verticalBarWidth);
