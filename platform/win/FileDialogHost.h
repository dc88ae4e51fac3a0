#pragma once
// The file dialog as a real dialog window, for callers with a hook or a
// child template (CommonDialogs.h says how it is scripted headless).
#include "platform/win/CommonDialogs.h"

namespace yrel::platform::win {

// Runs the dialog modally on the calling (main) thread: TRUE after OK with
// the record filled; FALSE after Cancel or a failure, `error` then holding
// the CommDlgExtendedError code (0 for Cancel).
BOOL RunHookedFileDialog(LPOPENFILENAMEA ofn, bool save, DWORD& error);

}  // namespace yrel::platform::win
