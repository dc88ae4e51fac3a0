/*
 * Sends the message synchronously, so the parent's answer becomes the caller's.
 */
#include "dataserver/render3d/windows/MouseForwarding.h"

#include "platform/win/WindowMessages.h"

LRESULT ForwardMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(window);
  if (!parent) return DefWindowProcA(window, message, wParam, lParam);
  // Signed casts keep points left of or above the window negative: 0xFFFF is -1, not 65535.
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(window, &point);
  ScreenToClient(parent, &point);
  return SendMessageA(parent, message, wParam, MAKELPARAM(point.x, point.y));
}
