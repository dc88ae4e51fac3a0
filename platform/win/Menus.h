#pragma once
// Menus as data: menu bars and pop-up menus with command items, separators
// and sub-menus, their state flags, and TrackPopupMenu. Headless a pop-up
// menu is answered by the UI service (the answer's result is the command
// chosen, 0: none); on a desktop the menu is shown and worked with the mouse
// and the keys (MenuLoop.h).
//
// Ownership: a menu set on a window is destroyed with the window; other
// menus are the caller's (DestroyMenu also destroys sub-menus).
// Threads: any; the menu table is guarded inside.
#include "platform/win/WinUser.h"

#define MF_STRING 0x00000000L
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_BYCOMMAND 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_CHECKED 0x00000008L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_POPUP 0x00000010L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_SYSMENU 0x00002000L
// WM_MENUCHAR's answers (high word): beep, close the menu, run or select the low word's item.
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3
#define TPM_LEFTALIGN 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED or MF_CHECKED), -1 when there is no such item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// An item's rectangle on the screen: of the window's menu bar as its
// desktop peer draws it, or of a pop-up menu while a menu window shows it;
// FALSE when it is not on the screen.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
// Marks an item highlighted (MF_HILITE) or not; GetMenuState reports it.
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
// With TPM_RETURNCMD the chosen command is returned; otherwise it is sent to
// the owner as WM_COMMAND and the result is TRUE when one was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// The module's MENU resource as a menu bar of its pop-ups; null when it has
// none (ERROR_RESOURCE_NAME_NOT_FOUND) or its script cannot be read
// (ERROR_INVALID_DATA). The caller destroys it.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
#define LoadMenu LoadMenuA
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA
