/*
 * Collects three knots click by click and edits them for the kinds built on it. Placed knots fill
 * m_knots from the front and m_count tells how many are in use; moving, hit testing and handle
 * drawing go by that count. SetKnot numbers the knots from 1, GetKnot from 0. The derived kinds
 * pass their own record tag to the two serialising helpers.
 */
#include "dataserver/overlay/OverlayThreeKnots.h"

#include "dataserver/overlay/OverlayLine.h"
#include "dataserver/overlay/ViewMapping.h"

COverlayThreeKnots::COverlayThreeKnots(int kindName) : COverlayElement(kCreateByClicks, kindName) {}

BOOL COverlayThreeKnots::AddKnot(const OverlayPoint* point, int* finished) {
  if (point) {
    if (m_count > 3) return RefuseKnot();
    if (m_count < 3) {
      if (m_count == 0) PlaceLabel(*point);
      m_knots[m_count++] = *point;
    } else {
      // With three knots already stored, a further point is not kept; it only completes the
      // element.
      m_complete = TRUE;
    }
  } else {
    m_complete = m_count > 2;
    if (m_complete) --m_count;
    if (m_measureFlags) UpdateLabel();
  }
  if (finished) *finished = m_complete;
  return TRUE;
}

BOOL COverlayThreeKnots::SetKnot(int knot, const OverlayPoint& point) {
  // Number 0 stands for the knot added last, so a caller can let it follow the mouse without
  // knowing the count. With two knots placed, 0 becomes 2.
  if (knot == 0) knot = m_count;
  if (m_count == 0 || knot > m_count || knot < 0) return RefuseKnotMove();
  m_knots[knot - 1] = point;
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

BOOL COverlayThreeKnots::Move(double dx, double dy) {
  if (!m_labelGrabbed)
    for (int i = 0; i < m_count; ++i) m_knots[i].x += dx, m_knots[i].y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

int COverlayThreeKnots::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  OverlayPoint w[3];
  for (int i = 0; i < m_count; ++i) w[i] = MapToWindow(mapping, m_knots[i]);
  return NearestKnot(w, m_count, point, m_hitTolerance, distance);
}

void COverlayThreeKnots::GetUpdateRect(RECT* rect, BOOL whole) {
  // A shown label can lie away from the knots, so no box around them would do.
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  if (whole && m_count >= 1) {
    for (int i = 0; i < m_count; ++i) UniteKnotBox(rect, m_knots[i]);
    return;
  }
  *rect = EmptyRect();
  if (m_count == 0) return;
  if (m_count == 1) {
    const LONG x = TruncToLong(m_knots[0].x), y = TruncToLong(m_knots[0].y);
    *rect = RECT{x, y, x, y};
    return;
  }
  if (m_count == 2) {
    UniteKnotBox(rect, m_knots[0]);
    UniteKnotBox(rect, m_knots[1]);
    return;
  }
  UniteActiveKnotBoxes(rect, m_knots, m_count, m_activeKnot, m_complete != FALSE);
}

BOOL COverlayThreeKnots::GetKnot(int index, OverlayPoint* out) const {
  // The index is checked against the array and not against m_count: TRUE does not mean that the
  // knot has been placed.
  if (index < 0 || index > 2 || !out) return FALSE;
  *out = m_knots[index];
  return TRUE;
}

int COverlayThreeKnots::GetRecordSize() const { return 256; }

BOOL COverlayThreeKnots::SerializeKnots(BYTE* record, int size, int tag) const {
  // At least one knot is passed on, even when none has been placed.
  return SerializeWithKnots(record, size, tag, m_knots, m_count > 0 ? m_count : 1);
}

BOOL COverlayThreeKnots::DeserializeKnots(const BYTE* record, int size, int tag, double sx, double sy) {
  int count = 0;
  if (!DeserializeWithKnots(record, size, 0, tag, sx, sy, 3, m_knots, &count, nullptr)) return FALSE;
  // Set only after a successful read, so a refused record leaves the count as it was.
  m_count = count;
  return TRUE;
}

void COverlayThreeKnots::DrawKnotHandles(HDC hdc, const CViewMapping* mapping) const {
  for (int i = 0; i < m_count; ++i) DrawKnotHandle(hdc, MapToWindow(mapping, m_knots[i]));
}
