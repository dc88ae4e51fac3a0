#pragma once
// The render windows' mouse messages go to their parent, the point turned
// from the window's client coordinates into the parent's; without a parent
// the default handling. One routine for the hardware and software windows.
#include "platform/win/WinUser.h"

LRESULT ForwardMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
