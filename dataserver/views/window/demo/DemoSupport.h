#pragma once
// What the image window demos share: the screenshot argument, handing out
// pending messages, the screen once it shows what the windows drew, reading
// a pixel of a picture and a window's place.
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "dataserver/drawing/testing/ScreenPicture.h"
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

// The screen once it shows each window's client area as the window draws
// it: the display takes a window's new picture a moment after it is drawn.
// None when it still does not after ten seconds.
inline std::unique_ptr<ScreenPicture> ScreenShowing(std::initializer_list<HWND> windows) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    Pump();
    auto screen = std::make_unique<ScreenPicture>();
    bool all = screen->ok();
    for (HWND window : windows) all = all && screen->Shows(window);
    if (all) return screen;
    if (std::chrono::steady_clock::now() > end) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
