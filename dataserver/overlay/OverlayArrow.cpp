#include "dataserver/overlay/OverlayArrow.h"

void ComputeArrowWings(const OverlayPoint& from, const OverlayPoint& to, int h, OverlayPoint* wingOne,
                       OverlayPoint* wingTwo, OverlayPoint* base) {
  const double length = PointDistance(from, to);
  if (length < 0.00001) {
    if (wingOne) *wingOne = from;
    if (wingTwo) *wingTwo = from;
    if (base) *base = from;
    return;
  }
  const OverlayPoint d{(to.x - from.x) / length, (to.y - from.y) / length};
  const OverlayPoint b{to.x - h * d.x, to.y - h * d.y};
  if (wingOne) *wingOne = OverlayPoint{static_cast<double>(TruncToLong(b.x + h * d.y)),
                                       static_cast<double>(TruncToLong(b.y - h * d.x))};
  if (wingTwo) *wingTwo = OverlayPoint{static_cast<double>(TruncToLong(b.x - h * d.y)),
                                       static_cast<double>(TruncToLong(b.y + h * d.x))};
  if (base) *base = OverlayPoint{static_cast<double>(TruncToLong(b.x)), static_cast<double>(TruncToLong(b.y))};
}

COverlayArrow::COverlayArrow() : COverlayLine(kKindArrow) { m_arrowHeadSize = 6; }

void COverlayArrow::ComputeArrowHead(OverlayPoint* wingOne, OverlayPoint* wingTwo, OverlayPoint* base) const {
  ComputeArrowWings(m_knots[0], m_knots[1], m_arrowHeadSize, wingOne, wingTwo, base);
}

void COverlayArrow::GetUpdateRect(RECT* rect, BOOL whole) {
  if (LabelShown() || m_count < 2) {
    COverlayLine::GetUpdateRect(rect, whole);
    return;
  }
  OverlayPoint one, two, base;
  ComputeArrowHead(&one, &two, &base);
  *rect = EmptyRect();
  for (const OverlayPoint& p : {m_knots[0], m_knots[1], one, two}) UniteKnotBox(rect, p);
}
