#pragma once
// Input given as a user gives it on a desktop: through the display server's
// test extension, so it takes the road a real pointer and keyboard take (the
// display server, the window's on-screen peer, the window messages). Desktop
// tests drive windows with it and then run their message loops. Its
// display repeats no held key once it is first used: a busy display that
// takes a key's release late still types the key once.
//
// Threads: main thread only. Every call returns false headless, without the
// extension, or when the display did not hand the input to one of this
// process's windows within a few seconds (the pointer was over none of them).
#include <cstdint>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::platform::win {

// True on a desktop whose display server can take synthetic input.
bool DesktopInputAvailable();

// A click (press and release) of the left or right button at a screen point.
bool DesktopClick(POINT screen, bool right = false);

// Turns of the mouse wheel over a screen point: notches away from the user
// (up) when positive, towards the user when negative.
bool DesktopWheel(POINT screen, int notches);

// Moves the pointer to a screen point; true once a window of this process
// has heard it there.
bool DesktopPointTo(POINT screen);

// The picture the display shows as the pointer: 0xAARRGGBB pixels, top row
// first, and its hot spot. False without the display's cursor extension.
struct PointerPicture {
  int width = 0, height = 0, xHot = 0, yHot = 0;
  std::vector<uint32_t> pixels;
};
bool DesktopPointer(PointerPicture* picture);

// A drag with the left button held from one screen point to another, in
// steps of at most 8 pixels.
bool DesktopDrag(POINT from, POINT to);

// The left button pressed at a screen point and held, the held pointer moved
// (in steps of at most 8 pixels), and the button released where it is: a
// drag a test looks at half-way.
bool DesktopPress(POINT screen);
bool DesktopMoveHeld(POINT from, POINT to);
bool DesktopRelease();

// A key stroke (press and release of a virtual key) with the modifiers held,
// to the top-level window that has the keyboard focus: the foreground window
// is given the display's focus first, as a user's click would.
bool DesktopKey(int virtualKey, bool ctrl = false, bool shift = false, bool alt = false);

// Types a text key by key as on a US keyboard: printable ASCII (capitals
// and shifted signs with Shift), line ends as Return and tabs as Tab.
bool DesktopType(const char* text);

// Moves a top-level window's on-screen peer on the display, as a user's
// window manager would (its client area's top-left to the screen point);
// true once the window has followed.
bool DesktopMoveWindow(HWND window, POINT clientTopLeft);

}  // namespace yrel::platform::win
