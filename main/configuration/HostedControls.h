#pragma once
// The controls the dialogs host in windows: a host window answers the
// registered message "WM_ATLGETCONTROL" with its control.
// Threads: the main thread.
#include "platform/com/Unknown.h"
#include "platform/win/WinUser.h"

// The control hosted in the window, one reference (the host adds it, as
// ATL's host windows do); null when it hosts none.
IUnknown* HostedControl(HWND window);
// From the window's parent upward, the first window whose control answers
// IYrelControlContainer; a popup-style window ends the walk and is returned
// itself. Null when a parent is missing.
HWND FindContainerWindow(HWND window);
// True when the control window's container answers GetLocked with true.
bool IsInLockedContainer(HWND control);
// From the window itself upward, the first window hosting a control; null
// when a popup-style window or the top is reached first.
HWND FindHostWindow(HWND window);
// Like FindHostWindow, but a popup-style window reached first is returned
// with the flag set; for a hosting window the flag says whether its control
// answers IYrelControlContainer.
HWND FindHostWindowUnder(HWND window, bool* container);
