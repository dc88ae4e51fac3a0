/*
 * Draws lines, curves, ellipses, squares and frames with GDI and supplies the hit geometry for
 * points and segments. The pen functions check for far coordinates, truncate the points and pass a
 * drawing lambda to WithPen, which owns the pen and its selection. Scope order matters: a
 * selection is declared after the object it selects, so it is undone before that object is
 * deleted.
 */
#include "dataserver/overlay/OverlayPens.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dataserver/drawing/GdiScopes.h"

using gdi_scope::Owned;
using gdi_scope::Selection;

namespace {

POINT Truncated(const OverlayPoint& p) { return POINT{TruncToLong(p.x), TruncToLong(p.y)}; }

// Window coordinates beyond any screen, where a broken or far knot would
// have the platform walk millions of pixels: lines are cut to this box
// first, and curves and ellipses reaching past it are left out.
constexpr double kFar = 1 << 20;
// The negated form makes NaN count as far, since comparisons with NaN are false.
bool Far(const OverlayPoint& p) { return !(std::fabs(p.x) <= kFar && std::fabs(p.y) <= kFar); }

// Cuts a-b to the box (Liang-Barsky); false when nothing of it lies inside.
bool ClipToNear(OverlayPoint& a, OverlayPoint& b) {
  // Infinite or NaN ends would spoil the parameters computed below.
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  // Entries stand for the left, right, top and bottom sides; a + t * (b - a) is inside a side
  // while p * t <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x + kFar, kFar - a.x, a.y + kFar, kFar - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      // The line runs parallel to this side and lies wholly beyond it.
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means entering, which raises t0; a positive one means leaving, which lowers t1.
    // From x = 0 to 4194304 the right side gives t = 1048576 / 4194304 = 0.25, so the end moves to
    // 1048576.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The old start is kept because b is computed after a has been overwritten.
  const OverlayPoint start = a;
  a = OverlayPoint{start.x + t0 * dx, start.y + t0 * dy};
  b = OverlayPoint{start.x + t1 * dx, start.y + t1 * dy};
  return true;
}

// Runs draw with a solid pen (and, when asked, the empty brush) selected.
template <class Draw>
BOOL WithPen(HDC hdc, COLORREF colour, int width, bool hollow, Draw draw) {
  if (!hdc) return FALSE;
  Owned<HPEN> pen(CreatePen(PS_SOLID, width, colour));
  if (!pen.get()) return FALSE;
  Selection selected(hdc, pen.get());
  if (!selected.ok()) return FALSE;
  if (!hollow) return draw() ? TRUE : FALSE;
  // The empty brush keeps the interior unpainted; being a stock object, it needs no owner to
  // delete it.
  Selection brush(hdc, GetStockObject(NULL_BRUSH));
  if (!brush.ok()) return FALSE;
  return draw() ? TRUE : FALSE;
}

std::vector<POINT> TruncatedAll(const OverlayPoint* points, int count) {
  // A negative count would turn into a huge size, so callers return early for count <= 0. They
  // also catch the bad_alloc that may be thrown here.
  std::vector<POINT> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = Truncated(points[i]);
  return out;
}

}  // namespace

bool PointInRect(const RECT* rect, const OverlayPoint* point) {
  if (!rect || !point) return false;
  // Truncation comes before the test: in a rectangle from 0 to 10, both 9.9 and -0.5 are inside,
  // 10 is not.
  const LONG x = TruncToLong(point->x), y = TruncToLong(point->y);
  return x >= rect->left && x < rect->right && y >= rect->top && y < rect->bottom;
}

BOOL DrawLineWithPen(HDC hdc, const OverlayPoint& from, const OverlayPoint& to, COLORREF colour, int width) {
  OverlayPoint f = from, t = to;
  // A line wholly outside the box succeeds without drawing, given a device context.
  if ((Far(f) || Far(t)) && !ClipToNear(f, t)) return hdc != nullptr;
  const POINT a = Truncated(f), b = Truncated(t);
  return WithPen(hdc, colour, width, false, [&] { return MoveToEx(hdc, a.x, a.y, nullptr) && LineTo(hdc, b.x, b.y); });
}

