/*
 * Builds a scale-and-shift mapping and its inverse, and uses them to convert points and rectangles
 * between image and window. SetMapping computes both directions and the visible image range in one
 * go, so they agree; the conversions only read them. The OverlayPoint overloads do the arithmetic,
 * and the integer and rectangle versions pass through them and truncate afterwards.
 */
#include "dataserver/overlay/ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace {
// Truncation comes before the test, so -0.5 becomes 0 and lies inside a rectangle that starts at
// 0. Right and bottom edges are exclusive.
bool Inside(const RECT& r, double x, double y) {
  const LONG ix = TruncToLong(x), iy = TruncToLong(y);
  return ix >= r.left && ix < r.right && iy >= r.top && iy < r.bottom;
}
RECT Normalised(LONG l, LONG t, LONG r, LONG b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}
}  // namespace

BOOL CViewMapping::SetMapping(const RECT& window, const RECT& image, double zoomX, double zoomY) {
  // Negative zooms fall under this limit too, so mirroring can come only from reversed rectangles.
  if (zoomX < 1e-6) zoomX = 1.0;
  if (zoomY < 1e-6) zoomY = 1.0;
  const double x0 = image.left, y0 = image.top;
  const double x1 = x0 + (static_cast<double>(image.right) - image.left) / zoomX;
  const double y1 = y0 + (static_cast<double>(image.bottom) - image.top) / zoomY;
  // These tests precede the first member write and guard the divisions below.
  if (window.right == window.left || window.bottom == window.top || std::fabs(x1 - x0) < 1e-6 ||
      std::fabs(y1 - y0) < 1e-6)
    return FALSE;
  m_window = window;
  m_a11 = (static_cast<double>(window.right) - window.left) / (x1 - x0);
  m_a22 = (static_cast<double>(window.bottom) - window.top) / (y1 - y0);
  m_a12 = m_a21 = 0;
  // Example along x: image 10..210 at zoom 2 shows 10..110. In a window 0..200 the scale is 2 and
  // the shift -20, so 10 maps to 0 and 110 to 200.
  m_tx = window.left - x0 * m_a11;
  m_ty = window.top - y0 * m_a22;
  m_b11 = 1 / m_a11;
  m_b22 = 1 / m_a22;
  m_b12 = m_b21 = 0;
  m_ux = x0 - window.left * m_b11;
  m_uy = y0 - window.top * m_b22;
  m_visible = RECT{TruncToLong(std::min(x0, x1)), TruncToLong(std::min(y0, y1)), TruncToLong(std::max(x0, x1)),
                   TruncToLong(std::max(y0, y1))};
  return TRUE;
}

BOOL CViewMapping::ImageToWindow(const OverlayPoint& in, OverlayPoint* out) const {
  const OverlayPoint p{m_a11 * in.x + m_a12 * in.y + m_tx, m_a21 * in.x + m_a22 * in.y + m_ty};
  if (out) *out = p;
  return Inside(m_window, p.x, p.y);
}

BOOL CViewMapping::ImageToWindow(const POINT& in, POINT* out) const {
  OverlayPoint p;
  const BOOL inside = ImageToWindow(OverlayPoint{static_cast<double>(in.x), static_cast<double>(in.y)}, &p);
  if (out) *out = POINT{TruncToLong(p.x), TruncToLong(p.y)};
  return inside;
}

BOOL CViewMapping::WindowToImage(const OverlayPoint& in, OverlayPoint* out) const {
  const OverlayPoint p{m_b11 * in.x + m_b12 * in.y + m_ux, m_b21 * in.x + m_b22 * in.y + m_uy};
  if (out) *out = p;
  return Inside(m_visible, p.x, p.y);
}

BOOL CViewMapping::WindowToImage(const POINT& in, OverlayPoint* out) const {
  return WindowToImage(OverlayPoint{static_cast<double>(in.x), static_cast<double>(in.y)}, out);
}

BOOL CViewMapping::WindowToImage(const POINT& in, POINT* out) const {
  OverlayPoint p;
  const BOOL inside = WindowToImage(in, &p);
  if (out) *out = POINT{TruncToLong(p.x), TruncToLong(p.y)};
  return inside;
}

BOOL CViewMapping::ImageRectToWindow(RECT* rect) const {
  if (!rect) return FALSE;
  POINT a, b;
  // The corner results are ignored, because a rectangle can cover the window with both corners
  // outside.
  ImageToWindow(POINT{rect->left, rect->top}, &a);
  ImageToWindow(POINT{rect->right, rect->bottom}, &b);
  *rect = Normalised(a.x, a.y, b.x, b.y);
  return rect->left < m_window.right && rect->right > m_window.left && rect->top < m_window.bottom &&
         rect->bottom > m_window.top;
}

BOOL CViewMapping::WindowRectToImage(RECT* rect) const {
  if (!rect) return FALSE;
  POINT a, b;
  WindowToImage(POINT{rect->left, rect->top}, &a);
  WindowToImage(POINT{rect->right, rect->bottom}, &b);
  RECT r = Normalised(a.x, a.y, b.x, b.y);
  r.left = std::max(r.left, m_visible.left), r.top = std::max(r.top, m_visible.top);
  r.right = std::min(r.right, m_visible.right), r.bottom = std::min(r.bottom, m_visible.bottom);
  // Clipping a rectangle that lies outside crosses its edges: 150..180 against 0..100 gives left
  // 150, right 100. Collapsing it keeps the width from going negative.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  *rect = r;
  return r.left < r.right && r.top < r.bottom;
}

// The scale is negative when the window or image range runs backwards.
double CViewMapping::GetZoom() const { return std::fabs(m_a11); }

OverlayPoint MapToWindow(const CViewMapping* mapping, const OverlayPoint& image) {
  if (!mapping) return image;
  OverlayPoint out;
  mapping->ImageToWindow(image, &out);
  return out;
}

OverlayPoint MapToImage(const CViewMapping* mapping, const OverlayPoint& window) {
  if (!mapping) return window;
  OverlayPoint out;
  mapping->WindowToImage(window, &out);
  return out;
}
