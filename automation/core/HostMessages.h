#pragma once
// The host's message boxes and information windows. Their owner is the user
// interface's window that the application object keeps (or none); they are
// the host's own dialog classes, shown through the application's services.
// The host's main thread.
#include "platform/base/WinTypes.h"

// A non-modal information window, shown only while the program options'
// information setting lies between 1 and 19 (a line feed is appended to a
// text that lacks one).
void ShowInfoDialog(LPCSTR text);
// Modal boxes: information icon, error icon. A null text shows nothing.
void ShowInformationMessage(LPCSTR text);
void ShowErrorMessage(LPCSTR text);
// Questions: IDYES (6) or IDNO (7); IDOK (1) or IDCANCEL (2). A null text
// shows nothing and answers IDNO.
int AskYesNoQuestion(LPCSTR text);
int AskOkCancelQuestion(LPCSTR text);
