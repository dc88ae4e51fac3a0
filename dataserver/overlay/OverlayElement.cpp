#include "dataserver/overlay/OverlayElement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "interfaces/dataserver/RegionMask.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

enum : BYTE { kOutside = 0, kEdge = 1, kInterior = 2 };

// Pixels a one-pixel pen touches on the segment a-b.
template <class Plot>
void Segment(long x0, long y0, long x1, long y1, Plot plot) {
  const long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
  const long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long error = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const long e2 = 2 * error;
    if (e2 >= dy) error += dy, x0 += sx;
    if (e2 <= dx) error += dx, y0 += sy;
  }
}

// Cuts the segment a-b to the rectangle (Liang-Barsky); false when no part
// of it lies inside.
bool ClipSegment(OverlayPoint& a, OverlayPoint& b, double left, double top, double right, double bottom) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const OverlayPoint start = a;
  a = {start.x + t0 * dx, start.y + t0 * dy};
  b = {start.x + t1 * dx, start.y + t1 * dy};
  return true;
}
}  // namespace

bool COverlayElement::HasArea() const {
  switch (type) {
    case kOverlayRectangle:
    case kOverlayEllipse:
    case kOverlayCircle: return knots.size() >= 2;
    case kOverlayClosedPolyLine:
    case kOverlayClosedBezier: return knots.size() >= 3;
    default: return false;
  }
}

std::vector<OverlayPoint> COverlayElement::Outline(double yScale) const {
  std::vector<OverlayPoint> outline;
  if (!HasArea()) return outline;
  if (type == kOverlayRectangle || type == kOverlayEllipse || type == kOverlayCircle) {
    const OverlayPoint a = knots[0], b = knots[1];
    if (type == kOverlayRectangle) {
      outline = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    } else {
      // Ellipse in the knots' box; a circle has its centre at the first knot
      // and passes through the second.
      double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
      // Semi-axis vectors.
      OverlayPoint u{std::fabs(b.x - a.x) / 2, 0}, v{0, std::fabs(b.y - a.y) / 2};
      if (type == kOverlayCircle) {
        cx = a.x, cy = a.y;
        const double r = std::hypot(b.x - a.x, b.y - a.y);
        u = {r, 0}, v = {0, r};
      } else if (knots.size() >= 3) {
        cx = a.x, cy = a.y;
        u = {b.x - a.x, b.y - a.y}, v = {knots[2].x - a.x, knots[2].y - a.y};
      }
      const double extent = std::hypot(u.x, u.y) + std::hypot(v.x, v.y);
      const int steps = std::clamp(static_cast<int>(4 * extent), 16, 2048);
      for (int i = 0; i < steps; ++i) {
        const double angle = 2 * kPi * i / steps;
        const double c = std::cos(angle), s = std::sin(angle);
        outline.push_back({cx + c * u.x + s * v.x, cy + c * u.y + s * v.y});
      }
    }
  } else {
    outline = knots;
  }
  for (OverlayPoint& p : outline) p.y *= yScale;
  return outline;
}

