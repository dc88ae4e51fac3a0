/*
 * Adds construction, comparison and arithmetic to POINT without any data of its own, so the result
 * of an operator is again a CPoint.
 */
#pragma once
// A point with the framework's operators.
#include "platform/base/WinTypes.h"

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int px, int py) : POINT{px, py} {}
  CPoint(POINT p) : POINT(p) {}
  // Each half is read as a signed 16-bit value: a low word of 0xFFFF gives x = -1, not 65535.
  explicit CPoint(LPARAM packed)
      : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}
  void Offset(int dx, int dy) { x += dx, y += dy; }
  bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
  bool operator!=(const POINT& p) const { return !(*this == p); }
  CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
  CPoint operator-(const POINT& p) const { return CPoint(x - p.x, y - p.y); }
  CPoint& operator+=(const POINT& p) { x += p.x, y += p.y; return *this; }
  CPoint& operator-=(const POINT& p) { x -= p.x, y -= p.y; return *this; }
};
