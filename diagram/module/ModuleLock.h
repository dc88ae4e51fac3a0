#pragma once
// The lock count of a server library built on this module: live objects,
// LockServer locks and class factories held by clients beyond the module's
// own reference. DllCanUnloadNow answers S_OK only at 0. Each server
// library that links this module has its own count (hidden symbol).
// Threads: any; interlocked.
#include "platform/base/WinTypes.h"

LONG ModuleLock();
LONG ModuleUnlock();
LONG ModuleLockCount();
