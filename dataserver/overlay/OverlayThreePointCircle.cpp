/*
 * Derives a circle from three knots and hands its centre and radius to the overlay_circle helpers
 * for the outline, mask box, label and hit distance. The circle is not stored: GetCircle computes
 * it anew from the knots, so a moved knot takes effect at once. Without a circle, drawing and hit
 * testing fall back to lines between the knots, and the outline and mask are refused.
 */
#include "dataserver/overlay/OverlayThreePointCircle.h"

#include <algorithm>
#include <cmath>

#include "dataserver/overlay/OverlayCircle.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

BOOL ComputeCircumcentre(const OverlayPoint& p1, const OverlayPoint& p2, const OverlayPoint& p3, OverlayPoint* centre) {
  // This is twice the triangle's signed area, and so zero for points on one line; the centre is
  // then left unwritten. The points (0, 0), (4, 0) and (0, 2) give d = 8 and the centre (32 / 16,
  // 16 / 16) = (2, 1).
  const double d = p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y);
  if (std::fabs(d) < 1e-10) return FALSE;
  const double s1 = p1.x * p1.x + p1.y * p1.y, s2 = p2.x * p2.x + p2.y * p2.y, s3 = p3.x * p3.x + p3.y * p3.y;
  centre->x = (s1 * (p2.y - p3.y) + s2 * (p3.y - p1.y) + s3 * (p1.y - p2.y)) / (2 * d);
  centre->y = (s1 * (p3.x - p2.x) + s2 * (p1.x - p3.x) + s3 * (p2.x - p1.x)) / (2 * d);
  return TRUE;
}

COverlayThreePointCircle::COverlayThreePointCircle() : COverlayThreeKnots(kKindCircle) {}

BOOL COverlayThreePointCircle::GetCircle(OverlayPoint* centre, double* radius) const {
  OverlayPoint c;
  if (m_count < 3 || !ComputeCircumcentre(m_knots[0], m_knots[1], m_knots[2], &c)) return FALSE;
  if (centre) *centre = c;
  // The centre is equally far from all three knots, so any of them would give the radius.
  if (radius) *radius = PointDistance(m_knots[1], c);
  return TRUE;
}

BOOL COverlayThreePointCircle::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX,
                                             int* seedY, const RECT&) const {
  OverlayPoint c;
  double r;
  if (!m_complete || !GetCircle(&c, &r)) return FALSE;
  return overlay_circle::Raster(hdc, sx, sy, ox, oy, c, r, seedX, seedY);
}

BOOL COverlayThreePointCircle::GetMaskRect(RECT* rect) const {
  OverlayPoint c;
  double r;
  if (!rect || !GetCircle(&c, &r)) return FALSE;
  *rect = overlay_circle::Box(c, r);
  return TRUE;
}

BOOL COverlayThreePointCircle::UpdateLabel() {
  m_labelText.Empty();
  OverlayPoint c;
  double r;
  // Without a pixel size there is no physical measure to state; the label stays empty, and that
  // counts as success.
  if (!GetCircle(&c, &r) || m_pixelSize[0] * m_pixelSize[1] < 1e-40) return TRUE;
  return overlay_circle::BuildLabel(m_labelText, m_measureFlags, c, r, m_pixelSize[0], m_pixelSize[1]);
}

double COverlayThreePointCircle::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  OverlayPoint c;
  double r, d = 1e10;
  if (GetCircle(&c, &r)) {
    d = overlay_circle::Distance(point, mapping, c, r);
  } else {
    // The side from the third knot back to the first needs no test: with collinear knots it lies
    // on the other two.
    for (int i = 0; i + 1 < m_count; ++i)
      d = std::min(d, DistanceToSegment(MapToWindow(mapping, m_knots[i]), MapToWindow(mapping, m_knots[i + 1]), point));
  }
  return HitTestLabel(point, mapping, d);
}

void COverlayThreePointCircle::GetUpdateRect(RECT* rect, BOOL) {
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  OverlayPoint c;
  double r;
  if (GetCircle(&c, &r)) {
    *rect = overlay_circle::Box(c, r);
    return;
  }
  *rect = EmptyRect();
  for (int i = 0; i < m_count; ++i) UniteKnotBox(rect, m_knots[i]);
}

BOOL COverlayThreePointCircle::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  OverlayPoint c;
  double r;
  if (m_count == 3) {
    if (GetCircle(&c, &r)) {
      // The corners of the circle's box are mapped rather than its radius, so a mapping with
      // unequal scales gives the matching ellipse.
      DrawEllipse(hdc, MapToWindow(mapping, OverlayPoint{c.x - r, c.y - r}), MapToWindow(mapping, OverlayPoint{c.x + r, c.y + r}));
    } else {
      OverlayPoint w[4];
      // The index modulo 3 repeats the first knot as the fourth point, which closes the triangle.
      for (int i = 0; i < 4; ++i) w[i] = MapToWindow(mapping, m_knots[i % 3]);
      for (int i = 0; i < 3; ++i) DrawSegment(hdc, w[i], w[i + 1]);
    }
  } else if (m_count == 2) {
    DrawSegment(hdc, MapToWindow(mapping, m_knots[0]), MapToWindow(mapping, m_knots[1]));
  }
  if (selected) DrawKnotHandles(hdc, mapping);
  return TRUE;
}

BOOL COverlayThreePointCircle::Serialize(BYTE* record, int size) const { return SerializeKnots(record, size, 29); }

BOOL COverlayThreePointCircle::Deserialize(const BYTE* record, int size, double sx, double sy) {
  return DeserializeKnots(record, size, 29, sx, sy);
}

BOOL COverlayThreePointCircle::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  if (m_count < 3) return FALSE;
  // GetCircle writes nothing when it fails, so these values stand for collinear knots: the first
  // knot as centre and a size of zero, still with TRUE.
  OverlayPoint c = m_knots[0];
  double r = 0;
  GetCircle(&c, &r);
  if (cx) *cx = c.x;
  if (cy) *cy = c.y;
  if (width) *width = 2 * r;
  if (height) *height = 2 * r;
  return TRUE;
}

BOOL COverlayThreePointCircle::SetCenterSize(double cx, double cy, double width, double height) {
  double oldX, oldY, oldW, oldH;
  // The old centre and size must be read before Rescale, which gets the very knots they are
  // computed from.
  if (!GetCenterSize(&oldX, &oldY, &oldW, &oldH)) return FALSE;
  overlay_circle::Rescale(m_knots, 3, &m_labelPosition, oldX, oldY, oldW, oldH, cx, cy, width, height);
  return TRUE;
}

// The null pointers ask only whether a circle exists; a completed triangle of collinear knots is
// no region.
BOOL COverlayThreePointCircle::IsRegion() const { return GetCircle(nullptr, nullptr) && m_complete; }

// Tells the kind and not the state: it holds even before three knots make a circle.
BOOL COverlayThreePointCircle::IsCircle() const { return TRUE; }
