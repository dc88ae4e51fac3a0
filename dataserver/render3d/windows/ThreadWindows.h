#pragma once
// What the library's modeless-but-modal dialogs share: the visible, enabled
// top-level windows of the calling thread, which a dialog disables while it
// runs (last collected first) and enables again afterwards (in collection
// order), and centring a dialog on another window. Window thread only.
#include <vector>

#include "platform/win/WinUser.h"

// Throws std::bad_alloc when the list cannot grow.
std::vector<HWND> VisibleThreadWindows();
void DisableWindows(const std::vector<HWND>& windows);
void EnableWindows(const std::vector<HWND>& windows);
// Moves the window so that its centre lies on the other's (halves
// truncated toward zero), repainting; nothing when a rectangle is unknown.
void CentreWindowOn(HWND window, HWND centre);
