#pragma once
// Window places kept in the host's settings, by a key name per window
// ("InitDialog", "LoadConfigDlg" ...). Nothing for a null window. The
// host's main thread.
#include "platform/base/WinTypes.h"

// Moves the window to its saved top-left corner (each at least 1), pulled
// back so that it ends inside the screen's right and bottom edges; size and
// z-order stay.
void RestoreWindowPosition(HWND window, LPCSTR key);
// Stores the window's top-left screen corner.
void SaveWindowPosition(HWND window, LPCSTR key);
// The stored corner itself ("Top" and "Left" in "UI\WindowPositions\<key>";
// 0 for a missing value).
void KqvStoreWindowPlace(LPCSTR key, LONG top, LONG left);
void KqvLoadWindowPlace(LPCSTR key, LONG* top, LONG* left);
