/*
 * Stores a rectangle as two opposite corners in any order and derives the other two when they are
 * needed. AddKnot places the corners and sets m_complete with the second; SetKnot then edits by
 * corner number, in the order that Corners produces. Since the corners may be swapped, code that
 * needs left, top or a size takes minima, maxima or absolute values. Drawing and hit tests map to
 * the window first, while measuring and masks use image coordinates.
 */
#include "dataserver/overlay/OverlayRectangle.h"

#include <algorithm>
#include <cmath>

#include "dataserver/overlay/OverlayLine.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

COverlayRectangle::COverlayRectangle() : COverlayRectangle(kCreateByDrag) {}

// Lets a derived shape choose how it is created, as COverlayRange does, while it remains of the
// rectangle kind.
COverlayRectangle::COverlayRectangle(int creationStyle) : COverlayElement(creationStyle, kKindRectangle) {}

// Goes around the outline: the first corner, the one level with it, the second corner, the one
// level with that. SetKnot depends on this order.
void COverlayRectangle::Corners(OverlayPoint out[4]) const {
  const OverlayPoint& a = m_corners[0];
  const OverlayPoint& b = m_corners[1];
  out[0] = a, out[1] = OverlayPoint{b.x, a.y}, out[2] = b, out[3] = OverlayPoint{a.x, b.y};
}

BOOL COverlayRectangle::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                                      const RECT&) const {
  if (!m_complete || m_count < 2) return FALSE;
  const double minX = std::min(m_corners[0].x, m_corners[1].x), maxX = std::max(m_corners[0].x, m_corners[1].x);
  const double minY = std::min(m_corners[0].y, m_corners[1].y), maxY = std::max(m_corners[0].y, m_corners[1].y);
  // Left and top move out by one pixel so that the lines surround the area: x from 10 to 20 at
  // scale 1 draws at 9 and 20 and encloses exactly 10 columns.
  const int left = TruncToLong(minX * sx - 1 + ox), top = TruncToLong(minY * sy - 1 + oy);
  const int right = TruncToLong(ox + sx * maxX), bottom = TruncToLong(oy + sy * maxY);
  MoveToEx(hdc, left, top, nullptr);
  LineTo(hdc, right, top);
  LineTo(hdc, right, bottom);
  LineTo(hdc, left, bottom);
  LineTo(hdc, left, top);
  if (seedX) *seedX = left;
  if (seedY) *seedY = top;
  return TRUE;
}

// The box is widened on all sides, by 2 at the left and top and by 1 at the right and bottom,
// after sorting the corners.
BOOL COverlayRectangle::GetMaskRect(RECT* rect) const {
  if (!m_complete || m_count < 2 || !rect) return FALSE;
  *rect = RECT{TruncMoved(std::min(m_corners[0].x, m_corners[1].x), -2),
               TruncMoved(std::min(m_corners[0].y, m_corners[1].y), -2),
               TruncMoved(std::max(m_corners[0].x, m_corners[1].x), 1),
               TruncMoved(std::max(m_corners[0].y, m_corners[1].y), 1)};
  return TRUE;
}

BOOL COverlayRectangle::UpdateLabel() {
  int f = m_measureFlags;
  // Bit 1 stands for the default pair, length and area, and overrides the single choices.
  if (f & 1) f = 0x06;
  m_labelText.Empty();
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  if (!m_complete || px * py < 1e-40) return TRUE;
  const double dx = m_corners[1].x - m_corners[0].x, dy = m_corners[1].y - m_corners[0].y;
  // The length is the perimeter. With 1e-7 m pixels, dx = 30 and dy = -20 give sides of 3 and 2
  // micrometres, so the label reads l = 10.00 and the area below 6.00.
  if ((f & 0x02) &&
      !m_labelText.Format("l = %0.2lf \xC2\xB5m", (std::fabs(px * dx) + std::fabs(py * dy)) * 2 * 1e6))
    return FALSE;
  if ((f & 0x04) && (!AppendLabelSeparator() ||
                     !m_labelText.AppendFormat("A = %0.2lf \xC2\xB5m x \xC2\xB5m", std::fabs(dy * dx * px * py) * 1e12)))
    return FALSE;
  if ((f & 0x20) && (!AppendLabelSeparator() || !m_labelText.AppendFormat("w = %0.2lf \xC2\xB5m", std::fabs(dx) * px * 1e6)))
    return FALSE;
  if ((f & 0x40) && (!AppendLabelSeparator() || !m_labelText.AppendFormat("h = %0.2lf \xC2\xB5m", std::fabs(dy) * py * 1e6)))
    return FALSE;
  return TRUE;
}

BOOL COverlayRectangle::AddKnot(const OverlayPoint* point, int* finished) {
  // A third corner is refused, which also keeps m_count within the array.
  if (!point || m_count >= 2) return RefuseKnot();
  if (m_count == 0) PlaceLabel(*point);
  m_corners[m_count++] = *point;
  m_complete = m_count > 1;
  if (finished) *finished = m_complete;
  return TRUE;
}

