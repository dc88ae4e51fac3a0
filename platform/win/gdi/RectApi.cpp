// Rectangle arithmetic.
#include <algorithm>
#include <cstdint>

#include "platform/win/gdi/WinGdi.h"

namespace {

// Right and bottom are exclusive, so equal edges already make a rectangle empty, as do reversed
// ones.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* src) {
  if (!dest || !src) return FALSE;
  *dest = *src;
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Negative amounts shrink, and the edges may cross: 0..10 with dx = -6 becomes 6..4, which
  // IsRectEmpty reports as empty.
  rect->left -= dx, rect->right += dx, rect->top -= dy, rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Kept inside the 32-bit range: a rectangle at its end is not wrapped round.
  auto moved = [](LONG v, int by) {
    // The sum is taken in 64 bits before the clamp. Each edge is clamped by itself, so a rectangle
    // pushed against the limit gets narrower.
    return static_cast<LONG>(std::clamp<int64_t>(int64_t(v) + by, INT32_MIN, INT32_MAX));
  };
  rect->left = moved(rect->left, dx), rect->right = moved(rect->right, dx);
  rect->top = moved(rect->top, dy), rect->bottom = moved(rect->bottom, dy);
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect); }

BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // Built in a local first, so dest may be one of the sources.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
  if (Empty(r)) {
    *dest = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // An empty source adds nothing, wherever it lies. With both empty, dest becomes b as it stands
  // and the result is FALSE.
  if (Empty(*a)) return (*dest = *b, !Empty(*b));
  if (Empty(*b)) return (*dest = *a, TRUE);
  *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // b cuts only if it spans the full height or width of a and reaches over an edge. From 0,0,10,10
  // a b of 0,0,4,10 leaves 4,0,10,10; one of 3,0,6,10 would split a in two, so a stays whole.
  RECT r = *a;
  // Only a cut that leaves a rectangle changes it.
  if (b->top <= r.top && b->bottom >= r.bottom) {
    if (b->left <= r.left && b->right > r.left) r.left = std::min(b->right, r.right);
    else if (b->right >= r.right && b->left < r.right) r.right = std::max(b->left, r.left);
  } else if (b->left <= r.left && b->right >= r.right) {
    if (b->top <= r.top && b->bottom > r.top) r.top = std::min(b->bottom, r.bottom);
    else if (b->bottom >= r.bottom && b->top < r.bottom) r.bottom = std::max(b->top, r.top);
  }
  *dest = r;
  return !Empty(r);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
