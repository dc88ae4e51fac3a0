#pragma once
// CSplashWindow: the splash window (dialog template 230) over the main
// window, shown until it is closed (a click on it, or the tool functions).
// wait is kept as the caller gave it.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>

#include "automation/tools/KqvDialogs.h"

class CSplashWindow : public CKqvNonModalDialog {
 public:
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
