/*
 * Draws a fan of lines from the centre of a dialog button and turns mouse drags on it into a new
 * first angle and step. OnMouse picks the line and records the drag, OnMove recomputes the values
 * while the drag lasts, and DrawLines shows them at the next paint. The values belong to the
 * dialog and are changed in place through references, so OnMove has to refresh the two edit fields
 * itself.
 */
#include "dataserver/operations/AngleFanControl.h"

#include <algorithm>
#include <cmath>

#include "dataserver/foundation/PlaneGeometry.h"
#include "dataserver/operations/CalculationDialog.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

BOOL CAngleFanControl::Attach() { return m_control.SubclassDlgItem(kControl, &m_dialog); }

void CAngleFanControl::DrawLines(HDC dc, const RECT& rect, double offset, COLORREF colour) const {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int cx = rect.left + w / 2, cy = rect.top + h / 2;
  const double radius = 0.45 * std::min(w, h);
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  for (int i = 0; i < m_count; ++i) {
    const double theta = (m_first + i * m_difference + offset) * kPi / 180;
    ::MoveToEx(dc, cx, cy, nullptr);
    ::LineTo(dc, cx + static_cast<int>(std::lround(radius * std::sin(theta))),
             cy + static_cast<int>(std::lround(radius * std::cos(theta))));
  }
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

bool CAngleFanControl::AngleAtPoint(POINT point, double& angle, double& radius) const {
  RECT rect{};
  if (!m_dialog.IsControlVisible(kControl) || !m_dialog.IsControlEnabled(kControl) ||
      !m_dialog.GetControlRect(kControl, &rect))
    return false;
  const double dx = point.x - (rect.left + rect.right) / 2.0, dy = point.y - (rect.top + rect.bottom) / 2.0;
  // The arguments are swapped against the usual atan2(y, x) to match DrawLines: a point 10 pixels
  // right of the centre gives 90, one straight below gives 0.
  angle = std::atan2(dx, dy) * 180 / kPi;
  radius = std::hypot(dx, dy);
  return true;
}

int CAngleFanControl::FindNearestLine(POINT point) const {
  double angle = 0, radius = 0;
  RECT rect{};
  if (!AngleAtPoint(point, angle, radius) || !m_dialog.GetControlRect(kControl, &rect)) return -1;
  // The drawn line length plus 2 pixels of tolerance. Closer than 2 pixels to the centre the
  // direction is too coarse to choose a line.
  const double limit = 0.45 * std::min(rect.right - rect.left, rect.bottom - rect.top) + 2;
  if (radius < 2 || radius > limit) return -1;
  if (std::fabs(m_difference) < 0.001) return 0;
  int best = 0;
  double bestDistance = 1e10;
  for (int i = 0; i < m_count; ++i) {
    const double d = std::fabs(NormalizeAngle360(angle) - NormalizeAngle360(m_first + i * m_difference));
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void CAngleFanControl::Redraw() const {
  if (HWND control = m_dialog.m_hWnd ? ::GetDlgItem(m_dialog.m_hWnd, kControl) : nullptr)
    ::InvalidateRect(control, nullptr, FALSE);
}

void CAngleFanControl::OnMove(POINT point) {
  double angle = 0, radius = 0;
  if (!AngleAtPoint(point, angle, radius)) return;
  if (m_rightDrag >= 0) {
    if (radius < 2) return;
    // Adding and removing 180 around the fold gives the short way round: from a line at 170 to the
    // mouse at -170 it yields 20, not -340.
    m_first += NormalizeAngle360(angle - (m_rightDrag * m_difference + m_first) + 180) - 180;
  } else if (m_leftDrag > 0) {
    const int k = m_leftDrag;
    m_difference += (NormalizeAngle360(angle - (k * m_difference + m_first) + 180) - 180) / k;
  } else {
    const double old = m_first;
    m_first = NormalizeAngle360(angle + 180) - 180;
    // Keeps the last line in place: with 5 lines, moving the first from 0 to 8 changes the step by
    // -2.
    if (m_count > 1) m_difference += (NormalizeAngle360(old - angle + 180) - 180) / (m_count - 1);
  }
  m_dialog.RefreshBinding(m_firstEdit);
  m_dialog.RefreshBinding(m_differenceEdit);
  Redraw();
}

bool CAngleFanControl::OnMouse(UINT message, POINT point, bool leftAllowed) {
  RECT rect{};
  const bool inside = m_dialog.GetControlRect(kControl, &rect) && ::PtInRect(&rect, point);
  switch (message) {
    case WM_RBUTTONDOWN:
      if (inside) {
        m_rightDrag = FindNearestLine(point);
        if (m_rightDrag >= 0) ::SetCapture(m_dialog.m_hWnd);
      }
      return false;
    case WM_LBUTTONDOWN:
      if (inside && leftAllowed) {
        const int line = FindNearestLine(point);
        if (line >= 0) {
          m_leftDrag = line == 0 || line < m_count / 2 ? 0 : m_count - 1;
          ::SetCapture(m_dialog.m_hWnd);
        }
      }
      return false;
    case WM_MOUSEMOVE:
      if (IsDragging()) OnMove(point);
      return false;
    case WM_RBUTTONUP:
    case WM_LBUTTONUP: {
      // Each button ends its own drag, and -1 marks none. A release without a drag returns false,
      // so the preview is not recalculated for it.
      int& drag = message == WM_RBUTTONUP ? m_rightDrag : m_leftDrag;
      if (drag < 0) return false;
      drag = -1;
      ::ReleaseCapture();
      return true;
    }
    default:
      return false;
  }
}
