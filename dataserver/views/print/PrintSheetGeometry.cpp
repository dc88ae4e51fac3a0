/*
 * Converts between a paper in printer pixels and its picture on the screen, and works out where
 * items and windows go, without keeping any state. MapPoint is the bridge: PageOffset and
 * DragHandle send screen points through it before doing arithmetic on the page. An item is an
 * unscaled rectangle plus two scales acting from its top-left corner, so centring and resizing
 * must convert between the stored and the scaled rectangle. From LargestCell down the functions
 * handle window frames instead.
 */
#include "dataserver/views/print/PrintSheetGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace print_sheet {

namespace {

// A source of 0 to 200 and a target of 0 to 1000 turn p = 50 into 250. A p outside the source is
// extrapolated, not clamped.
int MapAxis(int p, LONG fromLow, LONG fromHigh, LONG toLow, LONG toHigh) {
  if (fromHigh == fromLow) return fromLow;
  return static_cast<int>(toLow + static_cast<double>(toHigh - toLow) * (p - fromLow) / (fromHigh - fromLow));
}

// The extents are tested one by one because two negative ones would multiply to a positive area.
int64_t Overlap(const RECT& a, const RECT& b) {
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Truncates, so a small size can come out as 0; FitPage tests for that.
int MulDiv64(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : static_cast<int>(a * b / c); }

}  // namespace

POINT MapPoint(const RECT& from, const RECT& to, int x, int y) {
  return POINT{MapAxis(x, from.left, from.right, to.left, to.right), MapAxis(y, from.top, from.bottom, to.top, to.bottom)};
}

// Each point is truncated on its own, so the result can differ by a unit from mapping the
// distance. An axis without extent maps both points alike and gives 0.
POINT PageOffset(const RECT& pageOnScreen, const RECT& paper, POINT from, POINT to) {
  const POINT a = MapPoint(pageOnScreen, paper, from.x, from.y), b = MapPoint(pageOnScreen, paper, to.x, to.y);
  return POINT{b.x - a.x, b.y - a.y};
}

bool FitPage(const RECT& client, SIZE paper, int screenDpiX, int screenDpiY, int printerDpiX, int printerDpiY,
             bool centred, RECT* pageRect) {
  *pageRect = RECT{};
  const int64_t clientWidth = client.right - client.left - 16, clientHeight = client.bottom - client.top - 16;
  if (paper.cx <= 0 || paper.cy <= 0 || printerDpiX <= 0 || printerDpiY <= 0 || clientWidth <= 0 || clientHeight <= 0)
    return false;
  // The paper's size at screen resolution: 4800 x 6600 printer pixels at 600 dpi become 768 x 1056
  // at 96 dpi.
  const int64_t width = MulDiv64(paper.cx, screenDpiX, printerDpiX), height = MulDiv64(paper.cy, screenDpiY, printerDpiY);
  if (width <= 0 || height <= 0) return false;
  int scaledWidth, scaledHeight;
  // Compares the two aspect ratios by cross-multiplying, which avoids rounding. For 768 x 1056 in
  // a room of 1000 x 800 the height is the limit, and the width becomes 768 * 800 / 1056 = 581.
  if (width * clientHeight <= height * clientWidth) {
    scaledWidth = MulDiv64(width, clientHeight, height);
    scaledHeight = static_cast<int>(clientHeight);
  } else {
    scaledWidth = static_cast<int>(clientWidth);
    scaledHeight = MulDiv64(height, clientWidth, width);
  }
  RECT r{0, 0, scaledWidth + 3, scaledHeight + 3};
  const int dx = centred ? static_cast<int>((clientWidth - scaledWidth - 3) / 2 + 8) : 8;
  // A page that fills the height gives (800 - 800 - 3) / 2 + 8 = 7, so the frame allowance reaches
  // one pixel into the margin.
  const int dy = centred ? static_cast<int>((clientHeight - scaledHeight - 3) / 2 + 8) : 8;
  *pageRect = RECT{r.left + dx + client.left, r.top + dy + client.top, r.right + dx + client.left, r.bottom + dy + client.top};
  return true;
}

RECT ScaledRect(const RECT& rect, double scaleX, double scaleY) {
  return RECT{rect.left, rect.top, rect.left + static_cast<LONG>((rect.right - rect.left) * scaleX),
              rect.top + static_cast<LONG>((rect.bottom - rect.top) * scaleY)};
}

bool FindFreePlace(const RECT& printable, const std::vector<RECT>& occupied, int width, int height, RECT* out) {
  if (width <= 0 || height <= 0) return false;
  const int64_t w = printable.right - printable.left, h = printable.bottom - printable.top;
  const RECT area{static_cast<LONG>(printable.left + w / 40), static_cast<LONG>(printable.top + h / 40),
                  static_cast<LONG>(printable.right - w / 40), static_cast<LONG>(printable.bottom - h / 40)};
  // The factor for the picture's area; its square root goes to each side. A 400 x 200 picture on
  // 4000 x 5000 gives 1000000 / 80000 = 12.5, hence 1414 x 707.
  const double c = static_cast<double>(w) * static_cast<double>(h) * 0.05 / width / height;
  if (!(c > 0)) return false;
  const int newWidth = static_cast<int>(width * std::sqrt(c)), newHeight = static_cast<int>(height * std::sqrt(c));
  // A twentieth of the room left beside the picture: (4000 - 1414) * 0.05 = 129. The last column
  // then starts at 100 + 19 * 129 = 2551 and ends at 3965, still within 4000.
  const int stepX = static_cast<int>((w - newWidth) * 0.05), stepY = static_cast<int>((h - newHeight) * 0.05);
  POINT best{area.left, area.top};
  if (!occupied.empty()) {
    int64_t bestCost = -1;
    for (int row = 0; row < 20; ++row)
      for (int column = 0; column < 20; ++column) {
        const RECT candidate{area.left + column * stepX, area.top + row * stepY, area.left + column * stepX + newWidth,
                             area.top + row * stepY + newHeight};
        int64_t cost = 0;
        // Where occupied rectangles overlap each other, the shared area counts once for each of
        // them.
        for (const RECT& item : occupied) cost += Overlap(candidate, item);
        // The strict comparison keeps the first of equally good places: the topmost row, then the
        // leftmost column.
        if (bestCost < 0 || cost < bestCost) bestCost = cost, best = POINT{candidate.left, candidate.top};
      }
  }
  *out = RECT{best.x, best.y, best.x + newWidth, best.y + newHeight};
  return true;
}

// Scaling leaves the top-left corner in place, so shifting the unscaled rectangle moves the scaled
// centre by the same amount. Only the centre is held; the item's sides may still stick out of the
// area.
bool KeepCentreInside(RECT& rect, double scaleX, double scaleY, const RECT& area) {
  const int cx = static_cast<int>(rect.left + (rect.right - rect.left) * scaleX / 2);
  const int cy = static_cast<int>(rect.top + (rect.bottom - rect.top) * scaleY / 2);
  int dx = 0, dy = 0;
  if (cx < area.left) dx = area.left - cx;
  else if (cx > area.right) dx = area.right - cx;
  if (cy < area.top) dy = area.top - cy;
  else if (cy > area.bottom) dy = area.bottom - cy;
  if (dx == 0 && dy == 0) return false;
  rect.left += dx, rect.right += dx, rect.top += dy, rect.bottom += dy;
  return true;
}

namespace {

// Which sides a handle moves: -1 the low side (left, top), 1 the high side, 0 none.
struct HandleSides {
  int x, y;
};
// Indexed by handle number, in the same order as the rectangles of SelectionHitRects. An edge has
// one 0, which leaves the scale and position on that axis alone.
constexpr HandleSides kSides[8] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};

}  // namespace

