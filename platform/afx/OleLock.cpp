#include "platform/afx/OleLock.h"

#include <atomic>

namespace {
std::atomic<long> g_locks{0};
}

void AfxOleLockApp() { ++g_locks; }

void AfxOleUnlockApp() {
  // A surplus unlock must not make later locks vanish.
  long held = g_locks.load();
  while (held > 0 && !g_locks.compare_exchange_weak(held, held - 1)) {
  }
}

int AfxOleCanExitApp() { return g_locks.load() == 0; }

long AfxOleGetLockCount() { return g_locks.load(); }
