#pragma once
// CWinHandleList: keeps the host's other windows disabled while a modal
// dialog of the host exists. Made with TRUE it remembers the window to
// reactivate (the main window's last active pop-up when it is enabled, else
// the main window), switches the application's modeless windows off and
// disables every enabled top-level window of the host's process or of the
// main window's process, listing each. Its end enables the listed windows
// that still exist, last first, switches the modeless windows on again and
// activates the remembered window. Made with FALSE it does nothing.
//
// The main window: the user interface's window when the host has one, else
// the application's main window.
//
// Owner: the dialog that holds it. Threads: the host's main thread.
#include <vector>

#include "platform/base/WinTypes.h"

struct WndHandle {
  HWND hwnd;
};

class CWinHandleList {
 public:
  explicit CWinHandleList(BOOL disable);
  ~CWinHandleList();
  CWinHandleList(const CWinHandleList&) = delete;
  CWinHandleList& operator=(const CWinHandleList&) = delete;

  // The windows it disabled, in the order it disabled them.
  const std::vector<WndHandle>& Windows() const { return windows_; }

 private:
  BOOL active_;
  HWND reactivate_ = nullptr;
  std::vector<WndHandle> windows_;
};