BOOL COverlayRectangle::SetKnot(int knot, const OverlayPoint& point) {
  if (knot == 0) knot = m_count;
  if (m_count == 0 || knot > 4 || knot < 0) return RefuseKnotMove();
  if (m_count == 1 || knot == 1) {
    m_corners[0] = point;
  } else if (knot == 2) {
    // Corner 2 shares its x with the second stored corner and its y with the first, so each gives
    // up one coordinate. With corners (0, 0) and (10, 5), moving it to (12, 1) gives (0, 1) and
    // (12, 5), and the opposite corner (0, 5) stays.
    m_corners[1].x = point.x, m_corners[0].y = point.y;
  } else if (knot == 3) {
    m_corners[1] = point;
  } else {
    m_corners[0].x = point.x, m_corners[1].y = point.y;
  }
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

BOOL COverlayRectangle::Move(double dx, double dy) {
  // A grabbed label moves alone; otherwise the placed corners and the label shift together.
  if (!m_labelGrabbed)
    for (int i = 0; i < m_count; ++i) m_corners[i].x += dx, m_corners[i].y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

int COverlayRectangle::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  OverlayPoint corners[4];
  Corners(corners);
  OverlayPoint w[4];
  // With one corner placed the other three would be built from a second corner not yet set, so
  // just the first is tested.
  const int n = m_count == 0 ? 0 : m_count == 1 ? 1 : 4;
  for (int i = 0; i < n; ++i) w[i] = MapToWindow(mapping, corners[i]);
  return NearestKnot(w, n, point, m_hitTolerance, distance);
}

// Measures to the outline, so a point deep inside counts as far away. In a 100 by 50 box at the
// origin, (90, 25) is 10 from the right edge.
double COverlayRectangle::OutlineDistance(const OverlayPoint& p, const CViewMapping* mapping) const {
  const OverlayPoint a = MapToWindow(mapping, m_corners[0]), b = MapToWindow(mapping, m_corners[1]);
  const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom)
    return std::min(std::min(p.x - left, right - p.x), std::min(p.y - top, bottom - p.y));
  // Outside, an axis on which the point lies within the box adds 0, and beyond a corner both add
  // up: (103, 54) is 3 and 4 away, which gives 5.
  const double dx = p.x < left ? left - p.x : p.x > right ? p.x - right : 0;
  const double dy = p.y < top ? top - p.y : p.y > bottom ? p.y - bottom : 0;
  return std::hypot(dx, dy);
}

double COverlayRectangle::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  return HitTestLabel(point, mapping, OutlineDistance(point, mapping));
}

void COverlayRectangle::GetUpdateRect(RECT* rect, BOOL) {
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  *rect = EmptyRect();
  for (int i = 0; i < m_count; ++i) UniteKnotBox(rect, m_corners[i]);
}

// The index counts the two stored corners from 0, unlike the corner numbers 1 to 4 of SetKnot.
BOOL COverlayRectangle::GetKnot(int index, OverlayPoint* out) const {
  if (index < 0 || index > 1 || !out) return FALSE;
  *out = m_corners[index];
  return TRUE;
}

void COverlayRectangle::DrawOutline(HDC hdc, const CViewMapping* mapping) const {
  if (m_count < 2) return;
  OverlayPoint c[4];
  Corners(c);
  for (OverlayPoint& p : c) p = MapToWindow(mapping, p);
  // The modulo leads the fourth side back to the first corner.
  for (int i = 0; i < 4; ++i) DrawSegment(hdc, c[i], c[(i + 1) % 4]);
}

void COverlayRectangle::DrawHandles(HDC hdc, const CViewMapping* mapping) const {
  OverlayPoint c[4];
  Corners(c);
  // Same count as in HitKnot, so the handles shown are the corners that can be grabbed.
  const int n = m_count == 0 ? 0 : m_count == 1 ? 1 : 4;
  for (int i = 0; i < n; ++i) DrawKnotHandle(hdc, MapToWindow(mapping, c[i]));
}

BOOL COverlayRectangle::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  DrawOutline(hdc, mapping);
  if (selected) DrawHandles(hdc, mapping);
  return TRUE;
}

// 208 bytes up to the knots plus two knots of 16 bytes.
int COverlayRectangle::GetRecordSize() const { return 240; }

BOOL COverlayRectangle::Serialize(BYTE* record, int size) const {
  return SerializeWithKnots(record, size, 18, m_corners, 2);
}

BOOL COverlayRectangle::Deserialize(const BYTE* record, int size, double sx, double sy) {
  int count = 0;
  if (!DeserializeWithKnots(record, size, 3, 18, sx, sy, 2, m_corners, &count, nullptr)) return FALSE;
  // m_count changes only after the record was read successfully.
  m_count = count;
  return TRUE;
}

BOOL COverlayRectangle::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  if (m_count < 2) return FALSE;
  if (cx) *cx = (m_corners[0].x + m_corners[1].x) / 2;
  if (cy) *cy = (m_corners[0].y + m_corners[1].y) / 2;
  if (width) *width = std::fabs(m_corners[1].x - m_corners[0].x);
  if (height) *height = std::fabs(m_corners[1].y - m_corners[0].y);
  return TRUE;
}

BOOL COverlayRectangle::SetCenterSize(double cx, double cy, double width, double height) {
  double oldX, oldY;
  if (!GetCenterSize(&oldX, &oldY, nullptr, nullptr)) return FALSE;
  // The label moves by the shift of the centre, so this needs the old centre and comes before the
  // corners are replaced.
  MoveLabel(cx - oldX, cy - oldY);
  // Centre (50, 40) with size 20 by 10 gives (40, 35) and (60, 45). Any earlier swapped order of
  // the corners is lost.
  m_corners[0] = OverlayPoint{cx - width / 2, cy - height / 2};
  m_corners[1] = OverlayPoint{m_corners[0].x + width, m_corners[0].y + height};
  return TRUE;
}

// There is no area to speak of until the second corner is placed.
BOOL COverlayRectangle::IsRegion() const { return m_complete; }
