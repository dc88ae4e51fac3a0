/*
 * Turns mouse drags into two running sums, pixels for the parent and degrees for the picture, and
 * paints the wheel from the second. A left press takes the capture and notes where it began; each
 * captured move adds its step to both sums, repaints at once and then notifies the parent.
 * Painting runs from PaintFace through BandStarts, which picks the ribs and their order, to
 * DrawRib, which projects and shades one rib.
 */
#include "dataserver/render3d/controls/AdjustControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

COLORREF Grey(int v) { return RGB(v, v, v); }

}  // namespace

HRESULT CAdjustControl::Create(HWND parent, const RECT& rect, UINT id, BOOL upright, const char* tooltip) {
  if (m_window) return RecordError(E_UNEXPECTED);
  // Stored before the window exists, because a WM_SIZE sent during creation already reads it
  // through OnSize.
  m_upright = upright;
  return CreateControl(kWindowClass, parent, rect, id, tooltip);
}

double CAdjustControl::TakeMovement() {
  // Notifications are posted, so several steps can add up before the parent reads: steps of 3 and
  // 4 pixels since the last read come back as 7 from one call.
  const double movement = m_movement;
  m_movement = 0.0;
  return movement;
}

void CAdjustControl::OnSize(int width, int height) {
  const int length = m_upright ? height : width;
  // The length is the cylinder's diameter, so a pixel on its surface is 360 degrees over the
  // circumference; a length of 100 gives about 1.15. A zero length keeps the old ratio instead of
  // dividing by zero.
  if (length > 0) m_degreesPerPixel = 360.0 / (std::numbers::pi * length);
}

int CAdjustControl::Coordinate(LPARAM point) const {
  // Both macros keep the sign, which matters during a capture: left of or above the window the
  // coordinate is negative.
  return m_upright ? GET_Y_LPARAM(point) : GET_X_LPARAM(point);
}

LRESULT CAdjustControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      m_lastPosition = Coordinate(lParam);
      SetCapture(m_window);
      m_moved = FALSE;
      return 0;
    case WM_MOUSEMOVE: {
      if (!(wParam & MK_LBUTTON)) {
        if (FAILED(m_tooltip.OnMouseMove())) ClearRecordedError();
        return 0;
      }
      // Without the capture the drag began elsewhere or was cut short, so it must not turn the
      // wheel.
      if (!HasCapture()) return 0;
      const int p = Coordinate(lParam);
      const int d = p - m_lastPosition;
      m_movement += d;
      m_angle += m_degreesPerPixel * d;
      if (!RedrawNow()) {
        ShowRecordedErrors();
        return 0;
      }
      Notify(kTurned);
      m_lastPosition = p;
      m_moved = TRUE;
      return 0;
    }
    case WM_LBUTTONUP:
      if (!HasCapture()) return 0;
      ReleaseCapture();
      if (m_moved) Notify(kReleased);
      return 0;
    default:
      return DefWindowProcA(m_window, message, wParam, lParam);
  }
}

// Lists the ribs from the 0-degree rim up to 90, then from the 180-degree rim back down to 90, so
// those nearest the middle are drawn last, over their neighbours. Angle 0 gives -10, 0 and so on
// to 80, then 180, 170 and so on to 90. Only the angle's remainder modulo 10 counts, since the
// ribs are 10 degrees apart.
void CAdjustControl::BandStarts(double angle, double* starts, int* count) {
  *count = 0;
  const double f = std::fmod(angle, 10.0);
  const double s = f > 0 ? f - 20.0 : f - 10.0;
  for (double a = s; a < 90.0; a += 10.0) starts[(*count)++] = a;
  double a = s + 180.0;
  if (a < 180.0) a += 10.0;
  for (; a >= 90.0; a -= 10.0) starts[(*count)++] = a;
}

