#include "dataserver/overlay/OverlayCircle.h"

#include <algorithm>
#include <cmath>

#include "dataserver/overlay/OverlayEllipse.h"
#include "dataserver/overlay/OverlayLine.h"
#include "dataserver/overlay/ViewMapping.h"

namespace overlay_circle {

namespace {

BOOL Separate(CSafeString& label) { return label.IsEmpty() ? TRUE : label.Append(" ,  "); }
}  // namespace

BOOL BuildLabel(CSafeString& label, int f, const OverlayPoint&, double r, double px, double py) {
  if (f & 1) f = 0x06;
  const double q = 1.5 * (px + py) - std::sqrt(px * py);
  if ((f & 0x02) && (!Separate(label) || !label.AppendFormat("l = %0.2lf \xC2\xB5m", kOverlayPi * r * q * 1e6))) return FALSE;
  if ((f & 0x04) &&
      (!Separate(label) || !label.AppendFormat("A = %0.2lf \xC2\xB5m x \xC2\xB5m", std::fabs(kOverlayPi * r * r * px * py) * 1e12)))
    return FALSE;
  if ((f & 0x08) && (!Separate(label) || !label.AppendFormat("R = %0.2lf \xC2\xB5m", r * q / 2 * 1e6))) return FALSE;
  return TRUE;
}

double Distance(const OverlayPoint& point, const CViewMapping* mapping, const OverlayPoint& c, double r) {
  if (!mapping) return std::fabs(PointDistance(point, c) - r);
  const OverlayPoint top = MapToWindow(mapping, OverlayPoint{c.x, c.y - r});
  const OverlayPoint right = MapToWindow(mapping, OverlayPoint{c.x + r, c.y});
  const OverlayPoint bottom = MapToWindow(mapping, OverlayPoint{c.x, c.y + r});
  const OverlayPoint left = MapToWindow(mapping, OverlayPoint{c.x - r, c.y});
  OverlayPoint p[13];
  ComputeBezierPoints(top, right, bottom, left, p);
  return DistanceToBezierChain(p, 4, point);
}

RECT Box(const OverlayPoint& c, double r) {
  const LONG x = TruncToLong(c.x), y = TruncToLong(c.y);
  const int64_t big = TruncToLong(std::ceil(r));
  return RECT{MovedLong(x, -big - 1), MovedLong(y, -big - 1), MovedLong(x, big + 1), MovedLong(y, big + 1)};
}

BOOL Raster(HDC hdc, double sx, double sy, double ox, double oy, const OverlayPoint& c, double r, int* seedX,
            int* seedY) {
  const int left = TruncToLong((c.x - r) * sx + ox), top = TruncToLong(oy + sy * (c.y - r));
  const int right = TruncToLong(ox + sx * (c.x + r)), bottom = TruncToLong(oy + sy * (c.y + r));
  if (!Ellipse(hdc, left, top, right, bottom)) return FALSE;
  if (seedX) *seedX = left;
  if (seedY) *seedY = TruncToLong((top + bottom) * 0.5);
  return TRUE;
}

void Rescale(OverlayPoint* knots, int count, OverlayPoint* label, double oldX, double oldY, double oldW, double oldH,
             double cx, double cy, double width, double height) {
  label->x += cx - oldX, label->y += cy - oldY;
  const double gx = std::fabs(oldW) >= 0.001 ? width / oldW : 1, gy = std::fabs(oldH) >= 0.001 ? height / oldH : 1;
  for (int i = 0; i < count; ++i) knots[i] = OverlayPoint{cx + gx * (knots[i].x - oldX), cy + gy * (knots[i].y - oldY)};
}

}  // namespace overlay_circle

COverlayCircle::COverlayCircle() : COverlayElement(kCreateByDrag, kKindCircle) {}

BOOL COverlayCircle::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                                   const RECT&) const {
  if (!m_complete || m_count < 2) return FALSE;
  return overlay_circle::Raster(hdc, sx, sy, ox, oy, m_knots[0], Radius(), seedX, seedY);
}

BOOL COverlayCircle::GetMaskRect(RECT* rect) const {
  if (m_count < 2 || !rect) return FALSE;
  *rect = overlay_circle::Box(m_knots[0], Radius());
  return TRUE;
}

