/*
 * Shows a splash dialog that a timer or a left click destroys; the destruction reports through
 * onGone_ and then frees the object.
 */
#include "automation/tools/SplashWindow.h"

#include "automation/VobrinResource.h"
#include "platform/win/WinUser.h"

CSplashWindow::CSplashWindow(HWND parent, BOOL wait, std::function<void()> onGone)
    : CKqvNonModalDialog(IDD_SPLASH, parent), wait_(wait), onGone_(std::move(onGone)) {
  if (!CreateModeless()) return;
  // The logo shows in the middle of its owner (the screen without one).
  CenterWindow();
  ::SetTimer(m_hWnd, kCloseTimer, kShownMs, nullptr);
}

BOOL CSplashWindow::Show() {
  if (!m_hWnd) return FALSE;
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::UpdateWindow(m_hWnd);
  return ::IsWindowVisible(m_hWnd);
}

LRESULT CSplashWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || (message == WM_TIMER && wParam == kCloseTimer)) {
    // PostNcDestroy runs inside this call and deletes the object, so no member may be used
    // afterwards.
    DestroyWindow();
    return 0;
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

void CSplashWindow::PostNcDestroy() {
  if (onGone_) onGone_();
  delete this;
}
