/*
 * Accumulates elapsed time-stamp ticks per slot: a stop adds the span since that slot's last
 * start.
 */
#include "dataserver/foundation/ProfileTimers.h"

#include <chrono>

namespace {

uint64_t g_start[kProfileTimerCount];
uint64_t g_total[kProfileTimerCount];

uint64_t ReadTimeStamp() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_ia32_rdtsc();
#else
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

}  // namespace

void ProfileTimerStart(int index) { g_start[index] = ReadTimeStamp(); }

void ProfileTimerStop(int index) { g_total[index] += ReadTimeStamp() - g_start[index]; }

// Start values are kept, so a timer running across a reset still adds its whole span when stopped.
void ProfileTimersReset() {
  for (uint64_t& total : g_total) total = 0;
}

uint64_t ProfileTimerTotal(int index) { return g_total[index]; }
