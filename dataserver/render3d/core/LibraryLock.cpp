/*
 * Holds the library's lock count and module handle in two independent atomics, so threads can read
 * and change them without a lock.
 */
#include "dataserver/render3d/core/LibraryLock.h"

#include <atomic>

namespace {
std::atomic<LONG> g_locks{0};
}  // namespace

void LockRenderLibrary() { ++g_locks; }

void UnlockRenderLibrary() { --g_locks; }

LONG GetRenderLibraryLockCount() { return g_locks.load(); }

namespace {
std::atomic<HINSTANCE> g_instance{nullptr};
}  // namespace

void SetRenderLibraryInstance(HINSTANCE instance) { g_instance = instance; }

HINSTANCE GetRenderLibraryInstance() { return g_instance.load(); }
