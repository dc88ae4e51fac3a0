#pragma once
// The arithmetic of a sheet of paper shown on the screen: mapping points
// between the page (printer pixels) and its picture on the screen, fitting
// the page into a window, placing new items where they cover the least,
// keeping items on the paper and resizing an item by its handles. Pure
// functions; shared by the print sheet and the print preview.
#include <vector>

#include "platform/base/WinTypes.h"

namespace print_sheet {

// Per axis from `from` to `to`, truncated toward zero; a source axis of no
// extent gives the source's own left (top) coordinate.
POINT MapPoint(const RECT& from, const RECT& to, int x, int y);

// How far a drag from screen point `from` to `to` moves an item on the
// paper: both points mapped from the page on the screen to the paper.
POINT PageOffset(const RECT& pageOnScreen, const RECT& paper, POINT from, POINT to);

// The page's rectangle on the screen: the paper (printer pixels at the
// printer's dpi) shown at the screen's dpi, fitted into the client area
// less 8-pixel margins, with 3 pixels of frame allowance; centred, or at
// the top left (8, 8). False for an empty paper or client.
bool FitPage(const RECT& client, SIZE paper, int screenDpiX, int screenDpiY, int printerDpiX, int printerDpiY,
             bool centred, RECT* pageRect);

// An item's rectangle enlarged by its scales about its top-left corner.
RECT ScaledRect(const RECT& rect, double scaleX, double scaleY);

// Size and place for a picture of width x height: 5 % of the printable
// area with the picture's proportions, at the first of 20 x 20 positions
// that overlaps the given (scaled) item rectangles least. False for a
// non-positive size or a printable area too small.
bool FindFreePlace(const RECT& printable, const std::vector<RECT>& occupied, int width, int height, RECT* out);

// Moves `rect` so that the centre of its scaled rectangle lies inside
// `area`; true when it moved.
bool KeepCentreInside(RECT& rect, double scaleX, double scaleY, const RECT& area);

// An item being resized: handles 0-3 are the corners (top-left, top-right,
// bottom-right, bottom-left), 4-7 the edges (top, right, bottom, left).
struct ItemShape {
  RECT rect;  // unscaled, page units
  double scaleX, scaleY;
  bool keepAspect;
};
// The mouse point moved 5 pixels inwards of the handle, on the axes it
// controls (screen pixels, before mapping to the page).
POINT InsideHandle(int handle, POINT mouse);
// Moves the handle to `page` (page units): scales at least 0.25, equal for
// items that keep their aspect ratio (edges are then ignored), the
// opposite side fixed. False when nothing changed or the handle is unknown.
bool ResizeByHandle(int handle, POINT page, ItemShape& shape);

// ResizeByHandle for the mouse at screen point `mouse` (moved inwards of
// the handle, mapped from the page on the screen to the paper).
bool DragHandle(int handle, POINT mouse, const RECT& pageOnScreen, const RECT& paper, ItemShape& shape);

// The nine hit rectangles of a selection frame F (screen pixels): handles
// 0-3, edges 4-7 (empty when the item keeps its aspect ratio), F itself.
void SelectionHitRects(const RECT& frame, bool keepAspect, RECT out[9]);

// The part of a desktop that a frame works in: the desktop cut into cells of
// one monitor (HORZRES x VERTRES; half the width when the device and desktop
// resolutions agree and the screen is more than twice as wide as high), the
// cell the frame overlaps most (the first such, rows outer); the whole
// desktop when it is no larger than a cell.
RECT LargestCell(const RECT& desktop, SIZE screen, SIZE desktopRes, const RECT& frame);

// A frame rectangle without the slack beside its sheet: with page margins a
// (left) and b (top), a < b loses 2 (b - a) of height, else 2 (a - b) of
// width; anchored from the bottom (height) or the left (width), otherwise
// evenly from both sides.
RECT TrimSlack(RECT frame, int a, int b, bool anchored);
// The frame grown or shrunk so that a page of `newPage` size shows with the
// area of `oldPage`: anchored at its top-right corner, else about its
// centre. Unchanged when either page is empty.
RECT KeepPageArea(RECT frame, SIZE oldPage, SIZE newPage, bool anchored);
// A frame lower than `height` grown to it, its width with the page's
// proportions, so that the page grows and no slack comes beside it:
// anchored at its top-right corner, else about its centre.
RECT GrowToHeight(RECT frame, LONG height, SIZE page, bool anchored);
// The rectangle moved into `area`: right, left, bottom, top in this order.
RECT MoveInside(RECT rect, const RECT& area);

}  // namespace print_sheet