// The handle boxes lie outside the frame, so without this shift the gripped side would jump out to
// the mouse.
POINT InsideHandle(int handle, POINT mouse) {
  if (handle < 0 || handle > 7) return mouse;
  return POINT{mouse.x - 5 * kSides[handle].x, mouse.y - 5 * kSides[handle].y};
}

bool ResizeByHandle(int handle, POINT page, ItemShape& shape) {
  if (handle < 0 || handle > 7) return false;
  const bool edge = handle >= 4;
  if (edge && shape.keepAspect) return false;
  const int width = shape.rect.right - shape.rect.left, height = shape.rect.bottom - shape.rect.top;
  if (width <= 0 || height <= 0) return false;
  const RECT scaled = ScaledRect(shape.rect, shape.scaleX, shape.scaleY);
  const HandleSides side = kSides[handle];
  // The fixed sides are opposite the moved ones.
  const int fixedX = side.x < 0 ? scaled.right : scaled.left, fixedY = side.y < 0 ? scaled.bottom : scaled.top;
  const double dx = side.x < 0 ? fixedX - page.x : page.x - fixedX;
  const double dy = side.y < 0 ? fixedY - page.y : page.y - fixedY;
  double sx = shape.scaleX, sy = shape.scaleY;
  if (side.x != 0) sx = std::max(0.25, dx / width);
  if (side.y != 0) sy = std::max(0.25, dy / height);
  // The axis asking for the larger scale wins. A 100 x 100 item with dx = 200 and dy = 150
  // compares 15000 < 20000 and takes 2 for both. Only corners get here, so both scales have been
  // set.
  if (shape.keepAspect) {
    if (dy * width < dx * height) sy = sx;
    else sx = sy;
  }
  RECT moved = shape.rect;
  // A moved low side needs a new origin, or the opposite side would drift. With left 100, width
  // 100 and the left edge dragged to 50, the scale is 1.5 and left becomes 200 - 150 = 50, so the
  // scaled right side stays at 200.
  if (side.x < 0) {
    moved.left = static_cast<LONG>(fixedX - width * sx);
    moved.right = moved.left + width;
  }
  if (side.y < 0) {
    moved.top = static_cast<LONG>(fixedY - height * sy);
    moved.bottom = moved.top + height;
  }
  const bool changed = sx != shape.scaleX || sy != shape.scaleY || moved.left != shape.rect.left || moved.top != shape.rect.top;
  shape.scaleX = sx, shape.scaleY = sy, shape.rect = moved;
  return changed;
}

