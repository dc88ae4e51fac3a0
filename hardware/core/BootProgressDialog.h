#pragma once
// CBootProgressDialog: the modeless window of the synchronous boot: a
// caption, the name of the step being booted (control 1005) and a progress
// bar (control 1004) of N steps. Without its dialog resource (a module built
// without the server's resources) nothing is shown and the boot goes on.
//
// Made, used and destroyed by the booting thread (the main thread).
#include <string>

#include "platform/win/WinUser.h"

namespace yrel::hardware {

class CBootProgressDialog {
 public:
  CBootProgressDialog(int steps, const std::string& caption);
  ~CBootProgressDialog();
  CBootProgressDialog(const CBootProgressDialog&) = delete;
  CBootProgressDialog& operator=(const CBootProgressDialog&) = delete;

  // Shows the step's name and advances the bar by one step.
  void ShowStep(const std::string& name);
  HWND Window() const { return window_; }

 private:
  HWND window_ = nullptr;
};

}  // namespace yrel::hardware
