// CVectorOverlay's operations on single elements: the current element,
// moves, knots and the plain per-element settings.
#include "dataserver/overlay/VectorOverlay.h"

using Hold = std::lock_guard<std::recursive_mutex>;

COverlayElement* CVectorOverlay::ElementAt(int index) {
  return index >= 0 && static_cast<size_t>(index) < m_elements.size() ? &m_elements[static_cast<size_t>(index)]
                                                                      : nullptr;
}

const COverlayElement* CVectorOverlay::ElementAt(int index) const {
  return const_cast<CVectorOverlay*>(this)->ElementAt(index);
}

void CVectorOverlay::SetCurrentElement(int index) {
  Hold hold(m_lock);
  SelectElement(ElementAt(index) ? index : -1);
}

BOOL CVectorOverlay::MoveElement(int index, int dx, int dy) {
  Hold hold(m_lock);
  auto move = [dx, dy](COverlayElement& e) {
    for (OverlayPoint& knot : e.knots) knot.x += dx, knot.y += dy;
    e.labelPosition.x += dx, e.labelPosition.y += dy;
  };
  if (index < 0) {
    for (COverlayElement& e : m_elements) move(e);
    return TRUE;
  }
  COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  move(*e);
  return TRUE;
}

BOOL CVectorOverlay::GetElementKnot(int index, int knot, OverlayPoint* out) const {
  Hold hold(m_lock);
  const COverlayElement* e = ElementAt(index);
  if (!e || !out || knot < 0 || static_cast<size_t>(knot) >= e->knots.size()) return FALSE;
  *out = e->knots[static_cast<size_t>(knot)];
  return TRUE;
}

int CVectorOverlay::GetElementLineWidth(int index) const {
  Hold hold(m_lock);
  const COverlayElement* e = ElementAt(index);
  return e ? e->lineWidth : 0;
}

void CVectorOverlay::SetElementLineWidth(int index, int width) {
  Hold hold(m_lock);
  if (COverlayElement* e = ElementAt(index)) e->lineWidth = width;
}

BOOL CVectorOverlay::GetElementTextFont(int index, OverlayFont* out) const {
  if (!out) return FALSE;
  *out = OverlayFont{};
  out->face.clear(), out->height = 0;
  Hold hold(m_lock);
  const COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  *out = e->font;
  return TRUE;
}

void CVectorOverlay::SetElementTextFont(int index, const OverlayFont& font) {
  Hold hold(m_lock);
  if (COverlayElement* e = ElementAt(index)) e->font = font;
}

BOOL CVectorOverlay::IsElementMeasureMode(int index) const {
  Hold hold(m_lock);
  const COverlayElement* e = ElementAt(index);
  return e && e->measureFlags != 0;
}

void CVectorOverlay::SetElementMeasureMode(int index, BOOL on) {
  Hold hold(m_lock);
  // Without measurement groups per kind, "on" is the one label bit.
  if (COverlayElement* e = ElementAt(index)) e->measureFlags = on ? (e->measureFlags ? e->measureFlags : 1) : 0;
}

double CVectorOverlay::GetZoomRatio() const {
  Hold hold(m_lock);
  return m_viewZoom[0] < 1e-10 ? 1.0 : m_viewZoom[1] / m_viewZoom[0];
}
