#pragma once
// Where a top-level window opens when nobody has placed one of its kind
// yet (a frame the framework made at its corner, a server's tool window):
// the place on the desktop where it covers least of the program's other
// visible top-level windows: first the least of the panels' and dialogs'
// (the main program's controls), then the least of the document windows'
// (frames of the framework, which the window list brings back), so that it
// hides no panel where the desktop has room for it, even by covering a
// document window whole. Places flush with another window's edge are tried
// besides a fine grid, so that a gap just wide enough is found. The main
// program's dialogs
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
