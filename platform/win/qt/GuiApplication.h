#pragma once
// The one Qt application object of the process. The window layer creates it
// on the first window call from the main thread (offscreen when there is no
// display), so programs, servers loaded with dlopen and tests never create
// their own. Qt headers stay out of this header.
//
// Threads: EnsureGuiApplication may be called from any thread; from another
// thread it only reports whether the application already exists. The
// application lives until the process ends (it is never deleted, so static
// destructors never race a dying Qt).
#include <functional>

namespace yrel::platform {

// The thread that ran static initialisation (the process's main thread).
bool IsGuiThread();

// Creates the application when called on the main thread and none exists;
// true when one exists afterwards.
bool EnsureGuiApplication();

// True when windows are not shown on a real display (offscreen platform, or
// no application could be made): no native window is ever created then.
bool IsHeadless();

// Runs a function on the main thread and waits for it (directly when already
// there). Used for the few Qt calls that must happen on the GUI thread.
void RunOnGuiThread(const std::function<void()>& function);

// Lets Qt handle its pending events (main thread only; does nothing elsewhere).
void ProcessGuiEvents();

// Waits until the display server has carried out every request Qt sent it
// (a round trip on Qt's own connection): another client asking the server
// then sees what the program last drew or set, its pointer picture among it.
void SyncGuiDisplay();

}  // namespace yrel::platform
