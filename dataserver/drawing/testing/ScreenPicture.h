#pragma once
// Desktop checks: the screen's picture at the moment of construction, read
// by pixel in screen coordinates or in a window's client coordinates.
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
