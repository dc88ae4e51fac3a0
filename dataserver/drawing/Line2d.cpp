/*
 * Turns two points into a unit normal and a constant, then measures points and rectangle corners
 * against that line, or against the midpoint when the points nearly coincide.
 */
#include "dataserver/drawing/Line2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

void CLine2d::Set(double x1, double y1, double x2, double y2) {
  // From (0, 0) to (10, 0) the normal is (0, -10), scaled to (0, -1) with constant 0, so
  // Distance(5, 3) is -3.
  m_nx = y2 - y1;
  m_ny = x1 - x2;
  m_c = y1 * (x2 - x1) + x1 * (y1 - y2);
  const double n = m_nx * m_nx + m_ny * m_ny;
  if (n > 1e-10) {
    const double scale = 1.0 / std::sqrt(n);
    m_nx *= scale, m_ny *= scale, m_c *= scale;
    m_degenerate = FALSE;
  } else {
    m_degenerate = TRUE;
    m_cx = (x1 + x2) * 0.5;
    m_cy = (y1 + y2) * 0.5;
  }
}

double CLine2d::Distance(double x, double y) const {
  if (m_degenerate) return std::hypot(x - m_cx, y - m_cy);
  return m_nx * x + m_ny * y + m_c;
}

double CLine2d::MaxDistance(const RECT& r) const {
  double largest = 0.0;
  for (const double d : {Distance(r.left, r.top), Distance(r.left, r.bottom), Distance(r.right, r.top),
                         Distance(r.right, r.bottom)})
    largest = std::max(largest, std::fabs(d));
  return largest;
}

double CLine2d::Extent(const RECT& r) const {
  // Clamping keeps an infinite first corner from making low and high both infinite, whose
  // difference would be NaN.
  const double first = std::clamp(Distance(r.left, r.top), -DBL_MAX, DBL_MAX);
  double low = first, high = first;
  for (const double d : {Distance(r.left, r.bottom), Distance(r.right, r.top), Distance(r.right, r.bottom)})
    low = std::min(low, d), high = std::max(high, d);
  return high - low;
}

void CLine2d::Offset(double distance, double* dx, double* dy) const {
  if (dx) *dx = distance * m_nx;
  if (dy) *dy = distance * m_ny;
}
