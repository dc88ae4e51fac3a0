#pragma once
// The application lock of automation objects: every live object that a
// client may hold takes one, so the server that made it is not unloaded and
// the application does not end under it.
//
// Threads: any; the count is atomic.

// Takes and gives back one lock.
void AfxOleLockApp();
void AfxOleUnlockApp();
// TRUE when no object holds a lock.
int AfxOleCanExitApp();
// The number of locks held (for DllCanUnloadNow and tests).
long AfxOleGetLockCount();
