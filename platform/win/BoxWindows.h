#pragma once
// The boxes a user answers on a desktop, as modal dialog windows of the
// program: a message box (the text above the style's buttons) and an input
// box (a prompt, a field holding the initial text, OK and Cancel). They run
// the thread's message loop while they are up, so the program's windows go
// on drawing behind them, and they disable their owner as a dialog does.
// The UI service shows them when nobody answers for the user (UiService.h).
//
// Threads: the main thread.
#include <string>

#include "platform/win/WinUser.h"

#include <vector>

namespace yrel::platform::win {

// The buttons of a message-box style, left to right.
std::vector<int> MessageBoxButtons(UINT style);

// The id of the button that closed the box (Esc: Cancel, or the one button of an OK box).
int RunMessageBoxWindow(HWND owner, const std::string& text, const std::string& caption, UINT style);

// True with the field's text for OK; false for Cancel or Esc.
bool RunInputBoxWindow(HWND owner, const std::string& prompt, const std::string& caption, const std::string& initial,
                       std::string* answer);

}  // namespace yrel::platform::win
