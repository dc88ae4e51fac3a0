#pragma once
// The data server's active modeless window: a popup, dialog or tool window sets it
// to itself when it is activated and clears it when deactivated; the
// module's message hook reads it to hand keyboard messages to that window.
// One registration for the process, touched on the user-interface thread.
#include "platform/win/WinUser.h"

class CWnd;

extern HWND g_hActiveModelessWindow;

// For WM_ACTIVATE: an active state registers the window, WA_INACTIVE clears
// the registration when it is this window's.
void TrackModelessActivation(HWND window, WPARAM activateState);
// The registered window while it exists, else null.
HWND GetActiveModelessWindow();
// A window being destroyed drops its registration.
void ForgetModelessWindow(HWND window);
// WM_ACTIVATE of the data server's pop-up frames (the full-screen image
// window): the frame is registered as above, so that the message hook hands
// it its keys, and recorded as the active frame of the application; then
// the framework's activation runs.
LRESULT OnPopupFrameActivate(CWnd* frame, WPARAM wParam, LPARAM lParam);
