#pragma once
// Threads of this library that a stop gave up on. They run on in the
// library's code, so the library must stay loaded until each has ended:
// DllCanUnloadNow asks AnyThreadLeftRunning. A thread's handle is signalled
// only once the thread is gone whole, so none of its code runs after that.
//
// Threads: any; the list is guarded.
#include "platform/base/WinTypes.h"

// Takes over the handle of a thread left running; closed once the thread has ended.
void KeepUntilEnded(HANDLE thread);
// True while a kept thread has not ended; forgets those that have.
bool AnyThreadLeftRunning();
