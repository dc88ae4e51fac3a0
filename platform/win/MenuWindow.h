#pragma once
// The window of an open pop-up menu (class "#32768"): a top-most pop-up that
// draws the menu's rows (grey and highlighted ones as such, the shortcut
// after a tab on the right, a mark for checked items and for sub-menus) and
// reports the mouse over its rows to the menu mode. Made and destroyed by
// the menu mode (MenuLoop.h); owned by the menu's window.
#include "platform/win/WinUser.h"

namespace yrel::platform::win {

// Shows a menu's window with its top-left at a screen point, without
// activating it; the window is kept on the screen.
HWND OpenMenuWindow(HWND owner, HMENU menu, POINT at);

// The menu a menu window shows.
HMENU MenuOfWindow(HWND window);

// A row's rectangle on the screen.
RECT MenuRowOnScreen(HWND window, int row);

}  // namespace yrel::platform::win
