#pragma once
// The window menu of a top-level window (its caption's menu of window
// commands): Restore, Move, Size, Minimize, Maximize, a separator and Close,
// made at the first GetSystemMenu and kept with the window. A command whose
// item the program greys or disables there is refused by DefWindowProc.
//
// Ownership: the menu is the window's, destroyed with it (or by a revert).
// Threads: any; the table is guarded inside.
#include "platform/win/Menus.h"

// The window's menu, made on the first call; with `revert` the standard menu
// comes back at the next call and the answer is null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

namespace yrel::platform::win {

// Whether DefWindowProc may carry out a WM_SYSCOMMAND: false when the
// command's item in the window's menu is greyed or disabled.
bool SystemCommandAllowed(HWND hwnd, UINT command);
// The window is going: its menu goes with it.
void DropSystemMenu(HWND hwnd);

}  // namespace yrel::platform::win
