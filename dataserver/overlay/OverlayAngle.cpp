#include "dataserver/overlay/OverlayAngle.h"

#include <algorithm>
#include <cmath>

#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"

COverlayAngle::COverlayAngle() : COverlayThreeKnots(kKindAngle) {}

BOOL COverlayAngle::UpdateLabel() {
  m_labelText.Empty();
  if (!(m_measureFlags & (1 | 0x10)) || m_count < 3 || m_pixelSize[0] * m_pixelSize[1] < 1e-40) return TRUE;
  const OverlayPoint& v = m_knots[1];
  const OverlayPoint a{m_knots[0].x - v.x, m_knots[0].y - v.y}, d{m_knots[2].x - v.x, m_knots[2].y - v.y};
  double x = d.x * a.x + d.y * a.y, y = a.y * d.x - d.y * a.x;
  if (std::fabs(x) < 1e-10 && std::fabs(y) < 1e-10) x = 1;
  return m_labelText.Format("%.1lf \xC2\xB0", std::fabs(std::atan2(y, x)) * 180.0 / 3.14159265358979323846);
}

double COverlayAngle::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  if (m_count < 2) return 1e10;
  const OverlayPoint first = MapToWindow(mapping, m_knots[0]), vertex = MapToWindow(mapping, m_knots[1]);
  double d = DistanceToSegment(first, vertex, point);
  if (m_count >= 3) d = std::min(d, DistanceToSegment(vertex, MapToWindow(mapping, m_knots[2]), point));
  return HitTestLabel(point, mapping, d);
}

BOOL COverlayAngle::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  if (m_count >= 2) DrawSegment(hdc, MapToWindow(mapping, m_knots[0]), MapToWindow(mapping, m_knots[1]));
  if (m_count >= 3) DrawSegment(hdc, MapToWindow(mapping, m_knots[1]), MapToWindow(mapping, m_knots[2]));
  if (selected) DrawKnotHandles(hdc, mapping);
  return TRUE;
}

BOOL COverlayAngle::Serialize(BYTE* record, int size) const { return SerializeKnots(record, size, 28); }

BOOL COverlayAngle::Deserialize(const BYTE* record, int size, double sx, double sy) {
  return DeserializeKnots(record, size, 28, sx, sy);
}