bool DragHandle(int handle, POINT mouse, const RECT& pageOnScreen, const RECT& paper, ItemShape& shape) {
  const POINT inside = InsideHandle(handle, mouse);
  return ResizeByHandle(handle, MapPoint(pageOnScreen, paper, inside.x, inside.y), shape);
}

void SelectionHitRects(const RECT& f, bool keepAspect, RECT out[9]) {
  // The boxes lie just outside the lines that DrawSelection draws, so inverting a box does not
  // undo part of a line.
  out[0] = RECT{f.left - 8, f.top - 8, f.left, f.top};
  out[1] = RECT{f.right + 1, f.top - 8, f.right + 9, f.top};
  out[2] = RECT{f.right + 1, f.bottom + 1, f.right + 9, f.bottom + 9};
  out[3] = RECT{f.left - 8, f.bottom + 1, f.left, f.bottom + 9};
  auto between = [](const RECT& a, const RECT& b, bool vertical) {
    if (vertical) return RECT{a.left, (a.top + b.top) / 2, a.right, (a.bottom + b.bottom) / 2};
    return RECT{(a.left + b.left) / 2, a.top, (a.right + b.right) / 2, a.bottom};
  };
  out[4] = between(out[0], out[1], false);
  out[5] = between(out[1], out[2], true);
  out[6] = between(out[2], out[3], false);
  out[7] = between(out[3], out[0], true);
  if (keepAspect)
    for (int i = 4; i < 8; ++i) out[i] = RECT{};
  out[8] = f;
}

