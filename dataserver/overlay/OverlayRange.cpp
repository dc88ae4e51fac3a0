/*
 * Implements a band marker on top of the rectangle's two stored corners, reading them through
 * Along and Across so that one body of code serves both directions. AddKnot and SetKnot keep the
 * across coordinate of both corners equal, and drawing and hit tests rely on that. The rectangle's
 * Move, GetKnot and record size are used unchanged, so the two corners must stay in m_corners and
 * m_count.
 */
#include "dataserver/overlay/OverlayRange.h"

#include <algorithm>
#include <cmath>

#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

COverlayRange::COverlayRange(bool vertical)
    : COverlayRectangle(vertical ? kCreateVerticalRange : kCreateHorizontalRange), m_vertical(vertical) {}

// Draws a closed box around the band. Across the axis it runs from one pixel inside the bounds to
// one pixel inside: bounds of 0 to 100 give 1 and 98, leaving 0 and 99 free.
BOOL COverlayRange::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                                  const RECT& b) const {
  if (!m_complete || m_count < 1) return FALSE;
  const double lo = std::min(Along(m_corners[0]), Along(m_corners[1]));
  const double hi = std::max(Along(m_corners[0]), Along(m_corners[1]));
  if (!m_vertical) {
    // The low side is moved out by one pixel so that the line encloses the band instead of
    // covering it: boundaries 10 and 20 at scale 1 give lines at 9 and 20, with the 10 pixels 10
    // to 19 between them.
    const int left = TruncToLong(lo * sx - 1 + ox), right = TruncToLong(ox + sx * hi);
    MoveToEx(hdc, left, b.top + 1, nullptr);
    LineTo(hdc, right, b.top + 1);
    LineTo(hdc, right, b.bottom - 2);
    LineTo(hdc, left, b.bottom - 2);
    LineTo(hdc, left, b.top + 1);
    if (seedX) *seedX = left;
    if (seedY) *seedY = TruncToLong(m_corners[0].y);
  } else {
    const int top = TruncToLong(lo * sy - 1 + oy), bottom = TruncToLong(oy + sy * hi);
    MoveToEx(hdc, b.left + 1, top, nullptr);
    LineTo(hdc, b.left + 1, bottom);
    LineTo(hdc, b.right - 2, bottom);
    LineTo(hdc, b.right - 2, top);
    LineTo(hdc, b.left + 1, top);
    if (seedX) *seedX = TruncToLong(m_corners[0].x);
    if (seedY) *seedY = top;
  }
  return TRUE;
}

BOOL COverlayRange::GetMaskRect(RECT* rect) const {
  if (!m_complete || m_count < 2 || !rect) return FALSE;
  const LONG lo = TruncMoved(std::min(Along(m_corners[0]), Along(m_corners[1])), -2);
  const LONG hi = TruncMoved(std::max(Along(m_corners[0]), Along(m_corners[1])), 1);
  *rect = m_vertical ? RECT{-100000, lo, 100000, hi} : RECT{lo, -100000, hi, 100000};
  return TRUE;
}

BOOL COverlayRange::UpdateLabel() {
  m_labelText.Empty();
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  const int bit = m_vertical ? 0x40 : 0x20;
  // Either bit 1 or the bit of this direction turns the size on: 0x20 for a width, 0x40 for a
  // height.
  if (!m_complete || px * py < 1e-40 || !(m_measureFlags & (1 | bit))) return TRUE;
  // The extent is scaled by the pixel size of its own axis: 50 pixels of 2e-7 m print as 10.00.
  const double extent = std::fabs(Along(m_corners[1]) - Along(m_corners[0])) * (m_vertical ? py : px) * 1e6;
  return m_labelText.Format(m_vertical ? "h = %0.2lf \xC2\xB5m" : "w = %0.2lf \xC2\xB5m", extent);
}

BOOL COverlayRange::AddKnot(const OverlayPoint* point, int* finished) {
  if (!point || m_count >= 2) return RefuseKnot();
  if (m_count == 0) PlaceLabel(*point);
  m_corners[m_count] = *point;
  ++m_count;
  // The newest point sets the height of the arrow line, so the first corner is pulled along to it.
  for (int i = 0; i < m_count; ++i) Across(m_corners[i]) = Across(*point);
  m_complete = m_count > 1;
  if (finished) *finished = m_complete;
  return TRUE;
}

// Accepts the four corner numbers of a rectangle: 1 and 4 move the first boundary, 2 and 3 the
// second, and 0 the latest one placed. The arrow line follows the point in each case.
BOOL COverlayRange::SetKnot(int knot, const OverlayPoint& point) {
  if (m_count == 0 || knot > 4 || knot < 0) return RefuseKnotMove();
  if (m_count == 1) {
    m_corners[0] = point;
  } else {
    if (knot == 0) knot = m_count;
    Along(m_corners[knot == 1 || knot == 4 ? 0 : 1]) = Along(point);
    Across(m_corners[0]) = Across(point);
    Across(m_corners[1]) = Across(point);
  }
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

int COverlayRange::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  int best = 0;
  double bestDistance = 1e20;
  if (m_count >= 1) {
    // The two stored corners are numbers 1 and 3 in the rectangle's numbering, and SetKnot maps
    // them back to the same boundaries.
    const int numbers[2] = {1, 3};
    for (int i = 0; i < m_count; ++i) {
      // Distance across does not matter, because a boundary line runs through the whole view.
      const double d = std::fabs(Along(point) - Along(MapToWindow(mapping, m_corners[i])));
      if (d > m_hitTolerance) continue;
      if (best == 0 || d < bestDistance) best = numbers[i], bestDistance = d;
    }
    if (best == 0 && m_count >= 2) {
      const OverlayPoint a = MapToWindow(mapping, m_corners[0]), b = MapToWindow(mapping, m_corners[1]);
      const double across = std::fabs(Across(point) - Across(b));
      const double lo = std::min(Along(a), Along(b)), hi = std::max(Along(a), Along(b));
      // On the arrow line the result stays 0, as no knot is hit, but the small distance tells this
      // apart from a miss at 1e20.
      if (across < m_hitTolerance && Along(point) >= lo && Along(point) <= hi) bestDistance = across;
    }
  }
  if (distance) *distance = bestDistance;
  return best;
}

