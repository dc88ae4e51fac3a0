#pragma once
// The picture of a window's client area with its visible children drawn
// over it, as a 32-bit top-down DIB section the caller deletes. Used for
// screenshots, the on-screen peers and tests.
#include "platform/base/WinTypes.h"

namespace yrel::platform::win {

HBITMAP CaptureWindow(HWND hwnd);

}  // namespace yrel::platform::win
