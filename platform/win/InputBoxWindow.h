#pragma once
// The input box a user answers on a desktop, as a modal dialog window of
// the program: a prompt, a field holding the proposed text, OK and Cancel.
// It runs the thread's message loop while it is up, so the program's
// windows go on drawing behind it, and it disables its owner as a dialog
// does. The UI service shows it for a question for a text when nobody
// answers for the user (UiService.h).
//
// Threads: the main thread.
#include <string>

#include "platform/win/WinUser.h"

namespace yrel::platform::win {

// True with the field's text for OK; false for Cancel or Esc.
bool RunInputBoxWindow(HWND owner, const std::string& prompt, const std::string& caption, const std::string& initial,
                       std::string* answer);

}  // namespace yrel::platform::win
