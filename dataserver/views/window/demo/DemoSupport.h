#pragma once
// What the image window demos share: the screenshot argument, handing out
// pending messages, reading a pixel of a picture and a window's place.
#include <cstring>
#include <string>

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

// The file named after --screenshot on the command line; empty without one.
inline std::string ScreenshotPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) return argv[i + 1];
  return std::string();
}

inline COLORREF PixelOf(HBITMAP bitmap, POINT at) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, at.x, at.y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

// The window's rectangle in screen coordinates.
inline RECT ScreenRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

}  // namespace demo
