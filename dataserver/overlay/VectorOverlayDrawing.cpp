// Drawing of CVectorOverlay: every enabled element through the view
// mapping, the current one with its knot handles in select mode, and the
// area the owner redraws.
#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"

// Elements paint in list order, so a later one covers an earlier one. The first element that fails
// ends the pass with FALSE, leaving those after it undrawn; a disabled overlay draws nothing and
// still succeeds.
BOOL CVectorOverlay::Draw(HDC hdc) {
  Hold hold(*this);
  if (!m_enabled) return TRUE;
  for (COverlayElement* e : m_elements) {
    if (!e->IsEnabled()) continue;
    if (!e->Draw(hdc, m_mapping.get(), m_drawingMode == kOverlaySelect && e == m_current)) return FALSE;
  }
  return TRUE;
}

// The result is in window coordinates. A null out only asks whether there is anything to redraw.
BOOL CVectorOverlay::GetBoundingRect(RECT* out) {
  Hold hold(*this);
  const RECT& a = m_changedArea;
  const bool empty = a.left >= a.right || a.top >= a.bottom;
  if (!out) return empty ? FALSE : TRUE;
  if (empty) {
    *out = EmptyRect();
    return FALSE;
  }
  RECT r = a;
  if (m_mapping) m_mapping->ImageRectToWindow(&r);
  // The mapping may reverse an axis, so the edges are put in order before the margin is added
  // outward.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  // A stored file may give margins and coordinates near the int limits: widen before adding.
  const long long grow = static_cast<long long>(m_redrawMargin) / 2 + m_knotHandleHalfSize + 1;
  // With a margin of 5 and a handle half size of 3, grow is 5 / 2 + 3 + 1 = 6, so a left edge of
  // 10 becomes 4. Results are held within -32000 to 32000, which also makes the narrowing to LONG
  // lossless.
  auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, -32000, 32000)); };
  *out = RECT{clamp(r.left - grow), clamp(r.top - grow), clamp(r.right + grow), clamp(r.bottom + grow)};
  return TRUE;
}

void CVectorOverlay::ClearChangedArea() {
  Hold hold(*this);
  m_changedArea = EmptyRect();
}

void CVectorOverlay::ResetChangedArea() { ClearChangedArea(); }

// The stored view offset is applied to the image rectangle here, so a change through SetViewOffset
// reaches the mapping at the next call of this method.
BOOL CVectorOverlay::SetViewMapping(const RECT& window, const RECT& image, double zoomX, double zoomY) {
  Hold hold(*this);
  RECT moved = image;
  OffsetRect(&moved, m_viewOffset[0], m_viewOffset[1]);
  if (!m_mapping) {
    m_mapping.reset(new (std::nothrow) CViewMapping);
    if (!m_mapping) return FALSE;
  }
  const BOOL mapped = m_mapping->SetMapping(window, moved, zoomX, zoomY);
  if (mapped) {
    // The distance between two mapped window points one pixel apart is the image size of a window
    // pixel. If they map to (10, 20) and (10.5, 20.5), each element gets a scale of 0.5 on both
    // axes.
    const OverlayPoint a = MapToImage(m_mapping.get(), {0, 0}), b = MapToImage(m_mapping.get(), {1, 1});
    for (COverlayElement* e : m_elements) e->SetScreenScale(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
  }
  // The ratio is stored even when the mapping was refused; a zoomX below 1e-10 gives 1.0 instead
  // of a division by almost zero.
  m_zoomRatio = zoomX >= 1e-10 ? zoomY / zoomX : 1.0;
  return mapped;
}

void CVectorOverlay::SetViewOffset(int x, int y) {
  Hold hold(*this);
  m_viewOffset[0] = x, m_viewOffset[1] = y;
}

double CVectorOverlay::GetZoomRatio() const {
  Hold hold(*this);
  return m_zoomRatio;
}