BOOL COverlayCircle::UpdateLabel() {
  m_labelText.Empty();
  if (!m_complete || m_pixelSize[0] * m_pixelSize[1] < 1e-40) return TRUE;
  return overlay_circle::BuildLabel(m_labelText, m_measureFlags, m_knots[0], Radius(), m_pixelSize[0], m_pixelSize[1]);
}

BOOL COverlayCircle::AddKnot(const OverlayPoint* point, int* finished) {
  if (!point || m_count >= 2) return RefuseKnot();
  if (m_count == 0) PlaceLabel(*point);
  m_knots[m_count++] = *point;
  m_complete = m_count > 1;
  if (finished) *finished = m_complete;
  return TRUE;
}

BOOL COverlayCircle::SetKnot(int knot, const OverlayPoint& point) {
  if (m_count == 0 || knot > 2 || knot < 0) return RefuseKnotMove();
  if (m_count == 1) m_knots[0] = point;
  else m_knots[(knot == 0 ? m_count : knot) - 1] = point;
  if (m_measureFlags) UpdateLabel();
  return TRUE;
}

BOOL COverlayCircle::Move(double dx, double dy) {
  if (!m_labelGrabbed)
    for (int i = 0; i < m_count; ++i) m_knots[i].x += dx, m_knots[i].y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

int COverlayCircle::HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) {
  OverlayPoint w[2];
  for (int i = 0; i < m_count; ++i) w[i] = MapToWindow(mapping, m_knots[i]);
  return NearestKnot(w, m_count, point, m_hitTolerance, distance);
}

double COverlayCircle::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  const double d = m_count >= 2 ? overlay_circle::Distance(point, mapping, m_knots[0], Radius())
                                : m_count == 1 ? PointDistance(point, MapToWindow(mapping, m_knots[0])) : 1e10;
  return HitTestLabel(point, mapping, d);
}

void COverlayCircle::GetUpdateRect(RECT* rect, BOOL) {
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  *rect = EmptyRect();
  if (m_count == 1) UniteKnotBox(rect, m_knots[0]);
  if (m_count == 2) *rect = overlay_circle::Box(m_knots[0], Radius());
}

BOOL COverlayCircle::GetKnot(int index, OverlayPoint* out) const {
  if (index < 0 || index > 1 || !out) return FALSE;
  *out = m_knots[index];
  return TRUE;
}

BOOL COverlayCircle::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  if (m_count == 2) {
    const double r = Radius();
    const OverlayPoint& c = m_knots[0];
    DrawEllipse(hdc, MapToWindow(mapping, OverlayPoint{c.x - r, c.y - r}), MapToWindow(mapping, OverlayPoint{c.x + r, c.y + r}));
  }
  if (selected)
    for (int i = 0; i < m_count; ++i) DrawKnotHandle(hdc, MapToWindow(mapping, m_knots[i]));
  return TRUE;
}

int COverlayCircle::GetRecordSize() const { return 240; }

BOOL COverlayCircle::Serialize(BYTE* record, int size) const {
  return SerializeWithKnots(record, size, 24, m_knots, 2);
}

BOOL COverlayCircle::Deserialize(const BYTE* record, int size, double sx, double sy) {
  int count = 0;
  if (!DeserializeWithKnots(record, size, 5, 24, sx, sy, 2, m_knots, &count, nullptr)) return FALSE;
  m_count = count;
  return TRUE;
}

BOOL COverlayCircle::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  if (m_count < 2) return FALSE;
  if (cx) *cx = m_knots[0].x;
  if (cy) *cy = m_knots[0].y;
  if (width) *width = 2 * Radius();
  if (height) *height = 2 * Radius();
  return TRUE;
}

BOOL COverlayCircle::SetCenterSize(double cx, double cy, double width, double height) {
  double oldX, oldY, oldW, oldH;
  if (!GetCenterSize(&oldX, &oldY, &oldW, &oldH)) return FALSE;
  overlay_circle::Rescale(m_knots, 2, &m_labelPosition, oldX, oldY, oldW, oldH, cx, cy, width, height);
  return TRUE;
}

BOOL COverlayCircle::IsRegion() const { return m_complete; }

BOOL COverlayCircle::IsCircle() const { return TRUE; }
