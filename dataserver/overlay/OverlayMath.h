#pragma once
// The number conversions of the overlay and its elements: every double to
// integer conversion truncates towards zero, clamped to the 32-bit range so
// that a far knot or a broken value never overflows. Stateless; any thread.
#include <cmath>
#include <limits>
#include <cstdint>
#include <algorithm>

#include "dataserver/overlay/DisplayOverlay.h"
#include "platform/base/WinTypes.h"

using OverlayPoint = DisplayOverlayPoint;

inline constexpr double kOverlayPi = 3.14159265358979323846;

// Towards zero; NaN gives 0, values beyond the 32-bit range its ends.
inline LONG TruncToLong(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<LONG>(v);
}

// v moved by `by`, kept inside the 32-bit range: a box around a knot at the
// edge of the coordinates stays inside them.
inline LONG MovedLong(LONG v, int64_t by) {
  return static_cast<LONG>(std::clamp<int64_t>(int64_t(v) + by, std::numeric_limits<LONG>::min(),
                                               std::numeric_limits<LONG>::max()));
}
// The truncated value moved by `by`.
inline LONG TruncMoved(double v, int64_t by) { return MovedLong(TruncToLong(v), by); }

inline double PointDistance(const OverlayPoint& a, const OverlayPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Grows r to hold the box (x - 1, y - 1, x + 1, y + 1) of the truncated point;
// an empty r becomes that box.
inline void UniteKnotBox(RECT* r, const OverlayPoint& p) {
  const RECT box{TruncMoved(p.x, -1), TruncMoved(p.y, -1), TruncMoved(p.x, 1), TruncMoved(p.y, 1)};
  if (r->left >= r->right || r->top >= r->bottom) {
    *r = box;
    return;
  }
  if (box.left < r->left) r->left = box.left;
  if (box.top < r->top) r->top = box.top;
  if (box.right > r->right) r->right = box.right;
  if (box.bottom > r->bottom) r->bottom = box.bottom;
}

// The rectangle every side of which lies at the unbounded mark.
inline RECT UnboundedRect() { return RECT{-100000, -100000, 100000, 100000}; }
inline RECT EmptyRect() { return RECT{0, 0, 0, 0}; }

// The length in metres of the step from a to b with the pixel sizes.
inline double ScaledDistance(const OverlayPoint& a, const OverlayPoint& b, double px, double py) {
  const double dx = (b.x - a.x) * px, dy = (b.y - a.y) * py;
  return std::sqrt(dy * dy + dx * dx);
}

// The part of a chain of knots that moves while the active knot (1-based,
// 0 the last) is dragged: the boxes of the segment in front of it and, once
// complete, of the one behind it, wrapping around the chain.
inline void UniteActiveKnotBoxes(RECT* r, const OverlayPoint* knots, int count, int active, bool complete) {
  auto at = [&](int i) { return knots[(i % count + count) % count]; };
  const int front = active == 0 ? count - 1 : active - 1;
  UniteKnotBox(r, at(front));
  UniteKnotBox(r, at(front - 1));
  if (complete) UniteKnotBox(r, at(active == 0 ? 0 : active % count));
}
