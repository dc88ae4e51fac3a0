#pragma once
// The window class of the controls the data server draws itself: no class
// styles (a double click arrives as two presses), no cursor, no background
// brush, no icon; messages go through the framework's procedure.
#include "platform/win/WinUser.h"

// The class name, registered on first use; null when it cannot be.
LPCSTR OwnDrawnControlClass();
