#pragma once
// The context menu of a spectrum area: its one item "Spline" (checked for
// the spline style) switches the curve style shared by the spectrum windows
// and keeps it in the profile.
#include "platform/win/WinUser.h"

inline constexpr UINT kSplineMenuCommand = 1766;

// Shows the menu at `client` of `window`; TRUE when the style was switched
// (`spline` then holds the new one).
BOOL TrackSplineMenu(HWND window, POINT client, long& spline);
