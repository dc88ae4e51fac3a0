/*
 * Draws and hit-tests an arrow from two inherited knots, tail and tip. Both methods compute the
 * head corners in image coordinates first and map them afterwards, so the head follows the view's
 * zoom like the knots.
 */
#include "dataserver/overlay/OverlayClosedArrow.h"

#include <algorithm>

#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

double COverlayClosedArrow::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  OverlayPoint one, two;
  ComputeArrowHead(&one, &two, nullptr);
  const OverlayPoint tail = MapToWindow(mapping, m_knots[0]), tip = MapToWindow(mapping, m_knots[1]);
  one = MapToWindow(mapping, one), two = MapToWindow(mapping, two);
  // The shaft is measured right up to the tip, although Draw ends it at the head's base. The label
  // is tried last, with the nearest line as its input.
  double d = 1e10;
  d = std::min(d, DistanceToSegment(one, tip, point));
  d = std::min(d, DistanceToSegment(two, tip, point));
  d = std::min(d, DistanceToSegment(one, two, point));
  d = std::min(d, DistanceToSegment(tail, tip, point));
  return HitTestLabel(point, mapping, d);
}

BOOL COverlayClosedArrow::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  const OverlayPoint tail = MapToWindow(mapping, m_knots[0]), tip = MapToWindow(mapping, m_knots[1]);
  // The head needs both knots for its direction, so a single knot shows only its handle.
  if (m_count == 2) {
    OverlayPoint one, two, base;
    ComputeArrowHead(&one, &two, &base);
    one = MapToWindow(mapping, one), two = MapToWindow(mapping, two);
    DrawSegment(hdc, tail, MapToWindow(mapping, base));
    DrawSegment(hdc, two, one);
    DrawSegment(hdc, tip, one);
    DrawSegment(hdc, tip, two);
  }
  if (selected) {
    if (m_count > 0) DrawKnotHandle(hdc, tail);
    if (m_count > 1) DrawKnotHandle(hdc, tip);
  }
  return TRUE;
}
