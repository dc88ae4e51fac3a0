#pragma once
// What both Direct3D back-ends ask of the window layer.
// Free functions; any thread.
#include "platform/base/WinTypes.h"

// The client rectangle; empty for a window that is gone, and 0x80100001
// (recorded, with the system's text) when it cannot be read.
HRESULT BackEndClientRect(HWND window, RECT* rect);
// A monitor's whole area or work area; without a monitor, or when it cannot
// be read, the desktop window's rectangle.
HRESULT BackEndMonitorArea(HMONITOR monitor, bool workArea, RECT* rect);
// An adapter shows the window unless both rectangles are known and apart.
BOOL BackEndAdapterVisible(HWND window, HMONITOR monitor, bool workArea);