RECT LargestCell(const RECT& desktop, SIZE screen, SIZE desktopRes, const RECT& frame) {
  int64_t cellWidth = screen.cx, cellHeight = screen.cy;
  // A 3840 x 1080 screen is treated as two cells of 1920; 2560 x 1440 stays whole, as 2560 is not
  // above 2880.
  if (screen.cx == desktopRes.cx && screen.cy == desktopRes.cy && screen.cx > 2 * screen.cy) cellWidth = desktopRes.cx / 2;
  const int64_t width = desktop.right - desktop.left, height = desktop.bottom - desktop.top;
  if (cellWidth <= 0 || cellHeight <= 0 || (width <= cellWidth && height <= cellHeight)) return desktop;
  const int64_t columns = (desktopRes.cx + cellWidth - 1) / cellWidth, rows = (desktopRes.cy + cellHeight - 1) / cellHeight;
  RECT best = desktop;
  // Starting below 0 lets the first cell win even when the frame touches none.
  int64_t bestArea = -1;
  for (int64_t row = 0; row < rows; ++row)
    for (int64_t column = 0; column < columns; ++column) {
      const RECT cell{static_cast<LONG>(desktop.left + column * cellWidth), static_cast<LONG>(desktop.top + row * cellHeight),
                      static_cast<LONG>(desktop.left + (column + 1) * cellWidth),
                      static_cast<LONG>(desktop.top + (row + 1) * cellHeight)};
      const int64_t area = Overlap(cell, frame);
      if (area > bestArea) bestArea = area, best = cell;
    }
  return best;
}

RECT TrimSlack(RECT frame, int a, int b, bool anchored) {
  if (a < b) {
    const int loss = 2 * (b - a);
    if (anchored) frame.bottom -= loss;
    else frame.top += loss / 2, frame.bottom -= loss - loss / 2;
  } else {
    const int loss = 2 * (a - b);
    if (anchored) frame.left += loss;
    else frame.left += loss / 2, frame.right -= loss - loss / 2;
  }
  return frame;
}

RECT KeepPageArea(RECT frame, SIZE oldPage, SIZE newPage, bool anchored) {
  if (oldPage.cx <= 0 || oldPage.cy <= 0 || newPage.cx <= 0 || newPage.cy <= 0) return frame;
  // The growth per side of the new page: an old area of 160000 against 40000 gives sqrt(4) - 1 =
  // 1, so the page doubles. The frame gets the added pixels only, which keeps its borders as they
  // are.
  const double f = std::sqrt(static_cast<double>(oldPage.cx) * oldPage.cy / (static_cast<double>(newPage.cx) * newPage.cy)) - 1;
  if (anchored) {
    frame.left -= static_cast<LONG>(newPage.cx * f);
    frame.bottom += static_cast<LONG>(newPage.cy * f);
  } else {
    const LONG dx = static_cast<LONG>(newPage.cx * f / 2), dy = static_cast<LONG>(newPage.cy * f / 2);
    frame.left -= dx, frame.right += dx, frame.top -= dy, frame.bottom += dy;
  }
  return frame;
}

RECT GrowToHeight(RECT frame, LONG height, SIZE page, bool anchored) {
  const LONG extra = height - (frame.bottom - frame.top);
  if (extra <= 0 || page.cx <= 0 || page.cy <= 0) return frame;
  // For 100 more rows and a 300 x 400 page this is 75; about the centre, 37 go left and 38 right.
  const LONG wider = static_cast<LONG>(std::lround(static_cast<double>(extra) * page.cx / page.cy));
  if (anchored) {
    frame.left -= wider;
    frame.bottom += extra;
  } else {
    frame.left -= wider / 2, frame.right += wider - wider / 2;
    frame.top -= extra / 2, frame.bottom += extra - extra / 2;
  }
  return frame;
}

// The left and top corrections come last, so a rectangle too large for the area keeps its top-left
// corner visible and sticks out at the right or bottom.
RECT MoveInside(RECT r, const RECT& area) {
  auto shift = [&](LONG dx, LONG dy) { r.left += dx, r.right += dx, r.top += dy, r.bottom += dy; };
  if (r.right > area.right) shift(area.right - r.right, 0);
  if (r.left < area.left) shift(area.left - r.left, 0);
  if (r.bottom > area.bottom) shift(0, area.bottom - r.bottom);
  if (r.top < area.top) shift(0, area.top - r.top);
  return r;
}

}  // namespace print_sheet
