/*
 * Implements a marker with one real knot, its centre, which two AddKnot calls place and complete.
 * Centre and spot size are image pixels and grow with the zoom, while the arm length is in window
 * pixels and does not. Hit-testing therefore maps the centre and spot to the window first and adds
 * the arms there. Only the spot counts as area; the arms take no part in the raster outline or
 * mask box.
 */
#include "dataserver/overlay/OverlayCrossHair.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataserver/overlay/OverlayBytes.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

using namespace overlay_bytes;

COverlayCrossHair::COverlayCrossHair() : COverlayElement(kCreateByDrag, kKindCrossHair) {}

BOOL COverlayCrossHair::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                                      const RECT&) const {
  if (m_count < 1 || !m_complete) return FALSE;
  // With a spot of 10 at x = 50, scale 1 and offset 0, h is 6.1 and the box runs from 43 to 56
  // after truncation.
  const double h = m_spotSize / 2 + 1.1;
  const int left = TruncToLong((m_centre.x - h) * sx + ox), top = TruncToLong(oy + sy * (m_centre.y - h));
  const int right = TruncToLong(ox + sx * (m_centre.x + h)), bottom = TruncToLong(oy + sy * (m_centre.y + h));
  if (!Ellipse(hdc, left, top, right, bottom)) return FALSE;
  // The ellipse touches its box at the left edge half way down, so the seed lies on the drawn
  // outline.
  if (seedX) *seedX = left;
  if (seedY) *seedY = TruncToLong((top + bottom) * 0.5);
  return TRUE;
}

BOOL COverlayCrossHair::GetMaskRect(RECT* rect) const {
  if (m_count < 1 || !m_complete || !rect) return FALSE;
  const double h = m_spotSize / 2;
  *rect = RECT{TruncMoved(m_centre.x - h, -2), TruncMoved(m_centre.y - h, -2), TruncMoved(m_centre.x + h, 1),
               TruncMoved(m_centre.y + h, 1)};
  return TRUE;
}

// There is nothing to measure, so the label text stays as it is, for instance a number set
// earlier.
BOOL COverlayCrossHair::UpdateLabel() { return TRUE; }

BOOL COverlayCrossHair::AddKnot(const OverlayPoint* point, int* finished) {
  if (!point || m_count >= 2) return RefuseKnot();
  if (m_count == 0) PlaceLabel(*point);
  // Must be read before the count is set: the first point leaves the element incomplete, the
  // second replaces the centre and completes it. The count stays 1 throughout.
  m_complete = m_count > 0;
  m_centre = *point;
  m_count = 1;
  if (finished) *finished = m_complete;
  return TRUE;
}

BOOL COverlayCrossHair::SetKnot(int knot, const OverlayPoint& point) {
  // Knots 0, 1 and 2 all stand for the centre.
  if (m_count == 0 || knot > 2 || knot < 0) return RefuseKnotMove();
  // The offset needs the old centre, so the label moves before the centre is overwritten.
  MoveLabel(point.x - m_centre.x, point.y - m_centre.y);
  m_centre = point;
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

BOOL COverlayCrossHair::Move(double dx, double dy) {
  if (!m_labelGrabbed && m_count > 0) m_centre.x += dx, m_centre.y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

// The diameter is the mapped x distance between the centre and a point one spot size to its right,
// so it follows the horizontal scale: a spot of 10 at zoom 2 gives 20.
void COverlayCrossHair::Measure(const OverlayPoint& point, const CViewMapping* mapping, OverlayPoint* centre,
                                double* spot, double* distance) const {
  *centre = MapToWindow(mapping, m_centre);
  *spot = mapping ? MapToWindow(mapping, OverlayPoint{m_centre.x + m_spotSize, m_centre.y}).x - centre->x : m_spotSize;
  *distance = PointDistance(point, *centre);
}

// Both points must be window coordinates, because the arm length is added to them unscaled.
double COverlayCrossHair::ArmDistance(const OverlayPoint& p, const OverlayPoint& m) const {
  const double l = m_armLength;
  return std::min(DistanceToSegment({m.x - l, m.y}, {m.x + l, m.y}, p), DistanceToSegment({m.x, m.y - l}, {m.x, m.y + l}, p));
}

int COverlayCrossHair::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  double out = 1e20;
  int hit = 0;
  if (m_count > 0) {
    OverlayPoint m;
    double s, e;
    Measure(point, mapping, &m, &s, &e);
    const double t = m_hitTolerance;
    if (e < s / 2) {
      out = 0, hit = 1;
    } else if (e < s / 2 + t) {
      out = e - t, hit = 1;
    } else {
      // Outside the spot and its tolerance ring, an arm still grabs the centre knot when it is
      // near enough.
      const double nearest = std::min(e, ArmDistance(point, m));
      if (nearest <= t) out = nearest, hit = 1;
    }
  }
  if (distance) *distance = out;
  return hit;
}

double COverlayCrossHair::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  if (m_count == 0) return HitTestLabel(point, mapping, 1e10);
  OverlayPoint m;
  double s, e;
  Measure(point, mapping, &m, &s, &e);
  if (e < s / 2) return 0;
  if (e < s / 2 + m_hitTolerance) return e - m_hitTolerance;
  return HitTestLabel(point, mapping, std::min(e, ArmDistance(point, m)));
}

