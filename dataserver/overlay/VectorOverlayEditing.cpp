// The mouse editor of CVectorOverlay: selecting, moving and reshaping
// elements and drawing new ones, in window coordinates mapped to image
// pixels by the view mapping. An element being drawn stays out of the list
// (masks, counts and the stored block never see it) until it is finished.
#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/overlay/VectorOverlay.h"

using Hold = std::lock_guard<std::recursive_mutex>;

namespace {

// Kinds drawn from the press to the release point.
bool IsTwoCornerKind(int kind) {
  return kind == kOverlayClosedArrow || kind == kOverlayOpenArrow || kind == kOverlayEllipse ||
         kind == kOverlayCircle || kind == kOverlayRectangle || kind == kOverlayLine || kind == kOverlayScaleBar ||
         kind == kOverlayPalette;
}
bool IsPolyLineKind(int kind) { return kind == kOverlayClosedPolyLine || kind == kOverlayOpenPolyLine; }
bool IsFreeShapeKind(int kind) { return kind == kOverlayClosedBezier || kind == kOverlayOpenBezier; }
// Knots an element needs to be kept.
size_t MinimumKnots(int kind) {
  return kind == kOverlayClosedPolyLine || kind == kOverlayClosedBezier ? 3 : 2;
}

double DistanceToSegment(const OverlayPoint& p, const OverlayPoint& a, const OverlayPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether p lies inside the closed outline (even-odd rule).
bool Inside(const std::vector<OverlayPoint>& outline, const OverlayPoint& p) {
  bool in = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const OverlayPoint &a = outline[i], &b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

double CVectorOverlay::WindowToImageScale() const {
  const double window = m_viewWindow.right - m_viewWindow.left, image = m_viewImage.right - m_viewImage.left;
  if (window > 0 && image > 0) return image / window;
  return m_viewZoom[0] > 0 ? 1.0 / m_viewZoom[0] : 1.0;
}

OverlayPoint CVectorOverlay::ToImage(int x, int y) const {
  const double s = WindowToImageScale();
  const double windowH = m_viewWindow.bottom - m_viewWindow.top, imageH = m_viewImage.bottom - m_viewImage.top;
  const double sy = windowH > 0 && imageH > 0 ? imageH / windowH : s;
  return OverlayPoint{m_viewImage.left + (x - m_viewWindow.left) * s, m_viewImage.top + (y - m_viewWindow.top) * sy};
}

POINT CVectorOverlay::ToWindow(const OverlayPoint& p) const {
  const double s = WindowToImageScale();
  const double windowH = m_viewWindow.bottom - m_viewWindow.top, imageH = m_viewImage.bottom - m_viewImage.top;
  const double sy = windowH > 0 && imageH > 0 ? imageH / windowH : s;
  return POINT{m_viewWindow.left + static_cast<LONG>(std::floor((p.x - m_viewImage.left) / s)),
               m_viewWindow.top + static_cast<LONG>(std::floor((p.y - m_viewImage.top) / sy))};
}

void CVectorOverlay::MarkChanged(const COverlayElement& e) {
  std::vector<OverlayPoint> points = e.HasArea() ? e.Outline(1.0) : e.knots;
  if (e.type == kOverlayCircle && e.knots.size() >= 2) points = e.Outline(1.0);
  if (points.empty()) return;
  // Room for the pen, the knot handles, arrow heads and labels.
  const double grow = e.lineWidth + 2.0 * e.handleHalfSize + 2.0 + (e.type == kOverlayText || m_measureMode ? 200 : 12);
  double box[4] = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (const OverlayPoint& p : points) {
    box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
  }
  box[0] -= grow, box[1] -= grow, box[2] += grow, box[3] += grow;
  if (!m_edit.hasChanged) {
    std::copy(box, box + 4, m_edit.changed);
    m_edit.hasChanged = true;
    return;
  }
  m_edit.changed[0] = std::min(m_edit.changed[0], box[0]), m_edit.changed[1] = std::min(m_edit.changed[1], box[1]);
  m_edit.changed[2] = std::max(m_edit.changed[2], box[2]), m_edit.changed[3] = std::max(m_edit.changed[3], box[3]);
}

BOOL CVectorOverlay::GetBoundingRect(RECT* out) {
  Hold hold(m_lock);
  if (!out || !m_edit.hasChanged) return FALSE;
  const POINT a = ToWindow({m_edit.changed[0], m_edit.changed[1]});
  const POINT b = ToWindow({m_edit.changed[2], m_edit.changed[3]});
  *out = RECT{a.x, a.y, b.x + 1, b.y + 1};
  return out->left < out->right && out->top < out->bottom;
}

void CVectorOverlay::ResetChangedArea() {
  Hold hold(m_lock);
  m_edit.hasChanged = false;
}

int CVectorOverlay::HitKnot(int index, const OverlayPoint& p) const {
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return -1;
  const double tolerance = m_tolerance * WindowToImageScale();
  const COverlayElement& e = m_elements[static_cast<size_t>(index)];
  for (size_t k = 0; k < e.knots.size(); ++k)
    if (std::hypot(e.knots[k].x - p.x, e.knots[k].y - p.y) <= tolerance) return static_cast<int>(k);
  return -1;
}

int CVectorOverlay::HitElement(const OverlayPoint& p) const {
  const double tolerance = m_tolerance * WindowToImageScale();
  for (int i = static_cast<int>(m_elements.size()) - 1; i >= 0; --i) {
    const COverlayElement& e = m_elements[static_cast<size_t>(i)];
    if (!e.editable || e.knots.empty()) continue;
    if (e.type == kOverlayText) {
      // The text's box from its font height, about half as wide per character.
      const double h = std::abs(e.font.height) > 0 ? std::abs(e.font.height) : 20;
      const double w = std::max<double>(1, e.text.size()) * h * 0.6;
      const OverlayPoint at = e.knots[0];
      if (p.x >= at.x - tolerance && p.x <= at.x + w + tolerance && p.y >= at.y - tolerance &&
          p.y <= at.y + h + tolerance)
        return i;
      continue;
    }
    const std::vector<OverlayPoint> line = e.HasArea() ? e.Outline(1.0) : e.knots;
    if (e.HasArea() && Inside(line, p)) return i;
    const size_t n = line.size();
    for (size_t k = 0; k + 1 < n + (e.HasArea() ? 1 : 0); ++k)
      if (DistanceToSegment(p, line[k], line[(k + 1) % n]) <= tolerance + e.lineWidth / 2.0) return i;
    if (n == 1 && std::hypot(p.x - line[0].x, p.y - line[0].y) <= tolerance) return i;
  }
  return -1;
}

BOOL CVectorOverlay::SelectElement(int index) {
  Hold hold(m_lock);
  if (index >= static_cast<int>(m_elements.size())) return FALSE;
  if (m_edit.selected >= 0 && static_cast<size_t>(m_edit.selected) < m_elements.size())
    MarkChanged(m_elements[static_cast<size_t>(m_edit.selected)]);
  m_edit.selected = index < 0 ? -1 : index;
  if (m_edit.selected >= 0) MarkChanged(m_elements[static_cast<size_t>(m_edit.selected)]);
  return TRUE;
}

int CVectorOverlay::GetSelectedElement() const {
  Hold hold(m_lock);
  return m_edit.selected;
}

BOOL CVectorOverlay::GetPendingElement(COverlayElement& out) const {
  Hold hold(m_lock);
  if (!m_edit.hasPending) return FALSE;
  out = m_edit.pending;
  return TRUE;
}

int CVectorOverlay::OnButtonDown(int x, int y) {
  Hold hold(m_lock);
  if (!m_enabled) return 0;
  const OverlayPoint p = ToImage(x, y);
  m_edit.last = p;
  m_edit.moved = false;
  if (m_mode == kOverlaySelect) {
    m_edit.knot = HitKnot(m_edit.selected, p);
    if (m_edit.knot >= 0) {
      m_edit.drag = Drag::kKnot;
      return 1;
    }
    const int hit = HitElement(p);
    SelectElement(hit);
    m_edit.drag = hit >= 0 ? Drag::kMove : Drag::kNone;
    return 1;
  }
  if (IsPolyLineKind(m_mode)) {
    try {
      if (!m_edit.hasPending) {
        SelectElement(-1);
        m_edit.pending = COverlayElement{};
        m_edit.pending.type = m_mode;
        m_edit.pending.knots = {p, p};  // the last knot follows the mouse
        m_edit.hasPending = true;
      } else {
        m_edit.pending.knots.back() = p;
        m_edit.pending.knots.push_back(p);
      }
    } catch (const std::bad_alloc&) {
      m_edit.hasPending = false;
      return 0;
    }
    m_edit.pending.colour = m_colour, m_edit.pending.lineWidth = m_lineWidth;
    MarkChanged(m_edit.pending);
    return 1;
  }
  if (IsTwoCornerKind(m_mode) || IsFreeShapeKind(m_mode)) {
    SelectElement(-1);
    m_edit.pending = COverlayElement{};
    m_edit.pending.type = m_mode;
    m_edit.pending.colour = m_colour, m_edit.pending.lineWidth = m_lineWidth;
    m_edit.pending.knots.assign(IsTwoCornerKind(m_mode) ? 2 : 1, p);
    m_edit.hasPending = true;
    m_edit.drag = IsTwoCornerKind(m_mode) ? Drag::kCorner : Drag::kFreeShape;
    MarkChanged(m_edit.pending);
    return 1;
  }
  return 0;
}

int CVectorOverlay::OnRightButtonDown(int, int) {
  // The right button ends a poly-line as a double click would.
  Hold hold(m_lock);
  if (!m_edit.hasPending || !IsPolyLineKind(m_edit.pending.type)) return 0;
  m_edit.pending.knots.pop_back();  // the knot that followed the mouse
  FinishPending();
  return 1;
}

int CVectorOverlay::OnMouseDrag(int x, int y) {
  Hold hold(m_lock);
  const OverlayPoint p = ToImage(x, y);
  const double dx = p.x - m_edit.last.x, dy = p.y - m_edit.last.y;
  switch (m_edit.drag) {
    case Drag::kMove:
    case Drag::kKnot: {
      if (m_edit.selected < 0 || static_cast<size_t>(m_edit.selected) >= m_elements.size()) return 0;
      COverlayElement& e = m_elements[static_cast<size_t>(m_edit.selected)];
      MarkChanged(e);
      if (m_edit.drag == Drag::kKnot && static_cast<size_t>(m_edit.knot) < e.knots.size()) {
        e.knots[static_cast<size_t>(m_edit.knot)] = p;
      } else {
        for (OverlayPoint& k : e.knots) k.x += dx, k.y += dy;
        e.labelPosition.x += dx, e.labelPosition.y += dy;
      }
      MarkChanged(e);
      m_edit.last = p;
      m_edit.moved = true;
      return 1;
    }
    case Drag::kCorner:
      MarkChanged(m_edit.pending);
      m_edit.pending.knots[1] = p;
      MarkChanged(m_edit.pending);
      return 1;
    case Drag::kFreeShape:
      // A knot per pixel the mouse travelled, so the outline stays smooth.
      if (std::hypot(dx, dy) < 1.0) return 0;
      try {
        m_edit.pending.knots.push_back(p);
      } catch (const std::bad_alloc&) {
        return 0;
      }
      m_edit.last = p;
      MarkChanged(m_edit.pending);
      return 1;
    case Drag::kNone: break;
  }
  return OnMouseMove(x, y);
}

int CVectorOverlay::OnMouseMove(int x, int y) {
  Hold hold(m_lock);
  if (!m_edit.hasPending || !IsPolyLineKind(m_edit.pending.type)) return 0;
  MarkChanged(m_edit.pending);
  m_edit.pending.knots.back() = ToImage(x, y);
  MarkChanged(m_edit.pending);
  return 1;
}

int CVectorOverlay::OnButtonUp(int x, int y) {
  Hold hold(m_lock);
  const Drag drag = m_edit.drag;
  m_edit.drag = Drag::kNone;
  switch (drag) {
    case Drag::kMove:
    case Drag::kKnot:
      if (!m_edit.moved) return 0;
      m_edit.modified = true;
      return 1;
    case Drag::kCorner:
      m_edit.pending.knots[1] = ToImage(x, y);
      FinishPending();
      return 1;
    case Drag::kFreeShape:
      FinishPending();
      return 1;
    case Drag::kNone: break;
  }
  return 0;
}

int CVectorOverlay::OnButtonDoubleClick(int x, int y) {
  Hold hold(m_lock);
  if (m_edit.hasPending && IsPolyLineKind(m_edit.pending.type)) {
    // The double click's first press put the last knot; the one that
    // followed the mouse goes, and so do repeats of the last knot.
    std::vector<OverlayPoint>& knots = m_edit.pending.knots;
    knots.pop_back();
    while (knots.size() >= 2 && std::hypot(knots.back().x - knots[knots.size() - 2].x,
                                           knots.back().y - knots[knots.size() - 2].y) < 0.5)
      knots.pop_back();
    FinishPending();
    return 1;
  }
  if (m_mode != kOverlaySelect) return 0;
  // On a text element its text is asked for; elsewhere a new text element starts there.
  const OverlayPoint p = ToImage(x, y);
  const int hit = HitElement(p);
  if (hit >= 0 && m_elements[static_cast<size_t>(hit)].type != kOverlayText) return 0;
  if (hit < 0) {
    const int added = AddText(&p, 0, "");
    if (added < 0) return 0;
    m_edit.modified = true;
    SelectElement(added);
  } else {
    SelectElement(hit);
  }
  m_edit.textRequest = true;
  return 1;
}

void CVectorOverlay::FinishPending() {
  m_edit.hasPending = false;
  m_edit.drag = Drag::kNone;
  COverlayElement e = std::move(m_edit.pending);
  MarkChanged(e);
  bool keep = e.knots.size() >= MinimumKnots(e.type);
  if (keep && IsTwoCornerKind(e.type))
    keep = std::hypot(e.knots[1].x - e.knots[0].x, e.knots[1].y - e.knots[0].y) >= 1.0;
  if (!keep) return;
  if (AddElement(e.type, e.knots.data(), static_cast<int>(e.knots.size())) < 0) return;
  m_edit.modified = true;
  if (!m_edit.multiDraw) {
    m_mode = kOverlaySelect;
    m_edit.selectRequest = true;
  }
}

int CVectorOverlay::CancelDrawing() {
  Hold hold(m_lock);
  const bool had = m_edit.hasPending || m_edit.selected >= 0;
  if (m_edit.hasPending) MarkChanged(m_edit.pending);
  m_edit.hasPending = false;
  m_edit.drag = Drag::kNone;
  SelectElement(-1);
  return had ? 1 : 0;
}

void CVectorOverlay::SetMultiDraw(BOOL on) {
  Hold hold(m_lock);
  m_edit.multiDraw = on != FALSE;
}

void CVectorOverlay::SetPixelSize(double x, double y) {
  Hold hold(m_lock);
  m_edit.pixelSize[0] = x, m_edit.pixelSize[1] = y;
}

BOOL CVectorOverlay::DeleteSelectedOrAll() {
  Hold hold(m_lock);
  if (m_edit.hasPending) {
    CancelDrawing();
    return TRUE;
  }
  if (m_elements.empty()) return FALSE;
  if (m_edit.selected >= 0) RemoveElement(m_edit.selected);
  else RemoveAllElements();
  m_edit.modified = true;
  return TRUE;
}

void CVectorOverlay::SetPaletteTables(const BYTE* red, const BYTE* green, const BYTE* blue) {
  if (!red || !green || !blue) return;
  Hold hold(m_lock);
  std::copy(red, red + 256, m_edit.palette[0]);
  std::copy(green, green + 256, m_edit.palette[1]);
  std::copy(blue, blue + 256, m_edit.palette[2]);
  m_edit.hasPalette = true;
}
