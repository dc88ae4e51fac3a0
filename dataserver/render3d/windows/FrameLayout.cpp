/*
 * Divides a client area into rectangles for the view, wheels, caps, buttons and fillers, from the
 * given size alone. With rotation, the left and bottom strips are consumed from both ends inward:
 * wheels first, then caps, then centred buttons, with fillers for the rest.
 */
#include "dataserver/render3d/windows/FrameLayout.h"

#include <algorithm>
#include <iterator>

void CFrameLayout::Compute(int w, int h, bool noRotation) {
  const RECT none{0, 0, 0, 0};
  // Each layout sets only some of the rectangles; the others must stay empty and not keep values
  // from an earlier call.
  std::fill(std::begin(fill), std::end(fill), none);
  std::fill(std::begin(caps), std::end(caps), none);
  std::fill(std::begin(wheels), std::end(wheels), none);
  std::fill(std::begin(buttons), std::end(buttons), none);
  const int s = kControlSize;
  view = RECT{0, 0, w, h};
  if (noRotation) {
    // The strip is at least 3 * 28 + 70 = 154 high and runs past the bottom of a lower window. At
    // height 400 the wheel takes 0 to 316, the filler ends at 344 and the buttons at 372 and 400.
    const int h1 = std::max(h, 3 * s + kWheelLength);
    buttons[kZoomButton] = RECT{0, h1 - 2 * s, s, h1 - s};
    buttons[kShiftButton] = RECT{0, h1 - s, s, h1};
    fill[1] = RECT{0, h1 - 3 * s, s, h1 - 2 * s};
    wheels[kZoomWheel] = RECT{0, 0, s, h1 - 3 * s};
    view.left = s;
    return;
  }
  const int d = s + kWheelLength;
  int wm = s + 3 * s + 2 * (d + s);
  int hm = s + 2 * (s + d + s);
  int lx = kWheelLength, ly = kWheelLength;
  if (w > wm) {
    // Half of the surplus goes to each wheel: width 464 against the minimum 364 gives 50 + 70 =
    // 120.
    lx = (w - wm) / 2 + kWheelLength;
    wm = w;
  }
  if (h > hm) {
    ly = (h - hm) / 2 + kWheelLength;
    hm = h;
  }
  view = RECT{s, 0, w, h - s};
  fill[0] = RECT{0, h - s, s, h};
  RECT bottom{s, h - s, wm, h};
  // Anchored at the bottom: below the minimum height the top turns negative and the upper end is
  // cut off, while the bottom strip is cut at its right.
  RECT left{0, h - hm, s, h - s};
  wheels[kZoomWheel] = RECT{left.left, left.top, left.right, left.top + ly};
  wheels[kHorizontalWheel] = RECT{left.left, left.bottom - ly, left.right, left.bottom};
  left.top += ly;
  left.bottom -= ly;
  wheels[kVerticalWheel] = RECT{bottom.left, bottom.top, bottom.left + lx, bottom.bottom};
  wheels[kPerpendicularWheel] = RECT{bottom.right - lx, bottom.top, bottom.right, bottom.bottom};
  bottom.left += lx;
  bottom.right -= lx;
  caps[kZoomWheel] = RECT{left.left, left.top, left.right, left.top + s};
  caps[kHorizontalWheel] = RECT{left.left, left.bottom - s, left.right, left.bottom};
  left.top += s;
  left.bottom -= s;
  caps[kVerticalWheel] = RECT{bottom.left, bottom.top, bottom.left + s, bottom.bottom};
  caps[kPerpendicularWheel] = RECT{bottom.right - s, bottom.top, bottom.right, bottom.bottom};
  bottom.left += s;
  bottom.right -= s;
  // Width 465 leaves 176 to 317 between the caps. The centre rounds to 246, so the buttons fill
  // 176 to 316 and the odd pixel goes to the last filler.
  const int x0 = (bottom.left + bottom.right) / 2 - (5 * s) / 2;
  for (int i = 0; i < 5; ++i) buttons[kFrameButton + i] = RECT{x0 + i * s, bottom.top, x0 + (i + 1) * s, bottom.bottom};
  // At the minimum height 98 to 210 is left, so the buttons take 112 to 196, with 14 pixels of
  // filler on either side.
  const int y0 = (left.top + left.bottom) / 2 - (3 * s) / 2;
  // Both button loops rely on the order of the Button enumeration.
  for (int i = 0; i < 3; ++i) buttons[kRotateButton + i] = RECT{left.left, y0 + i * s, left.right, y0 + (i + 1) * s};
  fill[1] = RECT{left.left, left.top, left.right, y0};
  fill[2] = RECT{left.left, y0 + 3 * s, left.right, left.bottom};
  fill[3] = RECT{bottom.left, bottom.top, x0, bottom.bottom};
  fill[4] = RECT{x0 + 5 * s, bottom.top, bottom.right, bottom.bottom};
}
