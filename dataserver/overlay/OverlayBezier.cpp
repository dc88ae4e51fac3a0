#include "dataserver/overlay/OverlayBezier.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "dataserver/foundation/CurveNumerics.h"
#include "dataserver/overlay/OverlayEllipse.h"
#include "dataserver/overlay/ViewMapping.h"

COverlayBezier::COverlayBezier() { m_kindName = kKindBezier; }

BOOL COverlayBezier::Spline(const std::vector<OverlayPoint>& knots, bool closed, std::vector<OverlayPoint>* out) {
  const int n = static_cast<int>(knots.size());
  if (n < (closed ? 3 : 2)) return FALSE;
  std::vector<CDoublePoint> in(knots.size());
  for (size_t i = 0; i < knots.size(); ++i) in[i] = CDoublePoint{knots[i].x, knots[i].y};
  double* chain = closed ? CalcClosedCubicSpline(n, in.data()) : CalcCubicSpline(n, in.data());
  if (!chain) return FALSE;
  const size_t points = closed ? 3 * static_cast<size_t>(n) + 1 : 3 * static_cast<size_t>(n) - 2;
  try {
    out->resize(points);
  } catch (const std::bad_alloc&) {
    std::free(chain);
    return FALSE;
  }
  for (size_t i = 0; i < points; ++i) (*out)[i] = OverlayPoint{chain[2 * i], chain[2 * i + 1]};
  std::free(chain);
  return TRUE;
}

BOOL COverlayBezier::RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                                   const RECT&) const {
  std::vector<OverlayPoint> p;
  if (!IsClosedShape() || !Spline(m_knots, true, &p)) return FALSE;
  std::vector<POINT> q(p.size());
  for (size_t i = 0; i < p.size(); ++i) q[i] = POINT{TruncToLong(ox + sx * p[i].x), TruncToLong(oy + sy * p[i].y)};
  if (!PolyBezier(hdc, q.data(), static_cast<DWORD>(q.size()))) return FALSE;
  if (seedX) *seedX = q[0].x;
  if (seedY) *seedY = q[0].y;
  return TRUE;
}

BOOL COverlayBezier::GetMaskRect(RECT* rect) const {
  std::vector<OverlayPoint> p;
  if (!rect || !IsClosedShape() || m_knots.size() <= 2 || !Spline(m_knots, true, &p)) return FALSE;
  *rect = EmptyRect();
  for (const OverlayPoint& q : p) UniteKnotBox(rect, q);
  return TRUE;
}

BOOL COverlayBezier::ComputeCurveLength(double* metres) const {
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  if (m_knots.size() < 2 || !metres) return FALSE;
  if (m_knots.size() == 2) {
    *metres = ScaledDistance(m_knots[0], m_knots[1], px, py);
    return TRUE;
  }
  std::vector<OverlayPoint> p;
  if (!Spline(m_knots, IsClosedShape(), &p)) return FALSE;
  double total = 0;
  for (size_t i = 0; i + 3 < p.size(); i += 3) total += BezierSegmentLength(&p[i], px, py);
  *metres = total;
  return TRUE;
}

BOOL COverlayBezier::UpdateLabel() {
  int f = m_measureFlags;
  if (f & 1) f = 0x06;
  m_labelText.Empty();
  const double px = m_pixelSize[0], py = m_pixelSize[1];
  if (px * py < 1e-40) return TRUE;
  double area = 0, length = 0;
  const bool hasArea = IsClosedShape() && ComputeAreaByRaster(&area);
  const bool hasLength = ComputeCurveLength(&length) != FALSE;
  if (!hasLength && !hasArea) return FALSE;
  if (hasLength && (f & 0x02) &&
      (!AppendLabelSeparator() || !m_labelText.AppendFormat("l = %0.2lf \xC2\xB5m", length * 1e6)))
    return FALSE;
  if (hasArea && (f & 0x04) &&
      (!AppendLabelSeparator() || !m_labelText.AppendFormat("A = %0.2lf \xC2\xB5m x \xC2\xB5m", area * px * py * 1e12)))
    return FALSE;
  return TRUE;
}

double COverlayBezier::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  if (m_knots.empty()) return 1e10;
  std::vector<OverlayPoint> w, p;
  if (!WindowKnots(mapping, &w)) return 1e10;
  if (mapping)
    for (size_t i = 0; i < m_knots.size(); ++i) w[i] = MapToWindow(mapping, m_knots[i]);
  else
    w = m_knots;
  if (!Spline(w, m_closed != FALSE, &p)) return 1e10;
  const int segments = static_cast<int>((p.size() - 1) / 3);
  return HitTestLabel(point, mapping, DistanceToBezierChain(p.data(), segments, point));
}

void COverlayBezier::GetUpdateRect(RECT* rect, BOOL) {
  if (LabelShown()) {
    *rect = UnboundedRect();
    return;
  }
  *rect = EmptyRect();
  if (m_knots.empty()) return;
  std::vector<OverlayPoint> p;
  if (!Spline(m_knots, IsClosedShape(), &p)) {
    *rect = RECT{0, 0, 32000, 32000};
    return;
  }
  for (const OverlayPoint& q : p) UniteKnotBox(rect, q);
  const size_t n = m_knots.size();
  if (!m_closed && m_arrow && n >= 2) {
    OverlayPoint one, two;
    GetArrowHeadPoints(p[3 * n - 5], p[3 * n - 3], &one, &two);
    UniteKnotBox(rect, one);
    UniteKnotBox(rect, two);
  }
}

BOOL COverlayBezier::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  if (!DrawLabel(hdc, mapping)) return FALSE;
  std::vector<OverlayPoint> w, p;
  if (!WindowKnots(mapping, &w)) return FALSE;
  if (mapping)
    for (size_t i = 0; i < m_knots.size(); ++i) w[i] = MapToWindow(mapping, m_knots[i]);
  else
    w = m_knots;
  if (!Spline(w, IsClosedShape(), &p)) return COverlayPolyline::Draw(hdc, mapping, selected);
  DrawBezier(hdc, p.data(), static_cast<int>(p.size()));
  const size_t n = m_knots.size();
  if (m_arrow && n > 1) {
    const OverlayPoint from = MapToImage(mapping, p[3 * n - 5]), to = MapToImage(mapping, p[3 * n - 3]);
    DrawArrowHead(hdc, mapping, from, to);
  }
  if (selected) DrawHandles(hdc, w);
  return TRUE;
}

BOOL COverlayBezier::GetCenterSize(double* cx, double* cy, double* width, double* height) const {
  std::vector<OverlayPoint> p;
  if (!IsClosedShape() || m_knots.size() <= 2 || !Spline(m_knots, true, &p)) return FALSE;
  double minX = p[0].x, maxX = minX, minY = p[0].y, maxY = minY;
  for (const OverlayPoint& q : p) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  if (cx) *cx = (minX + maxX) / 2;
  if (cy) *cy = (minY + maxY) / 2;
  if (width) *width = maxX - minX;
  if (height) *height = maxY - minY;
  return TRUE;
}
