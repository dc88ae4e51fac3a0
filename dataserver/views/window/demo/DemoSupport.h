#pragma once
// What the image window demos share: handing out pending messages and
// reading a pixel of a picture.
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace demo {

// Dispatches what is pending, `rounds` times over.
inline void Pump(int rounds = 1) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
  }
}

inline COLORREF PixelOf(HBITMAP bitmap, POINT at) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, at.x, at.y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

}  // namespace demo
