#pragma once
// The display server's message box: the message dialog on the module's own
// template, with the buttons of the type (type 15 offers "Yes", "Yes to
// &All" and "No" and answers IDYES, kAnswerYesToAll or IDNO). Called on a
// worker thread, the box is shown by the main thread while the caller waits:
// through the module's application (1028) when it lives, else through the
// window PrepareAppMessageBox made on the main thread (without either, the
// window system's box answers the worker, type 15 with Yes and No only).
#include "platform/base/WinTypes.h"

inline constexpr UINT kBoxYesYesToAllNo = 15;
inline constexpr int kAnswerYesToAll = 10000;

// Makes the main thread's hidden window that shows the workers' boxes.
void PrepareAppMessageBox();
int ShowAppMessageBox(const char* text, UINT type);
// The message dialog itself, on the calling (main) thread; 0 when it could
// not be shown.
int ShowFcsMessageDialog(const char* text, UINT type);
