/*
 * Extends RECT with size, hit-test, move and set operations, adding no data. Most operations
 * accept inverted edges as they are; NormalizeRect puts them in order.
 */
#pragma once
// A rectangle with the framework's helpers; right and bottom are exclusive.
#include <algorithm>

#include "platform/afx/Point.h"
#include "platform/afx/Size.h"

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the half: edges 0 and 5 give 2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  // Stricter than IsRectEmpty: (5, 5, 5, 5) is empty but not null.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // A rectangle from 0 to 10 contains 9 but not 10, so adjoining rectangles never share a point.
  BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  // Each side moves, so the width grows by twice dx; negative values shrink it and can invert the
  // edges.
  void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  BOOL IntersectRect(const RECT& a, const RECT& b) {
    // The values are computed before any edge is stored, so a or b may be this rectangle.
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    // Spans 0 to 10 and 20 to 30 give left 20 and right 10; such an inverted result becomes all
    // zeros.
    if (IsRectEmpty()) SetRectEmpty();
    return !IsRectEmpty();
  }
  bool operator==(const RECT& r) const { return left == r.left && top == r.top && right == r.right && bottom == r.bottom; }
  bool operator!=(const RECT& r) const { return !(*this == r); }
  operator LPRECT() { return this; }
  operator const RECT*() const { return this; }
};
