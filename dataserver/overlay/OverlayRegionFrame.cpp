/*
 * Adapts the shared rectangle into a frame that is picked up anywhere inside and has no corners to
 * drag. Corner edits succeed without effect and corner hits report none, so callers written for
 * any element can treat it alike.
 */
#include "dataserver/overlay/OverlayRegionFrame.h"

#include <algorithm>

#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

COverlayRegionFrame::COverlayRegionFrame() : COverlayRectangle(kCreateRegionFrame) {}

BOOL COverlayRegionFrame::SetKnot(int, const OverlayPoint&) { return TRUE; }

int COverlayRegionFrame::HitKnot(const OverlayPoint&, const CViewMapping*, double* distance) {
  if (distance) *distance = 1e20;
  return 0;
}

// The point is in window coordinates, so the corners are mapped first. The strict comparisons
// leave the border to the base test, which also answers while there are fewer than two corners.
double COverlayRegionFrame::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  if (m_count >= 2) {
    const OverlayPoint a = MapToWindow(mapping, m_corners[0]), b = MapToWindow(mapping, m_corners[1]);
    if (std::min(a.x, b.x) < point.x && point.x < std::max(a.x, b.x) && std::min(a.y, b.y) < point.y &&
        point.y < std::max(a.y, b.y))
      return 0;
  }
  return COverlayRectangle::HitTest(point, mapping);
}

BOOL COverlayRegionFrame::Draw(HDC hdc, const CViewMapping* mapping, BOOL) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  if (m_count < 2) return TRUE;
  const OverlayPoint a = MapToWindow(mapping, m_corners[0]), b = MapToWindow(mapping, m_corners[1]);
  DrawDottedFrame(hdc, TruncToLong(a.x), TruncToLong(a.y), TruncToLong(b.x), TruncToLong(b.y), 1);
  return TRUE;
}
