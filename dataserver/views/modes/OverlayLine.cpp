/*
 * Draws one solid line with a pen made for the call and deselected before it is deleted.
 */
#include "dataserver/views/modes/OverlayLine.h"

void DrawOverlayLine(HDC target, POINT from, POINT to, COLORREF colour, int width) {
  HPEN pen = ::CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = ::SelectObject(target, pen);
  ::MoveToEx(target, from.x, from.y, nullptr);
  ::LineTo(target, to.x, to.y);
  ::SelectObject(target, old);
  ::DeleteObject(pen);
}