bool COverlayElement::MakeMask(DWORD** mask, RECT* bounds, const RECT& boundary, double yScale,
                               bool outline) const {
  if (mask) *mask = nullptr;
  const std::vector<OverlayPoint> poly = Outline(yScale);
  if (poly.empty()) return false;
  for (const OverlayPoint& p : poly)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  double minX = poly[0].x, maxX = minX, minY = poly[0].y, maxY = minY;
  for (const OverlayPoint& p : poly) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // Only the part of the element's box inside the boundary is classified, so
  // the work follows the boundary, not how far a knot lies outside it.
  auto clampTo = [](double v, LONG lo, LONG hi) {
    return v <= lo ? lo : v >= hi ? hi : static_cast<LONG>(v);
  };
  RECT o{clampTo(std::floor(minX), boundary.left, boundary.right),
         clampTo(std::floor(minY), boundary.top, boundary.bottom),
         clampTo(std::floor(maxX) + 1, boundary.left, boundary.right),
         clampTo(std::floor(maxY) + 1, boundary.top, boundary.bottom)};
  if (o.left >= o.right || o.top >= o.bottom) {
    if (bounds) *bounds = RECT{0, 0, 0, 0};
    return true;
  }
  // Classify every pixel of o: outside, on the drawn outline, or inside it.
  const long w = o.right - o.left, h = o.bottom - o.top;
  std::vector<BYTE> grid;
  try {
    grid.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kOutside);
  } catch (...) {
    return false;
  }
  auto at = [&](long x, long y) -> BYTE& { return grid[static_cast<size_t>(y - o.top) * w + (x - o.left)]; };
  // Inside by the even-odd rule, one scan line at a time: pixel x is inside
  // when an odd number of edge crossings lie to its right.
  std::vector<double> crossings;
  for (long y = o.top; y < o.bottom; ++y) {
    crossings.clear();
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const OverlayPoint& a = poly[i];
      const OverlayPoint& b = poly[j];
      if ((a.y > y) != (b.y > y)) crossings.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const LONG from = clampTo(std::ceil(crossings[k]), o.left, o.right);
      const LONG to = clampTo(std::ceil(crossings[k + 1]), o.left, o.right);
      for (long x = from; x < to; ++x) at(x, y) = kInterior;
    }
  }
  // The outline's pixels; each segment is first cut to the grid (one pixel
  // of margin), so a far-away knot costs nothing.
  const double left = o.left - 1.0, top = o.top - 1.0, right = o.right + 1.0, bottom = o.bottom + 1.0;
  for (size_t i = 0; i < poly.size(); ++i) {
    OverlayPoint a = poly[i];
    OverlayPoint b = poly[(i + 1) % poly.size()];
    if (!ClipSegment(a, b, left, top, right, bottom)) continue;
    Segment(static_cast<long>(std::floor(a.x)), static_cast<long>(std::floor(a.y)),
            static_cast<long>(std::floor(b.x)), static_cast<long>(std::floor(b.y)), [&](long x, long y) {
              if (x >= o.left && x < o.right && y >= o.top && y < o.bottom) at(x, y) = kEdge;
            });
  }
  auto in = [&](long x, long y) { return outline ? at(x, y) != kOutside : at(x, y) == kInterior; };

  auto rowHas = [&](long y) {
    for (long x = o.left; x < o.right; ++x)
      if (in(x, y)) return true;
    return false;
  };
  auto columnHas = [&](long x) {
    for (long y = o.top; y < o.bottom; ++y)
      if (in(x, y)) return true;
    return false;
  };
  RECT m = o;
  while (m.top < m.bottom && !rowHas(m.top)) ++m.top;
  while (m.bottom > m.top && !rowHas(m.bottom - 1)) --m.bottom;
  while (m.left < m.right && m.top < m.bottom && !columnHas(m.left)) ++m.left;
  while (m.right > m.left && m.top < m.bottom && !columnHas(m.right - 1)) --m.right;
  if (m.left >= m.right || m.top >= m.bottom) {
    if (bounds) *bounds = RECT{0, 0, 0, 0};
    return true;
  }
  if (bounds) *bounds = m;
  if (!mask) return true;
  const size_t words = RegionMaskRowWords(m.right - m.left);
  auto* bits = static_cast<DWORD*>(std::calloc(words * static_cast<size_t>(m.bottom - m.top), sizeof(DWORD)));
  if (!bits) return false;
  for (long y = m.top; y < m.bottom; ++y) {
    DWORD* row = bits + static_cast<size_t>(y - m.top) * words;
    for (long x = m.left; x < m.right; ++x)
      if (in(x, y)) row[(x - m.left) / 32] |= 1u << ((x - m.left) % 32);
  }
  *mask = bits;
  return true;
}
