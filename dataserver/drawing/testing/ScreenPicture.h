#pragma once
// Desktop checks: the screen's picture at the moment of construction, read
// by pixel in screen coordinates or in a window's client coordinates.
#include <cstdlib>

#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

class ScreenPicture {
 public:
  ScreenPicture() : m_bitmap(yrel::platform::win::GrabScreen()), m_dc(CreateCompatibleDC(nullptr)) {
    if (m_bitmap) m_old = SelectObject(m_dc, m_bitmap);
  }
  ~ScreenPicture() {
    if (m_bitmap) SelectObject(m_dc, m_old), DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  ScreenPicture(const ScreenPicture&) = delete;
  ScreenPicture& operator=(const ScreenPicture&) = delete;

  bool ok() const { return m_bitmap != nullptr; }
  // Whether the screen shows the window's client area as the window draws
  // it, as far as it lies on the screen: the display has taken its latest
  // picture and nothing covers it.
  bool Shows(HWND window) const {
    HBITMAP drawn = yrel::platform::win::CaptureWindow(window);
    DIBSECTION d{}, g{};
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    bool same = drawn && m_bitmap && GetObjectA(drawn, sizeof d, &d) == sizeof d &&
                GetObjectA(m_bitmap, sizeof g, &g) == sizeof g && d.dsBm.bmBits && g.dsBm.bmBits;
    const LONG rows = same ? std::abs(d.dsBm.bmHeight) : 0, screenRows = same ? std::abs(g.dsBm.bmHeight) : 0;
    for (LONG y = 0; same && y < rows; ++y)
      for (LONG x = 0; same && x < d.dsBm.bmWidth; ++x) {
        const LONG sx = origin.x + x, sy = origin.y + y;
        if (sx < 0 || sy < 0 || sx >= g.dsBm.bmWidth || sy >= screenRows) continue;
        const DWORD want = static_cast<const DWORD*>(d.dsBm.bmBits)[y * d.dsBm.bmWidth + x];
        const DWORD got = static_cast<const DWORD*>(g.dsBm.bmBits)[sy * g.dsBm.bmWidth + sx];
        same = ((want ^ got) & 0xFFFFFF) == 0;
      }
    if (drawn) DeleteObject(drawn);
    return same;
  }
  COLORREF At(POINT p) const { return GetPixel(m_dc, p.x, p.y); }
  COLORREF At(HWND window, int x, int y) const {
    POINT p{x, y};
    ::ClientToScreen(window, &p);
    return At(p);
  }

 private:
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_old = nullptr;
};
