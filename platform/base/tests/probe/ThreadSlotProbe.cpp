// A library that keeps a per-thread object, loaded and unloaded by the
// tests of ModuleThreadLocal.
#include "platform/base/ModuleThreadLocal.h"

namespace {
struct Counter {
  int uses = 0;
};
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<Counter> g_counters;
}  // namespace

// This thread's count of calls, this one included.
extern "C" __attribute__((visibility("default"))) int UseThreadSlot() { return ++g_counters.Get()->uses; }
