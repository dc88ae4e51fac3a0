#pragma once
// Where a window of the data server opens when the user has not placed one
// of its kind yet: the place on the desktop where it covers least of the
// program's other visible top-level windows, so that it hides none of their
// controls where the desktop has room for it; where it has none, it rather
// covers a document window (a frame of the framework) than the controls of
// a panel or dialog (the main program's). The main program's dialogs
// keep the left and the top of the screen, so the search starts at the
// bottom right; of equal places the first found is taken. A window larger
// than the desktop keeps the desktop's top left corner.
//
// Threads: the main thread (it reads the window list).
#include "platform/base/WinTypes.h"

// The rectangle (screen coordinates, the window's size) for `window` on
// `desktop`.
RECT PlaceClearOfOtherWindows(HWND window, const RECT& size, const RECT& desktop);

// The area of `rect` that the given rectangles cover (overlaps counted once
// per rectangle): the measure the placement minimises.
LONG CoveredArea(const RECT& rect, const RECT* others, int count);
