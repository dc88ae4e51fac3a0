#pragma once
// Changes of the display (a screen resized, added or removed, another primary
// screen) reach the programs as WM_DISPLAYCHANGE to every top-level window:
// the colour depth in bits per pixel in wParam, the primary screen's width
// and height in lParam. Windows that hold display resources (the render
// windows) build them again on it.
//
// Threads: the watch is set up on the GUI thread; the notification posts, so
// each window hears of it on its own thread.

namespace yrel::platform::win {

// Follows the display's screens from now on; once, on the GUI thread, and
// only where there is a desktop. Window creation calls it.
void WatchDisplayChanges();
// Reads the screens again and tells every top-level window; what the watch
// runs when the display changes.
void OnDisplayChanged();
// Tells every top-level window of the display as the monitor list has it.
void NotifyDisplayChanged();

}  // namespace yrel::platform::win
