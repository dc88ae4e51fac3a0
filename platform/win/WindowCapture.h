#pragma once
// The picture of a window's client area with its visible children drawn
// over it, as a 32-bit top-down DIB section the caller deletes. Used for
// screenshots, the on-screen peers and tests.
#include "platform/base/WinTypes.h"

namespace yrel::platform::win {

HBITMAP CaptureWindow(HWND hwnd);

// On a desktop: the screen as a PNG file (the on-screen peers included);
// false headless.
bool SaveScreenshot(const char* path);

// On a desktop: the screen (the on-screen peers included) as a 32-bit
// top-down DIB section the caller deletes; null headless.
HBITMAP GrabScreen();

}  // namespace yrel::platform::win
