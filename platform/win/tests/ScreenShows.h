#pragma once
// The desktop tests' check that the screen under a window's client area
// equals the window's own picture.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/win/DesktopInput.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

// Pixels of the screen under the window that differ from its picture; -1
// when there is no screen or picture to compare.
inline int ScreenPixelsDiffering(HWND hwnd) {
  using yrel::platform::win::CaptureWindow;
  using yrel::platform::win::GrabScreen;
  HBITMAP screen = GrabScreen(), picture = CaptureWindow(hwnd);
  int differing = -1;
  if (screen && picture) {
    DIBSECTION s{}, p{};
    GetObjectA(screen, sizeof s, &s);
    GetObjectA(picture, sizeof p, &p);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    differing = 0;
    for (int y = 0; y < p.dsBm.bmHeight; ++y)
      for (int x = 0; x < p.dsBm.bmWidth; ++x) {
        DWORD want = static_cast<const DWORD*>(p.dsBm.bmBits)[y * p.dsBm.bmWidth + x] & 0xFFFFFF;
        DWORD got = static_cast<const DWORD*>(s.dsBm.bmBits)[(origin.y + y) * s.dsBm.bmWidth + origin.x + x] & 0xFFFFFF;
        differing += want != got;
      }
  }
  if (screen) DeleteObject(screen);
  if (picture) DeleteObject(picture);
  return differing;
}

inline void ExpectScreenShows(HWND hwnd, const char* what = "the window's picture") {
  EXPECT_EQ(0, ScreenPixelsDiffering(hwnd)) << "pixels of the screen that differ from " << what;
}

// For a window just shown: the display maps and exposes it a while later
// (longer on a loaded machine). True once the screen shows its picture,
// false when it has not within `ms` milliseconds.
inline bool ScreenShowsWithin(HWND hwnd, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (ScreenPixelsDiffering(hwnd) == 0) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The pixels the screen shows over the window's whole rectangle, row by row.
inline std::vector<DWORD> WindowPixelsOnScreen(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  HBITMAP grab = yrel::platform::win::GrabScreen();
  DIBSECTION dib{};
  GetObjectA(grab, sizeof dib, &dib);
  std::vector<DWORD> pixels;
  const auto* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) pixels.push_back(bits[y * dib.dsBm.bmWidth + x] & 0xFFFFFF);
  DeleteObject(grab);
  return pixels;
}
