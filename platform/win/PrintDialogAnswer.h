#pragma once
// A print set-up question of the UI service that nobody answers for the
// user: the print dialog is shown, and the file the print goes to answers.
#include "platform/win/UiService.h"

namespace yrel::platform::win {

// Main thread, on a desktop: IDOK with the file (and the copies as the
// number), or 0 after Cancel.
UiAnswer AnswerWithPrintDialog(const UiCall& call);

}  // namespace yrel::platform::win
