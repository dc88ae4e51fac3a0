#pragma once
// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL, in the strips
// their frame keeps for them beside the client area: drawn into the
// picture the window is shown in, hit-tested, and driven by the mouse.
#include "platform/win/WinUser.h"

namespace yrel::platform::win {

// Draws the window's bars (and the corner between two) into `hdc`, whose
// point `clientOrigin` is the window's client top-left.
void PaintWindowScrollBars(HWND hwnd, HDC hdc, POINT clientOrigin);

// HTVSCROLL or HTHSCROLL for a point (client coordinates) in a bar's
// strip, HTNOWHERE elsewhere.
LRESULT ScrollBarHitTest(HWND hwnd, POINT client);

// A press on a bar at a screen point: the bar's codes go to the window as
// WM_VSCROLL / WM_HSCROLL until the button is let go.
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen);

// For windows that show rows from a top one (lists, tables): the vertical
// bar set to `count` rows of which `page` show from `top` (not redrawn:
// called while the window paints), and the top row a WM_VSCROLL's code
// moves to, kept within the rows.
void ShowRowsOnBar(HWND hwnd, int top, int page, int count);
int TopRowAfter(WPARAM scroll, int top, int page, int count);

// The same along either bar, for content `count` units long of which `page`
// show from `at`; a line is `line` units.
void ShowSpanOnBar(HWND hwnd, int bar, int at, int page, int count);
int OffsetAfter(WPARAM scroll, int at, int page, int count, int line);

}  // namespace yrel::platform::win
