#pragma once
// CSplashWindow: the splash window (dialog template 150) over the main
// window, shown until it closes itself after kShownMs on the platform clock,
// a click on it, or the tool functions close it.
// wait is kept as the caller gave it.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>

#include "automation/tools/KqvDialogs.h"

class CSplashWindow : public CKqvNonModalDialog {
 public:
  static constexpr UINT kShownMs = 3000;
  static constexpr UINT_PTR kCloseTimer = 1;
  CSplashWindow(HWND parent, BOOL wait, std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL GetWait() const { return wait_; }
  // Shows the window; TRUE when it is on the screen.
  BOOL Show();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  BOOL wait_;
  std::function<void()> onGone_;
};
