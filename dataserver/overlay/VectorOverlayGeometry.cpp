// The element boxes, names and colours of a vector overlay, as the region
// editor and the region bars show and edit them.
#include <algorithm>
#include <cmath>

#include "dataserver/overlay/VectorOverlay.h"

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

struct Box {
  double left, top, right, bottom;
};

// Such a shape is given by two opposite corners, so it can be resized by writing both knots
// directly.
bool IsTwoKnotBox(const COverlayElement& e) {
  return (e.type == kOverlayRectangle || e.type == kOverlayEllipse) && e.knots.size() == 2;
}

// Needs at least one knot, because the box starts from points[0]; both callers check for that
// first. An ellipse of three or more knots is measured by its outline, the other shapes by their
// knots alone.
Box BoxOf(const COverlayElement& e) {
  const std::vector<OverlayPoint> points =
      (e.type == kOverlayEllipse && e.knots.size() >= 3) ? e.Outline(1.0) : e.knots;
  Box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const OverlayPoint& p : points) {
    b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

}  // namespace

// Every output pointer may be null, and nothing is written when the call returns FALSE. Width and
// height come out non-negative whatever the order of the knots.
BOOL CVectorOverlay::GetElementCenterSize(int index, double* cx, double* cy, double* width, double* height) const {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return FALSE;
  const COverlayElement& e = m_elements[static_cast<size_t>(index)];
  if (e.knots.empty()) return FALSE;
  double x, y, w, h;
  if (e.type == kOverlayCircle) {
    if (e.knots.size() < 2) return FALSE;
    // A circle is its centre and one point on the rim. Knots (10, 10) and (13, 14) give a radius
    // of 5, so the size is 10 by 10 around (10, 10).
    const double r = std::hypot(e.knots[1].x - e.knots[0].x, e.knots[1].y - e.knots[0].y);
    x = e.knots[0].x, y = e.knots[0].y, w = h = 2 * r;
  } else {
    const Box b = BoxOf(e);
    x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2, w = b.right - b.left, h = b.bottom - b.top;
  }
  if (cx) *cx = x;
  if (cy) *cy = y;
  if (width) *width = w;
  if (height) *height = h;
  return TRUE;
}

// Negative sizes are refused before anything changes; zero is allowed.
BOOL CVectorOverlay::SetElementCenterSize(int index, double cx, double cy, double width, double height) {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size() || width < 0 || height < 0) return FALSE;
  COverlayElement& e = m_elements[static_cast<size_t>(index)];
  if (e.knots.empty()) return FALSE;
  if (e.type == kOverlayCircle) {
    if (e.knots.size() < 2) return FALSE;
    e.knots.resize(2);
    e.knots[0] = {cx, cy};
    // Only the width sets the radius, and the height is ignored. The rim knot is placed level with
    // the centre, so its former direction is lost.
    e.knots[1] = {cx + width / 2, cy};
    return TRUE;
  }
  if (IsTwoKnotBox(e)) {
    // The knots come out as the top left and bottom right corners, even if they were stored the
    // other way round.
    e.knots[0] = {cx - width / 2, cy - height / 2};
    e.knots[1] = {cx + width / 2, cy + height / 2};
    return TRUE;
  }
  // Knots keep their place in the box; a flat box only moves.
  const Box b = BoxOf(e);
  const double oldX = (b.left + b.right) / 2, oldY = (b.top + b.bottom) / 2;
  // Example: a box from 10 to 30 has its centre at 20; a width of 40 gives sx = 2. With a new
  // centre of 50, a knot at 15 goes to 50 + (15 - 20) * 2 = 40. An axis without extent uses 1.0,
  // which avoids dividing by zero.
  const double sx = b.right > b.left ? width / (b.right - b.left) : 1.0;
  const double sy = b.bottom > b.top ? height / (b.bottom - b.top) : 1.0;
  for (OverlayPoint& p : e.knots) p = {cx + (p.x - oldX) * sx, cy + (p.y - oldY) * sy};
  return TRUE;
}

// Tells by type alone, so a rectangle that happens to be square gives FALSE, as does an index out
// of range.
BOOL CVectorOverlay::HasEqualSides(int index) const {
  Hold hold(m_lock);
  return index >= 0 && static_cast<size_t>(index) < m_elements.size() &&
         m_elements[static_cast<size_t>(index)].type == kOverlayCircle;
}

// Open and closed variants share one name, so the name cannot be turned back into a type. On a bad
// index the caller's string is left alone.
BOOL CVectorOverlay::GetElementTypeName(std::string& name, int index) const {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return FALSE;
  switch (m_elements[static_cast<size_t>(index)].type) {
    case kOverlayRectangle: name = "Rectangle"; break;
    case kOverlayClosedBezier:
    case kOverlayOpenBezier: name = "Bezier"; break;
    case kOverlayClosedPolyLine:
    case kOverlayOpenPolyLine: name = "Polyline"; break;
    case kOverlayEllipse: name = "Ellipse"; break;
    case kOverlayCircle: name = "Circle"; break;
    case kOverlayLine: name = "Line"; break;
    case kOverlayClosedArrow:
    case kOverlayOpenArrow: name = "Arrow"; break;
    case kOverlayText: name = "Text"; break;
    // Covers each type not listed above, so a valid index yields some name.
    default: name = "Element"; break;
  }
  return TRUE;
}

void CVectorOverlay::SetElementColor(int index, int colour) {
  Hold hold(m_lock);
  if (index >= 0 && static_cast<size_t>(index) < m_elements.size())
    m_elements[static_cast<size_t>(index)].colour = colour;
}

BOOL CVectorOverlay::ReadElementCompleted(BOOL reset) { return ReadFlag(kFlagElementCompleted, reset); }

// Reading and clearing happen under one lock, so a flag raised by another thread that takes the
// lock is not lost in between.
int CVectorOverlay::ReadFlag(int flag, BOOL reset) {
  Hold hold(m_lock);
  // This flag and the next are derived from the editing state, so reset has no effect on them.
  if (flag == kOverlayFlagCaptureWanted) return m_edit.drag != Drag::kNone ? 1 : 0;
  if (flag == kOverlayFlagDrawing) return m_edit.hasPending ? 1 : 0;
  bool* target = nullptr;
  switch (flag) {
    case kFlagEnabled: target = &m_enabled; break;
    case kFlagElementCompleted: target = &m_elementCompleted; break;
    case kOverlayFlagSelectRequest: target = &m_edit.selectRequest; break;
    case kOverlayFlagTextRequest: target = &m_edit.textRequest; break;
    case kOverlayFlagModified: target = &m_edit.modified; break;
    // An unknown flag reads as 0 and clears nothing.
    default: return 0;
  }
  const bool value = *target;
  if (reset) *target = false;
  return value ? 1 : 0;
}

void CVectorOverlay::SetSpotSize(double size, BOOL) {
  // Every region shares the one size, so bAll changes nothing more.
  Hold hold(m_lock);
  // Zero and negative sizes are ignored, and the previous size stays.
  if (size > 0) m_spotSize = size;
}

double CVectorOverlay::GetSpotSize() const {
  Hold hold(m_lock);
  return m_spotSize;
}
