#pragma once
// The message hook of a server library's modeless dialogs inside a host
// program: while one of the library's dialogs is active, keyboard and mouse
// messages taken from the thread's queue go to the library application's
// pre-translation (dialog keys, accelerators) before the host dispatches
// them; keys of an active dialog without system menu that holds the mouse
// capture are dispatched at once. A handled message becomes WM_NULL.
//
// Threads: the hook's thread.
#include "platform/afx/WinApp.h"

// For a WH_GETMESSAGE hook procedure: TRUE when the message was handled here
// (the procedure then answers 0 without calling the next hook).
BOOL ModelessDialogHook(int code, WPARAM wParam, MSG* msg, HWND activeDialog, CWinApp* app);
