#pragma once
// CErrorLogDialog: the modeless "Error Log" window of the error handler: a
// list of the reports of this run, "Clear Errors" (empties the list, not the
// log file) and "Cancel" (hides it; the next report shows it again). Without
// its dialog resource (a module built without the server's resources) it
// has no window and shows nothing.
//
// Its icon is the server's icon 151; the list scrolls sideways over four
// times its width; Size and Maximize of its window menu are greyed.
//
// Made hidden by the error handler; used only on the thread that made it.
#include <string>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::hardware {

class CErrorLogDialog {
 public:
  static constexpr int kDialog = 132;
  static constexpr int kList = 1002;
  static constexpr int kClear = 1003;
  static constexpr int kIcon = 151;

  CErrorLogDialog();
  ~CErrorLogDialog();
  CErrorLogDialog(const CErrorLogDialog&) = delete;
  CErrorLogDialog& operator=(const CErrorLogDialog&) = delete;

  // Whether the caller may use the window (it exists and belongs to the
  // calling thread).
  bool Usable() const;
  // Shows the window without activating it, adds the lines and the
  // separator, and scrolls so that the last 12 lines are visible.
  void Append(const std::vector<std::string>& lines, const std::string& separator);
  HWND Window() const { return window_; }

 private:
  HWND window_ = nullptr;
  DWORD thread_ = 0;
};

}  // namespace yrel::hardware
