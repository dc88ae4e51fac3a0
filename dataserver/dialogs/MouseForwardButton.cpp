/*
 * Lets the button handle a mouse message first, then sends its parent the same message with the
 * point converted to the parent's coordinates.
 */
#include "dataserver/dialogs/MouseForwardButton.h"

#include "platform/win/WinUser.h"

LRESULT CMouseForwardButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE: {
      // Handling a click can destroy this window, so the handle is copied beforehand and tested
      // afterwards.
      HWND self = m_hWnd;
      LRESULT result = CButton::WindowProc(message, wParam, lParam);
      HWND parent = ::IsWindow(self) ? ::GetParent(self) : nullptr;
      if (parent && ::IsWindow(parent)) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::MapWindowPoints(self, parent, &p, 1);
        ::SendMessageA(parent, message, wParam, MAKELPARAM(p.x, p.y));
      }
      return result;
    }
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}
