/*
 * Paints one element of a light path as GDI lines and boxes on a button-face background, with
 * sizes taken from the given rectangle so that the picture scales with it.
 */
#include "fcs/methodui/dialogs/LightPathPicture.h"

#include <algorithm>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The old pen goes back into the DC before the new one is deleted, since a GDI pen must not be
// deleted while selected.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Box(HDC dc, int left, int top, int right, int bottom, COLORREF fill) {
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, left, top, right, bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

}  // namespace

void DrawLightPathElement(HDC dc, const RECT& area, LightPathElement element, int firstRow, int secondRow) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const int w = area.right - area.left, h = area.bottom - area.top;
  // Under 4 pixels either way only the background is painted.
  if (w < 4 || h < 4) return;
  const int left = area.left, top = area.top, right = area.right, bottom = area.bottom;
  const int mid = top + h / 2;
  // A height of 40 gives a beam 5 pixels thick.
  const int beam = std::max(1, h / 8);
  switch (element) {
    case LightPathElement::kSplitter: {
      // The channels' rows: channel 1 at the top, channel 2 further down.
      const int row1 = top + std::clamp(firstRow, 0, h - 1), row2 = secondRow > 0 ? top + secondRow : -1;
      const int x = left + w / 2, half = std::max(2, std::min(w, h) / 4);
      Line(dc, left, row1, right, row1, kLightPathBeam, beam);
      // A second row at or above the first draws no branch.
      if (row2 > row1) {
        Line(dc, x, row1, x, row2, kLightPathBeam, beam);
        Line(dc, x, row2, right, row2, kLightPathBeam, beam);
      }
      // The plate comes last, so it lies over the beam.
      Line(dc, x - half, row1 - half, x + half, row1 + half, kLightPathPlate, std::max(2, beam + 1));
      break;
    }
    case LightPathElement::kFilter1:
    case LightPathElement::kFilter2: {
      Line(dc, left, mid, right, mid, kLightPathBeam, beam);
      const int half = std::max(1, w / 6);
      // Rectangle leaves out its right edge, hence the + 1: for w = 60, half is 10 and the box
      // covers 20 to 50, centred on 30.
      Box(dc, left + w / 2 - half, top + h / 8, left + w / 2 + half + 1, bottom - h / 8, kLightPathFilter);
      break;
    }
    case LightPathElement::kDetector1:
    case LightPathElement::kDetector2: {
      Line(dc, left, mid, left + w / 3, mid, kLightPathBeam, beam);
      Box(dc, left + w / 3, top + h / 8, right - 1, bottom - h / 8, kLightPathDetector);
      break;
    }
  }
}
