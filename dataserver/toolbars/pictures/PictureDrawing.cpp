/*
 * Turns each stroke into GDI calls on the caller's device context. Rectangles, frames and the
 * clearing all end in PictureFill; lines, discs, rings and polygons create their own pen, and a
 * brush where they fill, and release them before returning. Nothing is kept between calls, so the
 * order of the calls alone decides what covers what.
 */
#include "dataserver/toolbars/pictures/PictureDrawing.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/pictures/ButtonPictures.h"

void PictureFill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  FillRectFast(dc, RECT{left, top, right, bottom}, color);
}

void PictureFrame(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  PictureFill(dc, left, top, right, top + 1, color);
  // Right and bottom lie one past the frame, hence the - 1 here and below.
  PictureFill(dc, left, bottom - 1, right, bottom, color);
  PictureFill(dc, left, top, left + 1, bottom, color);
  PictureFill(dc, right - 1, top, right, bottom, color);
}

void PictureLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // LineTo leaves out its end point, so that pixel is set separately; without it, joined pieces
  // would end one pixel short.
  SetPixelV(dc, x1, y1, color);
  // The old pen goes back first, because GDI objects must not be deleted while selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void PictureDisc(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF edge) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  Ellipse(dc, left, top, right, bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void PictureRing(HDC dc, int left, int top, int right, int bottom, COLORREF edge) {
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  // The null brush leaves the inside untouched. It is a stock object and needs no deleting.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH)), oldPen = SelectObject(dc, pen);
  Ellipse(dc, left, top, right, bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void PictureShape(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  // Polygon joins the last point to the first, so callers don't repeat it.
  Polygon(dc, points, count);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void PictureClear(HDC dc, int width, int height) { PictureFill(dc, 0, 0, width, height, kPictureKeyColor); }

void PictureAxes(HDC dc) {
  PictureLine(dc, 1, 1, 1, 14, kPictureInk);
  PictureLine(dc, 1, 14, 15, 14, kPictureInk);
}
