/*
 * Keeps a series of equally spaced angles and lets the mouse edit it as lines in a disc.
 * PointToAngle measures from straight down towards the right, and Draw uses the same convention,
 * so a hit matches the line on the screen. BeginDrag picks the line, DragTo turns it and EndDragIn
 * ends the drag and gives the capture back.
 */
#include "dataserver/volume/AngleFan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dataserver/foundation/PlaneGeometry.h"
#include "platform/win/WinUser.h"

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

double Radius(const RECT& rect) { return 0.45 * std::min(rect.right - rect.left, rect.bottom - rect.top); }

}  // namespace

void CAngleFan::SetViews(int n) {
  views = n;
  // 64 views 9 degrees apart would span 576 degrees, so the difference becomes 5.625.
  if (n > 0 && n * difference > 360) difference = 360.0 / n;
}

void CAngleFan::Panorama() {
  if (views > 0) difference = 360.0 / views;
}

double CAngleFan::PointToAngle(POINT point, const RECT& rect, double* radius) {
  const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  const double dx = point.x - cx, dy = point.y - cy;
  if (radius) *radius = std::hypot(dx, dy);
  return std::atan2(dx, dy) * kDegrees;
}

int CAngleFan::HitTestAngle(POINT point, const RECT& rect) const {
  if (!::PtInRect(&rect, point) || views <= 0) return -1;
  double radius = 0;
  const double angle = NormalizeAngle360(PointToAngle(point, rect, &radius));
  // Close to the centre the angle means nothing; at the rim two pixels of slack are allowed.
  if (radius < 2 || radius > Radius(rect) + 2) return -1;
  // With almost no difference the lines lie on top of each other, so the first stands for them.
  if (std::fabs(difference) < 0.001) return 0;
  int best = 0;
  double nearest = 1e300;
  for (int k = 0; k < views; ++k) {
    const double distance = std::fabs(NormalizeAngle360(first + k * difference) - angle);
    if (distance < nearest) nearest = distance, best = k;
  }
  return best;
}

BOOL CAngleFan::BeginDrag(POINT point, const RECT& rect, bool leftButton) {
  const int line = HitTestAngle(point, rect);
  if (line < 0) return FALSE;
  m_leftDrag = leftButton;
  m_dragLine = !leftButton ? line : (line == 0 || line < views / 2.0) ? 0 : views - 1;
  return TRUE;
}

BOOL CAngleFan::DragTo(POINT point, const RECT& rect) {
  if (m_dragLine < 0) return FALSE;
  double radius = 0;
  const double angle = PointToAngle(point, rect, &radius);
  const int k = m_dragLine;
  if (!m_leftDrag) {
    // Adding and removing 180 around the normalisation takes the short way round: from 350 to 10
    // degrees the fan turns by 20, not by -340.
    if (radius >= 2) first += NormalizeAngle360(angle - (k * difference + first) + 180) - 180;
  } else if (k > 0 && k == views - 1) {
    difference += (NormalizeAngle360(angle - (k * difference + first) + 180) - 180) / k;
  } else {
    const double old = first;
    first = NormalizeAngle360(angle + 180) - 180;
    // The last line keeps its place. With 5 views, first 0 and difference 10, dragging the first
    // to 20 makes the difference 5, and 20 + 4 * 5 is still 40.
    if (views > 1) difference += (NormalizeAngle360(old - angle + 180) - 180) / (views - 1);
  }
  return TRUE;
}

void CAngleFan::Draw(HDC dc, const RECT& rect, COLORREF background) const {
  RECT r = rect;
  HBRUSH brush = ::CreateSolidBrush(background);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
  ::DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, pen);
  const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0, radius = Radius(rect);
  for (int i = 0; i < views; ++i) {
    const double a = (first + i * difference) / kDegrees;
    ::MoveToEx(dc, static_cast<int>(cx), static_cast<int>(cy), nullptr);
    ::LineTo(dc, static_cast<int>(cx + radius * std::sin(a)), static_cast<int>(cy + radius * std::cos(a)));
  }
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

void CAngleFan::EndDragIn(HWND window) {
  if (!IsDragging()) return;
  EndDrag();
  if (::GetCapture() == window) ::ReleaseCapture();
}

void CAngleFan::PaintPreview(HWND window, const RECT& preview) const {
  const int w = preview.right - preview.left, h = preview.bottom - preview.top;
  HDC dc = ::GetDC(window);
  if (dc && w > 0 && h > 0) {
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    Draw(memory, RECT{0, 0, w, h}, GetSysColor(COLOR_BTNFACE));
    ::BitBlt(dc, preview.left, preview.top, w, h, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
  }
  if (dc) ::ReleaseDC(window, dc);
}
