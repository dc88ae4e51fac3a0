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

bool Inside(const std::vector<OverlayPoint>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const OverlayPoint& a = poly[i];
    const OverlayPoint& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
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
  double minX = poly[0].x, maxX = minX, minY = poly[0].y, maxY = minY;
  for (const OverlayPoint& p : poly) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  RECT r{static_cast<LONG>(std::floor(minX)), static_cast<LONG>(std::floor(minY)),
         static_cast<LONG>(std::floor(maxX)) + 1, static_cast<LONG>(std::floor(maxY)) + 1};
  // Classify every pixel of r: outside, on the drawn outline, or inside it.
  const long w = r.right - r.left, h = r.bottom - r.top;
  std::vector<BYTE> grid;
  try {
    grid.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kOutside);
  } catch (...) {
    return false;
  }
  auto at = [&](long x, long y) -> BYTE& { return grid[static_cast<size_t>(y - r.top) * w + (x - r.left)]; };
  for (long y = r.top; y < r.bottom; ++y)
    for (long x = r.left; x < r.right; ++x)
      if (Inside(poly, x, y)) at(x, y) = kInterior;
  for (size_t i = 0; i < poly.size(); ++i) {
    const OverlayPoint& a = poly[i];
    const OverlayPoint& b = poly[(i + 1) % poly.size()];
    Segment(std::lround(std::floor(a.x)), std::lround(std::floor(a.y)), std::lround(std::floor(b.x)),
            std::lround(std::floor(b.y)), [&](long x, long y) {
              if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) at(x, y) = kEdge;
            });
  }
  auto in = [&](long x, long y) { return outline ? at(x, y) != kOutside : at(x, y) == kInterior; };

  RECT o{std::max(r.left, boundary.left), std::max(r.top, boundary.top), std::min(r.right, boundary.right),
         std::min(r.bottom, boundary.bottom)};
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
  if (o.left < o.right && o.top < o.bottom) {
    while (o.top < o.bottom && !rowHas(o.top)) ++o.top;
    while (o.bottom > o.top && !rowHas(o.bottom - 1)) --o.bottom;
    while (o.left < o.right && o.top < o.bottom && !columnHas(o.left)) ++o.left;
    while (o.right > o.left && o.top < o.bottom && !columnHas(o.right - 1)) --o.right;
  }
  if (o.left >= o.right || o.top >= o.bottom) {
    if (bounds) *bounds = RECT{0, 0, 0, 0};
    return true;
  }
  if (bounds) *bounds = o;
  if (!mask) return true;
  const size_t words = RegionMaskRowWords(o.right - o.left);
  auto* bits = static_cast<DWORD*>(std::calloc(words * static_cast<size_t>(o.bottom - o.top), sizeof(DWORD)));
  if (!bits) return false;
  for (long y = o.top; y < o.bottom; ++y) {
    DWORD* row = bits + static_cast<size_t>(y - o.top) * words;
    for (long x = o.left; x < o.right; ++x)
      if (in(x, y)) row[(x - o.left) / 32] |= 1u << ((x - o.left) % 32);
  }
  *mask = bits;
  return true;
}
