#pragma once
// Operations shared by the files of the window layer. Internal.
#include "platform/win/WindowObject.h"

namespace yrel::platform::win {

// True when the calling thread owns the window (its procedure runs here).
bool IsOwnThread(const WindowObject& window);

// Marks the whole client area (and, when asked, the children's) as needing
// WM_PAINT and wakes the owning thread.
void InvalidateWhole(HWND hwnd, bool erase, bool children);

// Called when a window stops being visible or is destroyed: focus, capture
// and activation move away from it.
void ForgetWindowState(HWND hwnd);

// The visible child of a window under a screen point that a pointer
// reaches, or null: the first in z-order, but a see-through frame (a group
// box, or a window marked WS_EX_TRANSPARENT such as an outside frame
// control) gives way to a later sibling under the point that is not one,
// as the controls drawn inside a frame take its clicks. Under the window lock.
HWND PointedChild(HWND parent, POINT screen);

// Whether a top-level window is owned by another, directly or through its
// owner's owners. The caller holds the window lock.
bool IsOwnedWindow(const WindowObject& window, HWND owner);

// Records the activation of a top-level window for GetLastActivePopup.
void NoteActivePopup(HWND hwnd);

// Hooks for the on-screen peers of top-level windows (no-ops when headless).
void NativeShowChanged(HWND hwnd);
void NativeGeometryChanged(HWND hwnd);
void NativeContentChanged(HWND hwnd);
void NativeDestroyed(HWND hwnd);
// A top-level window moved in the z-order: its peer and those of the windows
// above it are stacked on the display as the z-order has them.
void NativeZOrderChanged(HWND hwnd);
// Mouse and key events the peers have taken from the display so far.
unsigned NativeInputCount();
// The display's window id of a top-level window's peer; 0 without one.
unsigned long NativeWindowId(HWND hwnd);
// Gives a top-level window's peer the display's keyboard focus.
void NativeActivate(HWND hwnd);
// Waits (a second at most) until a shown window's peer has been drawn on
// the display, so what follows finds it on the screen.
void NativeWaitDrawn(HWND hwnd);
// The cell of a menu bar item as the peer draws it, in pixels from the
// client area's left edge; false without a peer or such a cell.
bool NativeMenuBarCell(HWND hwnd, int item, RECT* cell);

}  // namespace yrel::platform::win
