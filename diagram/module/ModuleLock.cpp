/*
 * Counts module locks with interlocked operations, so threads may lock and unlock at once without
 * losing a change.
 */
#include "diagram/module/ModuleLock.h"

#include "platform/base/Interlocked.h"

namespace {
__attribute__((visibility("hidden"))) volatile LONG g_locks = 0;
}  // namespace

LONG ModuleLock() { return InterlockedIncrement(&g_locks); }
LONG ModuleUnlock() { return InterlockedDecrement(&g_locks); }
// Adding zero reads the count without changing it.
LONG ModuleLockCount() { return InterlockedExchangeAdd(&g_locks, 0); }