void COverlayCrossHair::GetUpdateRect(RECT* rect, BOOL) {
  *rect = LabelShown() || m_count > 0 ? UnboundedRect() : EmptyRect();
}

BOOL COverlayCrossHair::GetKnot(int index, OverlayPoint* out) const {
  // Indices 0 and 1 both give the centre; index 2 fails, which ends loops such as HasFiniteKnots.
  if (index < 0 || index > 1 || !out) return FALSE;
  *out = m_centre;
  return TRUE;
}

BOOL COverlayCrossHair::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  if (m_count == 0) return TRUE;
  const OverlayPoint m = MapToWindow(mapping, m_centre);
  const double l = m_armLength;
  // Selection shows as arms one pixel thicker instead of knot handles.
  const int width = m_lineWidth + (selected ? 1 : 0);
  DrawLineWithPen(hdc, {m.x - l, m.y}, {m.x + l, m.y}, m_colour, width);
  DrawLineWithPen(hdc, {m.x, m.y - l}, {m.x, m.y + l}, m_colour, width);
  const double h = m_spotSize / 2;
  // The corners are offset in image pixels and then mapped, so the circle scales with the view.
  DrawEllipse(hdc, MapToWindow(mapping, {m_centre.x - h, m_centre.y - h}), MapToWindow(mapping, {m_centre.x + h, m_centre.y + h}));
  return TRUE;
}

// 204 bytes of common header, a 4-byte count and four 8-byte doubles: 204 + 4 + 32 = 240.
int COverlayCrossHair::GetRecordSize() const { return 240; }

BOOL COverlayCrossHair::Serialize(BYTE* record, int size) const {
  if (size < 240 || !COverlayElement::Serialize(record, size)) return FALSE;
  std::memset(record + 204, 0, 240 - 204);
  // The tag and size go in after the base call, so that they replace whatever it put in those
  // bytes.
  PutInt(record + 0, 32);
  PutInt(record + 4, 240);
  PutInt(record + 204, m_count);
  PutDouble(record + 208, m_centre.x);
  PutDouble(record + 216, m_centre.y);
  PutDouble(record + 224, m_spotSize);
  PutDouble(record + 232, m_armLength);
  return TRUE;
}

BOOL COverlayCrossHair::Deserialize(const BYTE* record, int size, double sx, double sy) {
  if (!ReadHeader(record, size, sx, sy)) return FALSE;
  if (size < 240) return Fault("the record is shorter than its kind's record"), FALSE;
  const int count = GetInt(record + 204);
  // Only the centre is scaled; spot size and arm length are taken as stored.
  const OverlayPoint centre{GetDouble(record + 208) * sx, GetDouble(record + 216) * sy};
  const double spot = GetDouble(record + 224), arm = GetDouble(record + 232);
  // Checked after scaling and before any assignment below, so a refused record leaves the centre,
  // spot and arms unchanged, though the common header has already been read.
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(spot) || !std::isfinite(arm))
    return Fault("the record's cross hair is not given in finite numbers"), FALSE;
  // Any positive stored count becomes 1, the largest this element uses.
  m_count = count > 0 ? 1 : 0;
  m_centre = centre;
  m_spotSize = spot;
  m_armLength = arm;
  return TRUE;
}

BOOL COverlayCrossHair::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  if (m_count == 0) return FALSE;
  if (cx) *cx = m_centre.x;
  if (cy) *cy = m_centre.y;
  if (width) *width = m_spotSize;
  if (height) *height = m_spotSize;
  return TRUE;
}

BOOL COverlayCrossHair::SetCenterSize(double cx, double cy, double width, double height) {
  if (m_count == 0) return FALSE;
  MoveLabel(cx - m_centre.x, cy - m_centre.y);
  m_centre = OverlayPoint{cx, cy};
  // The spot is round, so the two sizes are averaged: 10 by 14 gives 12.
  m_spotSize = (width + height) / 2;
  return TRUE;
}

BOOL COverlayCrossHair::IsRegion() const { return m_complete; }
