#pragma once
// The desktop tests' check that the screen under a window's client area
// equals the window's own picture.
#include <gtest/gtest.h>

#include "platform/win/DesktopInput.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

inline void ExpectScreenShows(HWND hwnd, const char* what = "the window's picture") {
  using yrel::platform::win::CaptureWindow;
  using yrel::platform::win::GrabScreen;
  HBITMAP screen = GrabScreen(), picture = CaptureWindow(hwnd);
  ASSERT_TRUE(screen && picture);
  DIBSECTION s{}, p{};
  GetObjectA(screen, sizeof s, &s);
  GetObjectA(picture, sizeof p, &p);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  int differing = 0;
  for (int y = 0; y < p.dsBm.bmHeight; ++y)
    for (int x = 0; x < p.dsBm.bmWidth; ++x) {
      DWORD want = static_cast<const DWORD*>(p.dsBm.bmBits)[y * p.dsBm.bmWidth + x] & 0xFFFFFF;
      DWORD got = static_cast<const DWORD*>(s.dsBm.bmBits)[(origin.y + y) * s.dsBm.bmWidth + origin.x + x] & 0xFFFFFF;
      differing += want != got;
    }
  EXPECT_EQ(0, differing) << "pixels of the screen that differ from " << what;
  DeleteObject(screen);
  DeleteObject(picture);
}