HRESULT CAdjustControl::PaintFace(HDC dc, const RECT& face) {
  double starts[64];
  int count = 0;
  BandStarts(m_angle, starts, &count);
  // A failing rib ends the painting.
  for (int i = 0; i < count; ++i)
    if (HRESULT hr = DrawRib(dc, face, starts[i], starts[i] + 10.0); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT CAdjustControl::DrawRib(HDC dc, const RECT& r, double a0, double a1) {
  // The shade peaks at 60 degrees: a rib from 55 to 65 gets 96 + 96 = 192, and one 90 degrees or
  // more away stays at 96.
  const int g = 96 + std::max(0, static_cast<int>(std::trunc(96.0 * std::cos(Radians((a0 + a1) / 2.0 - 60.0)))));
  const int h1 = 64 + std::max(0, static_cast<int>(std::trunc(191.0 * std::cos(Radians(a0 - 60.0)))));
  const int h2 = 64 + std::max(0, static_cast<int>(std::trunc(64.0 * std::cos(Radians(a0 - 60.0)))));
  HPEN side = CreatePen(PS_SOLID, 1, RGB(127, 127, 127));
  HPEN ridge1 = CreatePen(PS_SOLID, 1, Grey(h1));
  HPEN ridge2 = CreatePen(PS_SOLID, 1, Grey(h2));
  HBRUSH brush = CreateSolidBrush(Grey(g));
  bool ok = side && ridge1 && ridge2 && brush;
  HGDIOBJ oldPen = nullptr;
  if (ok) {
    // After the shift by 90 degrees the sine runs from -1 at 0 degrees (top or left) through 0 at
    // 90 (middle) to 1 at 180.
    const double s = std::sin(Radians(a0 - 90.0)), e = std::sin(Radians(a1 - 90.0));
    auto line = [&](HPEN pen, int x0, int y0, int x1, int y1) {
      if (!ok) return;
      const HGDIOBJ previous = SelectObject(dc, pen);
      // Only the first selection returns the DC's own pen; later ones return a pen made here.
      if (!oldPen) oldPen = previous;
      ok = previous && MoveToEx(dc, x0, y0, nullptr) && LineTo(dc, x1, y1);
    };
    if (m_upright) {
      const int d = (r.bottom - 1) - r.top;
      const int y0 = static_cast<int>(std::trunc(r.top + d * (s + 1.0) / 2.0));
      const int y1 = static_cast<int>(std::trunc(r.top + d * (e + 1.0) / 2.0));
      line(ridge1, r.left, y1, r.right, y1);
      line(ridge2, r.left, y1 + 1, r.right, y1 + 1);
      line(side, r.left, y0 + 1, r.left, y1);
      line(side, r.right - 1, y0 + 1, r.right - 1, y1);
      // Starts two rows past y0, where the neighbouring rib has its two ridge lines. With top 0
      // and bottom 101, the rib from 80 to 90 has y0 = 41 and y1 = 50, so rows 43 to 49 are
      // filled.
      const RECT fill{r.left + 1, y0 + 2, r.right - 1, y1};
      if (ok && fill.right > fill.left && fill.bottom > fill.top) ok = FillRect(dc, &fill, brush) != 0;
    } else {
      const int d = (r.right - 1) - r.left;
      const int x0 = static_cast<int>(std::trunc(r.left + d * (s + 1.0) / 2.0));
      const int x1 = static_cast<int>(std::trunc(r.left + d * (e + 1.0) / 2.0));
      line(ridge1, x1, r.top, x1, r.bottom);
      line(ridge2, x1 + 1, r.top, x1 + 1, r.bottom);
      line(side, x0 + 1, r.top, x1, r.top);
      line(side, x0 + 1, r.bottom - 1, x1, r.bottom - 1);
      const RECT fill{x0 + 2, r.top + 1, x1, r.bottom - 1};
      if (ok && fill.right > fill.left && fill.bottom > fill.top) ok = FillRect(dc, &fill, brush) != 0;
    }
  }
  // The DC's pen goes back first, because a pen still selected into a DC cannot be deleted.
  if (oldPen) SelectObject(dc, oldPen);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(side), static_cast<HGDIOBJ>(ridge1), static_cast<HGDIOBJ>(ridge2),
                         static_cast<HGDIOBJ>(brush)})
    if (object) DeleteObject(object);
  return ok ? S_OK : RecordOsError(kErrOsError);
}