BOOL DrawPolylineWithPen(HDC hdc, const OverlayPoint* points, int count, COLORREF colour, int width) {
  if (count <= 0) return TRUE;
  if (!points) return FALSE;
  if (std::any_of(points, points + count, Far)) {
    // Far knots: segment by segment, each cut to the box.
    for (int i = 0; i + 1 < count; ++i)
      if (!DrawLineWithPen(hdc, points[i], points[i + 1], colour, width)) return FALSE;
    return TRUE;
  }
  std::vector<POINT> p;
  try {
    p = TruncatedAll(points, count);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // A single point is a line to itself, which paints nothing.
  if (p.size() == 1) p.push_back(p[0]);
  return WithPen(hdc, colour, width, false, [&] { return Polyline(hdc, p.data(), static_cast<int>(p.size())); });
}

BOOL DrawEllipseWithPen(HDC hdc, const OverlayPoint& corner1, const OverlayPoint& corner2, COLORREF colour,
                        int width) {
  // Unlike a line, an ellipse cannot be cut by moving its corners without changing its shape, so
  // it is skipped whole.
  if (Far(corner1) || Far(corner2)) return hdc != nullptr;
  const POINT a = Truncated(corner1), b = Truncated(corner2);
  return WithPen(hdc, colour, width, true, [&] { return Ellipse(hdc, a.x, a.y, b.x, b.y); });
}

BOOL DrawBezierWithPen(HDC hdc, const OverlayPoint* points, int count, COLORREF colour, int width) {
  if (count <= 0) return TRUE;
  if (!points) return FALSE;
  if (count == 1) return hdc != nullptr;  // a single point draws nothing
  // Pulling a far control point closer would bend the visible part of the curve, so nothing is
  // drawn.
  if (std::any_of(points, points + count, Far)) return hdc != nullptr;
  std::vector<POINT> p;
  try {
    p = TruncatedAll(points, count);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return WithPen(hdc, colour, width, false,
                 [&] { return PolyBezier(hdc, p.data(), static_cast<DWORD>(p.size())); });
}

BOOL DrawFilledSquare(HDC hdc, const OverlayPoint& centre, int halfSize, COLORREF colour, int width) {
  if (!hdc) return FALSE;
  if (Far(centre)) return TRUE;
  const POINT c = Truncated(centre);
  Owned<HPEN> pen(CreatePen(PS_SOLID, width, colour));
  Owned<HBRUSH> brush(CreateSolidBrush(colour));
  if (!pen.get() || !brush.get()) return FALSE;
  Selection p(hdc, pen.get()), b(hdc, brush.get());
  if (!p.ok() || !b.ok()) return FALSE;
  // In the default graphics mode GDI leaves out the right and bottom edges: with a thin pen, a
  // half size of 3 around 100 covers 97 to 102.
  return Rectangle(hdc, c.x - halfSize, c.y - halfSize, c.x + halfSize, c.y + halfSize);
}

BOOL DrawDottedFrame(HDC hdc, int left, int top, int right, int bottom, int barWidth) {
  if (!hdc) return FALSE;
  // Clamping first keeps the width and height below from overflowing.
  auto near = [](int v) { return static_cast<int>(std::clamp<double>(v, -kFar, kFar)); };
  left = near(left), top = near(top), right = near(right), bottom = near(bottom);
  // Rows 0 to 3 are 0x0F, rows 4 to 7 0xF0; monochrome rows are words.
  const WORD rows[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0};
  Owned<HBITMAP> pattern(CreateBitmap(8, 8, 1, 1, rows));
  if (!pattern.get()) return FALSE;
  Owned<HBRUSH> brush(CreatePatternBrush(pattern.get()));
  if (!brush.get()) return FALSE;
  // A monochrome pattern brush takes its colours from the device context: 0 bits the text colour,
  // 1 bits the background. Both are therefore set here and put back at the end.
  const COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(hdc, RGB(255, 255, 255));
  Selection selected(hdc, brush.get());
  // A failed selection is only noted, not returned, so that the colours are still restored.
  BOOL done = selected.ok() ? TRUE : FALSE;
  const int w = right - left, h = bottom - top;
  if (done) {
    // The bottom and right bars start one bar width inside their edges: with right = 100 and a
    // width of 4, the bar covers 96 to 99.
    done = PatBlt(hdc, left, top, w, barWidth, PATCOPY) && PatBlt(hdc, left, bottom - barWidth, w, barWidth, PATCOPY) &&
           PatBlt(hdc, left, top, barWidth, h, PATCOPY) && PatBlt(hdc, right - barWidth, top, barWidth, h, PATCOPY);
  }
  SetTextColor(hdc, text);
  SetBkColor(hdc, back);
  return done;
}

double DistanceToSegment(const OverlayPoint& a, const OverlayPoint& b, const OverlayPoint& p) {
  // Almost coincident ends would make the division at the end meaningless or zero by zero.
  if (std::fabs(a.x - b.x) < 0.001 && std::fabs(a.y - b.y) < 0.001) return PointDistance(p, a);
  const double dx = b.x - a.x, dy = b.y - a.y;
  // A negative dot product means that p lies before a, where the end itself is nearest; the next
  // test does the same for b. For (0, 0) to (10, 0), the point (13, 4) measures 5 to b.
  if ((p.x - a.x) * dx + (p.y - a.y) * dy < 0) return PointDistance(p, a);
  if ((p.x - b.x) * (a.x - b.x) + (p.y - b.y) * (a.y - b.y) < 0) return PointDistance(p, b);
  // Between the ends, the cross product over the length gives the perpendicular distance: (5, 3)
  // gives 30 / 10 = 3.
  return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::hypot(dx, dy);
}
