#pragma once
// A scroll bar's parts along its length, its position arithmetic and its
// drawing: one for the scroll-bar control and the bars of windows with
// WS_HSCROLL / WS_VSCROLL.
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

struct ScrollData {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;  // the thumb is dragged: it shows trackPos
  UINT disabled = ESB_ENABLE_BOTH;
};

// `pos` within the range less the page.
int ClampPosition(const ScrollData& d, int pos);

// Where a bar's parts lie along its length: an arrow button at each end,
// the track between them and the thumb in it, as long as the page is of
// the range (never shorter than 8 pixels).
struct BarParts {
  bool vertical = false;
  int length = 0, thickness = 0, arrow = 0, trackStart = 0, trackLength = 0, thumbAt = 0, thumbLength = 0;
  int lastPos = 0;  // the largest position a page allows
};

BarParts PartsAlong(bool vertical, int length, int thickness, const ScrollData& d);

// The position whose thumb starts at `thumbAt`.
int PositionAt(const BarParts& p, const ScrollData& d, int thumbAt);

// What a press `at` pixels along the bar does: SB_LINEUP, SB_LINEDOWN,
// SB_PAGEUP, SB_PAGEDOWN, or kOnThumb (the thumb is taken).
constexpr UINT kOnThumb = 0xFFFF;
UINT CodeAt(const BarParts& p, int at);

// False when there is nothing to scroll or both arrows are disabled: the
// bar then shows no thumb and takes no press.
bool Scrollable(const BarParts& p, const ScrollData& d);

// A raised button with a black triangle pointing along the bar (grey when
// disabled): a bar's ends and a combo box's drop-down button.
void DrawArrowButton(HDC hdc, const RECT& r, bool vertical, bool forward, bool enabled);

// Draws the bar into `r` of `hdc`.
void DrawBar(HDC hdc, const RECT& r, const BarParts& p, const ScrollData& d);

// The bars of ordinary windows (kept with the scroll-information calls).
ScrollData WindowBarData(HWND hwnd, int bar);
void SetWindowBarTracking(HWND hwnd, int bar, bool tracking, int trackPos);

}  // namespace yrel::platform::win
