/*
 * Holds a stroke as up to two knots in image pixels and maps them to window coordinates anew for
 * hit tests and drawing. AddKnot fills the knots in order and completes the element at the second;
 * m_count then tells the other methods how many are valid. Label values come from the knot offsets
 * scaled by the pixel sizes. Derived kinds reuse the knots and the record code, varying the tags.
 */
#include "dataserver/overlay/OverlayLine.h"

#include <cmath>

#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

namespace {
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
}

int NearestKnot(const OverlayPoint* windowKnots, int count, const OverlayPoint& point, int tolerance,
                double* distance) {
  int best = 0;
  double bestDistance = 1e20;
  for (int i = 0; i < count; ++i) {
    const OverlayPoint& k = windowKnots[i];
    // The tolerance is a square, not a circle: with 5, a knot off by (5, 5) still qualifies
    // although its distance is 7.07.
    if (std::fabs(point.x - k.x) > tolerance || std::fabs(point.y - k.y) > tolerance) continue;
    const double d = PointDistance(point, k);
    // The strict comparison leaves a tie with the lower knot number.
    if (best == 0 || d < bestDistance) best = i + 1, bestDistance = d;
  }
  if (distance) *distance = best ? bestDistance : 1e20;
  return best;
}

COverlayLine::COverlayLine() : COverlayLine(kKindLine) {}

COverlayLine::COverlayLine(int kindName) : COverlayElement(kCreateByDrag, kindName) {}

BOOL COverlayLine::UpdateLabel() {
  int f = m_measureFlags;
  // Bit 1 asks for the default label and overrides the other bits: 0x61 becomes 0x12, length and
  // angle, without width and height.
  if (f & 1) f = 0x12;
  m_labelText.Empty();
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  const double dx = m_knots[1].x - m_knots[0].x, dy = m_knots[1].y - m_knots[0].y;
  // Each axis is scaled by its own pixel size before the root: offsets of 300 and 400 pixels at
  // 1e-7 m give 50.00 micrometres.
  if ((f & 0x02) && !m_labelText.Format("l = %0.2lf \xC2\xB5m", std::sqrt(dy * py * dy * py + dx * px * dx * px) * 1e6))
    return FALSE;
  // Coincident knots have no direction, so they get no angle. The absolute offsets keep the result
  // between 0 and 90 degrees: (-100, 100) reads 45.0.
  if ((f & 0x10) && px * py >= 1e-40 && (dx != 0 || dy != 0)) {
    if (!AppendLabelSeparator() ||
        !m_labelText.AppendFormat("%.1lf \xC2\xB0", std::atan2(std::fabs(dy), std::fabs(dx)) * kDegreesPerRadian))
      return FALSE;
  }
  if ((f & 0x20) && (!AppendLabelSeparator() || !m_labelText.AppendFormat("w = %0.2lf \xC2\xB5m", std::fabs(dx) * px * 1e6)))
    return FALSE;
  if ((f & 0x40) && (!AppendLabelSeparator() || !m_labelText.AppendFormat("h = %0.2lf \xC2\xB5m", std::fabs(dy) * py * 1e6)))
    return FALSE;
  return TRUE;
}

BOOL COverlayLine::AddKnot(const OverlayPoint* point, int* finished) {
  if (!point || m_count >= 2) return RefuseKnot();
  if (m_count == 0) PlaceLabel(*point);
  m_knots[m_count++] = *point;
  // The first knot reports finished as 0, the second as 1; a third is refused above.
  m_complete = m_count > 1;
  if (finished) *finished = m_complete;
  return TRUE;
}

BOOL COverlayLine::SetKnot(int knot, const OverlayPoint& point) {
  if (knot == 0) knot = m_count;
  // The test for no knots is needed because knot 0 would otherwise stay 0 and index the array at
  // -1.
  if (m_count == 0 || knot > m_count || knot < 0) return RefuseKnotMove();
  m_knots[knot - 1] = point;
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

BOOL COverlayLine::Move(double dx, double dy) {
  // While the label is grabbed, the drag belongs to it alone and the stroke stays put.
  if (!m_labelGrabbed)
    for (int i = 0; i < m_count; ++i) m_knots[i].x += dx, m_knots[i].y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

int COverlayLine::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  OverlayPoint w[2];
  for (int i = 0; i < m_count; ++i) w[i] = MapToWindow(mapping, m_knots[i]);
  return NearestKnot(w, m_count, point, m_hitTolerance, distance);
}

double COverlayLine::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  const double d = DistanceToSegment(MapToWindow(mapping, m_knots[0]), MapToWindow(mapping, m_knots[1]), point);
  return HitTestLabel(point, mapping, d);
}

void COverlayLine::GetUpdateRect(RECT* rect, BOOL) {
  // The label's extent is not worked out here, so a shown label claims the unbounded rectangle.
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  *rect = EmptyRect();
  for (int i = 0; i < m_count; ++i) UniteKnotBox(rect, m_knots[i]);
}

BOOL COverlayLine::GetKnot(int index, OverlayPoint* out) const {
  // The index is zero-based here, whereas SetKnot counts from 1.
  if (index < 0 || index > 1 || !out) return FALSE;
  *out = m_knots[index];
  return TRUE;
}

BOOL COverlayLine::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  // The label comes first, and its failure ends the drawing before any stroke or handle.
  if (!DrawLabel(hdc, mapping)) return FALSE;
  const OverlayPoint a = MapToWindow(mapping, m_knots[0]), b = MapToWindow(mapping, m_knots[1]);
  if (m_count == 2) DrawSegment(hdc, a, b);
  if (selected) {
    if (m_count > 0) DrawKnotHandle(hdc, a);
    if (m_count > 1) DrawKnotHandle(hdc, b);
  }
  return TRUE;
}

int COverlayLine::GetRecordSize() const { return 240; }

BOOL COverlayLine::Serialize(BYTE* record, int size) const {
  // The virtual tag lets a derived kind write the same layout under its own number.
  return SerializeWithKnots(record, size, RecordTag(), m_knots, 2);
}

BOOL COverlayLine::Deserialize(const BYTE* record, int size, double sx, double sy) {
  int count = 0;
  if (!DeserializeWithKnots(record, size, OldRecordTag(), RecordTag(), sx, sy, 2, m_knots, &count, nullptr))
    return FALSE;
  // The count passes through a local, so m_count changes only after a successful read.
  m_count = count;
  return TRUE;
}
