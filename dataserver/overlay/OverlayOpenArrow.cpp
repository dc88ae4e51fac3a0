/*
 * Draws and hit-tests an arrow as three strokes that meet at the second knot: the shaft and two
 * head strokes. ComputeArrowHead supplies the free head ends from the knots.
 */
#include "dataserver/overlay/OverlayOpenArrow.h"

#include <algorithm>

#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

double COverlayOpenArrow::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  OverlayPoint one, two;
  ComputeArrowHead(&one, &two, nullptr);
  const OverlayPoint tail = MapToWindow(mapping, m_knots[0]), tip = MapToWindow(mapping, m_knots[1]);
  // The head ends arrive in the knots' coordinates and must be mapped before they are compared
  // with the window point.
  one = MapToWindow(mapping, one), two = MapToWindow(mapping, two);
  double d = 1e10;
  d = std::min(d, DistanceToSegment(one, tip, point));
  d = std::min(d, DistanceToSegment(two, tip, point));
  d = std::min(d, DistanceToSegment(tail, tip, point));
  return HitTestLabel(point, mapping, d);
}

BOOL COverlayOpenArrow::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  const OverlayPoint tail = MapToWindow(mapping, m_knots[0]), tip = MapToWindow(mapping, m_knots[1]);
  // The head needs a direction, hence both knots; a selected arrow with one knot shows just its
  // handle.
  if (m_count == 2) {
    OverlayPoint one, two;
    ComputeArrowHead(&one, &two, nullptr);
    DrawSegment(hdc, tail, tip);
    DrawSegment(hdc, tip, MapToWindow(mapping, one));
    DrawSegment(hdc, tip, MapToWindow(mapping, two));
  }
  if (selected) {
    if (m_count > 0) DrawKnotHandle(hdc, tail);
    if (m_count > 1) DrawKnotHandle(hdc, tip);
  }
  return TRUE;
}
