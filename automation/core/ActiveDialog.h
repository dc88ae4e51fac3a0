#pragma once
// The host's non-modal tool dialog that is active now, for the application's
// dialog-message hook: a dialog registers itself while it is active and
// clears the registration when it is deactivated or destroyed. The host's
// main thread.
#include "platform/base/WinTypes.h"

void KqvSetActiveDialog(HWND dialog);
// Clears the registration when it names this dialog.
void KqvClearActiveDialog(HWND dialog);
HWND KqvGetActiveDialog();