double COverlayRange::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  double d = 1e10;
  if (m_count >= 1) {
    const OverlayPoint a = MapToWindow(mapping, m_corners[0]);
    // With one corner placed, both boundaries are the same and the band has no length.
    const OverlayPoint b = m_count >= 2 ? MapToWindow(mapping, m_corners[1]) : a;
    d = std::min(std::fabs(Along(point) - Along(a)), std::fabs(Along(point) - Along(b)));
    const double lo = std::min(Along(a), Along(b)), hi = std::max(Along(a), Along(b));
    // The arrow line counts between the boundaries only. With boundaries at 100 and 200 and the
    // line at 50, the point (150, 53) is 50 from either boundary but 3 from the line, so 3 is the
    // result.
    if (Along(point) >= lo && Along(point) <= hi) d = std::min(d, std::fabs(Across(point) - Across(a)));
  }
  return HitTestLabel(point, mapping, d);
}

void COverlayRange::GetUpdateRect(RECT* rect, BOOL) {
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  if (m_count == 0) {
    *rect = EmptyRect();
    return;
  }
  double lo = Along(m_corners[0]), hi = lo;
  // A single corner leaves lo and hi equal, and the margins below still give a strip to redraw.
  if (m_count > 1) lo = std::min(lo, Along(m_corners[1])), hi = std::max(hi, Along(m_corners[1]));
  const LONG a = TruncMoved(lo, -1), b = TruncMoved(hi, 1);
  *rect = m_vertical ? RECT{-100000, a, 100000, b} : RECT{a, -100000, b, 100000};
}

BOOL COverlayRange::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  if (m_count < 2) return TRUE;
  const OverlayPoint a = MapToWindow(mapping, m_corners[0]), b = MapToWindow(mapping, m_corners[1]);
  DrawSegment(hdc, a, b);
  const double across = Across(a);
  // The heads take 6 pixels from each end, so a band of 10 pixels or less goes without them.
  if (std::fabs(Along(a) - Along(b)) > 10) {
    // Sorting the ends makes both heads point outwards, whichever boundary was placed first.
    const OverlayPoint& low = Along(a) < Along(b) ? a : b;
    const OverlayPoint& high = Along(a) < Along(b) ? b : a;
    DrawSegment(hdc, Make(Along(low) + 6, across - 6), low);
    DrawSegment(hdc, Make(Along(low) + 6, across + 6), low);
    DrawSegment(hdc, Make(Along(high) - 6, across - 6), high);
    DrawSegment(hdc, Make(Along(high) - 6, across + 6), high);
  }
  // Selection shows as thicker boundary lines in place of knot handles.
  const int width = m_lineWidth + (selected ? m_knotHandleHalfSize : 0);
  for (const OverlayPoint& k : {a, b})
    DrawLineWithPen(hdc, Make(Along(k), -10000), Make(Along(k), 10000), m_colour, width);
  return TRUE;
}

BOOL COverlayRange::Serialize(BYTE* record, int size) const {
  return SerializeWithKnots(record, size, m_vertical ? 31 : 30, m_corners, 2);
}

BOOL COverlayRange::Deserialize(const BYTE* record, int size, double sx, double sy) {
  int count = 0;
  // Tags start at 1, so the 0 for the old form names no valid tag.
  if (!DeserializeWithKnots(record, size, 0, m_vertical ? 31 : 30, sx, sy, 2, m_corners, &count, nullptr))
    return FALSE;
  m_count = count;
  return TRUE;
}

BOOL COverlayRange::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  if (m_count < 2) return FALSE;
  const double centre = (Along(m_corners[0]) + Along(m_corners[1])) / 2;
  const double size = std::fabs(Along(m_corners[0]) - Along(m_corners[1]));
  // The band has no centre or size across its axis; both are reported as 0.
  if (cx) *cx = m_vertical ? 0 : centre;
  if (cy) *cy = m_vertical ? centre : 0;
  if (width) *width = m_vertical ? 0 : size;
  if (height) *height = m_vertical ? size : 0;
  return TRUE;
}

BOOL COverlayRange::SetCenterSize(double cx, double cy, double width, double height) {
  if (m_count < 2) return FALSE;
  const double centre = m_vertical ? cy : cx, size = m_vertical ? height : width;
  const double old = (Along(m_corners[0]) + Along(m_corners[1])) / 2;
  // The label follows the shift along the axis only. It is computed before the boundaries change,
  // since it needs the old centre.
  if (m_vertical) MoveLabel(0, centre - old);
  else MoveLabel(centre - old, 0);
  // Centre 50 and size 20 give 40 and 60. For a positive size the first corner ends up as the low
  // boundary, whatever the order was before.
  Along(m_corners[0]) = centre - size / 2;
  Along(m_corners[1]) = Along(m_corners[0]) + size;
  return TRUE;
}
