#pragma once
// The default window class of the program's own windows (dialogs, grips,
// tab-order labels): redrawn when sized, double clicks, the arrow cursor
// and the window colour behind, registered once per name.
#include "platform/win/WinUser.h"

// True when the class exists or was registered.
bool RegisterDefaultWindowClass(const char* name, WNDPROC proc);
