#pragma once
// The display server's message box. Type 15 offers "Yes", "Yes to &All" and
// "No" and answers IDYES, kAnswerYesToAll or IDNO; every other type is the
// window system's box with that type. Called on a worker thread, the box is
// shown by the main thread while the caller waits (PrepareAppMessageBox
// must have run on the main thread; without it a worker's box of type 15
// offers Yes and No only).
#include "platform/base/WinTypes.h"

inline constexpr UINT kBoxYesYesToAllNo = 15;
inline constexpr int kAnswerYesToAll = 10000;

// Makes the main thread's hidden window that shows the workers' boxes.
void PrepareAppMessageBox();
int ShowAppMessageBox(const char* text, UINT type);
