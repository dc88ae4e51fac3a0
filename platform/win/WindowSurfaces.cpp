// Device contexts on windows. The window's backing picture and the device
// context on it are GDI's; until GDI offers them, windows hand out none.
#include "platform/win/WindowInternals.h"

HDC GetDC(HWND) { return nullptr; }
HDC GetWindowDC(HWND) { return nullptr; }
int ReleaseDC(HWND, HDC) { return 1; }

namespace yrel::platform::win {

void NativeShowChanged(HWND) {}
void NativeGeometryChanged(HWND) {}
void NativeContentChanged(HWND) {}
void NativeDestroyed(HWND) {}

}  // namespace yrel::platform::win
