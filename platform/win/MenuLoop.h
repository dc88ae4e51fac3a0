#pragma once
// Menu mode: a window's menu bar and the pop-up menus opened from it or by
// TrackPopupMenu, worked with the keys and the mouse. While a menu is open
// the thread's key messages are taken by it as the message queue hands them
// out (a message filter), so the program's loop and accelerators do not see
// them; a press on another window closes the menu and is dropped.
//
// Keys: Alt alone or F10 selects the bar's first item, Alt with a letter
// opens the bar item of that mnemonic; Left and Right move along the bar,
// Down or Enter opens its pop-up; in a pop-up Up and Down move over the
// items that can be chosen, Right opens a sub-menu, Left closes it (or moves
// to the previous bar item), Enter or an item's mnemonic runs it, Escape
// closes one level. A letter no item has goes to the window as WM_MENUCHAR.
// The bar's WM_INITMENU and each pop-up's WM_INITMENUPOPUP are sent before
// it opens; a chosen command is posted to the window as WM_COMMAND. The
// highlighted items carry MF_HILITE, and each newly highlighted item is sent
// to the window as WM_MENUSELECT (a command by its id, a pop-up by its
// position with MF_POPUP), the end of the menu as WM_MENUSELECT with the
// flags 0xFFFF and no menu.
//
// Threads: the thread of the window; one menu is open per thread. It ends
// when a command is chosen, when it is closed, or with its window.
#include "platform/win/WinUser.h"

namespace yrel::platform::win {

// Starts watching the thread's key strokes for Alt or F10 pressed alone
// (done when a window gets a menu bar).
void WatchMenuKeys();

// SC_KEYMENU of a top-level window: 0 selects the bar's first item, a
// character opens or runs the bar item whose mnemonic it is; without one the
// window is asked with WM_MENUCHAR.
void MenuKeyCommand(HWND window, char character);

// A press on the bar item at a position of a window on the desktop: opens
// its pop-up (or closes it when it is open), or runs a plain item.
void MenuBarPressed(HWND window, int item);

// The item at a position of a bar's window that is highlighted, -1: none.
int MenuBarHighlight(HWND window);

// True when the key message (key-up of VK_MENU or VK_F10) ends a stroke of
// that key alone, which selects the bar.
bool MenuKeyWasAlone(const MSG& keyUp);

// The pop-up window of a menu level: the mouse over a row and a click on it.
void MenuRowHovered(HWND popupWindow, int row);
void MenuRowChosen(HWND popupWindow, int row);

// TrackPopupMenu on a desktop: shows the menu at a screen point and runs
// the thread's messages until a command is chosen (returned) or the menu is
// closed (0).
UINT RunPopupMenu(HMENU menu, POINT at, HWND owner);

// The mnemonic of a caption: the lower-case character after a single "&", 0: none.
char MenuMnemonic(const char* caption);

}  // namespace yrel::platform::win
