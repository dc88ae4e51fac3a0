#pragma once
// The font dialog as a real dialog window: the caller's template
// (CF_ENABLETEMPLATE, from hInstance and lpTemplateName) or the common
// layout. The faces, styles and sizes fill the common controls the
// template names (cmb1, cmb2, cmb3); controls the template hides stay
// hidden. Headless, the UI service answers it (CommonDialogs.h).
#include "platform/win/CommonDialogs.h"

namespace yrel::platform::win {

// Runs the dialog modally on the calling (main) thread: TRUE after OK with
// the font filled; FALSE after Cancel or a failure, `error` then holding the
// CommDlgExtendedError code (0 for Cancel).
BOOL RunFontDialog(LPCHOOSEFONTA cf, DWORD& error);

}  // namespace yrel::platform::win
