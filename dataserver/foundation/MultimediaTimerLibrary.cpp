/*
 * Binds the multimedia timer functions from a library loaded at run time and forwards calls
 * through the resulting pointers. Before a successful Load and after Unload the forwarders return
 * TIMERR_NOCANDO. Load and Unload share the minimum period: one begins it, the other ends it.
 * GetTimeInSeconds stands apart and needs no loaded library.
 */
#include "dataserver/foundation/MultimediaTimerLibrary.h"

#include "platform/base/Module.h"

namespace {
template <class Function>
bool Bind(HMODULE module, const char* name, Function& target) {
  target = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return target != nullptr;
}
}  // namespace

int CMultimediaTimerLibrary::Load() {
  // A module handle outlives Load only on success, so it doubles as the loaded flag.
  if (m_module) return 1;
  if (m_loadFailed) return 0;
  m_module = LoadLibraryA(m_moduleName);
  // Bound in this order; the first that is missing ends the load.
  bool bound = m_module && Bind(m_module, "timeBeginPeriod", m_beginPeriod) &&
               Bind(m_module, "timeEndPeriod", m_endPeriod) && Bind(m_module, "timeGetDevCaps", m_getDevCaps) &&
               Bind(m_module, "timeGetSystemTime", m_getSystemTime) && Bind(m_module, "timeGetTime", m_getTime) &&
               Bind(m_module, "timeKillEvent", m_killEvent) && Bind(m_module, "timeSetEvent", m_setEvent);
  TIMECAPS caps{};
  if (bound && m_getDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR &&
      m_beginPeriod(caps.wPeriodMin) == TIMERR_NOERROR) {
    // Recorded only once the period has begun, so a nonzero value tells Unload that there is a
    // period to end.
    m_minimumPeriod = caps.wPeriodMin;
    m_maximumPeriod = caps.wPeriodMax;
    return 1;
  }
  // Unload leaves this flag alone, so later calls fail at once; after a successful load, Unload
  // permits another Load.
  m_loadFailed = 1;
  Unload();
  return 0;
}

void CMultimediaTimerLibrary::Unload() {
  // Must run before the pointer is cleared and the library freed, with the same value that was
  // begun.
  if (m_minimumPeriod && m_endPeriod) m_endPeriod(m_minimumPeriod);
  m_beginPeriod = nullptr;
  m_endPeriod = nullptr;
  m_getDevCaps = nullptr;
  m_getSystemTime = nullptr;
  m_getTime = nullptr;
  m_killEvent = nullptr;
  m_setEvent = nullptr;
  m_minimumPeriod = m_maximumPeriod = 0;
  if (m_module) FreeLibrary(m_module);
  m_module = nullptr;
}

MMRESULT CMultimediaTimerLibrary::BeginPeriod(UINT period) {
  return m_beginPeriod ? m_beginPeriod(period) : TIMERR_NOCANDO;
}
MMRESULT CMultimediaTimerLibrary::EndPeriod(UINT period) { return m_endPeriod ? m_endPeriod(period) : TIMERR_NOCANDO; }
MMRESULT CMultimediaTimerLibrary::GetDevCaps(TIMECAPS* caps, UINT size) {
  return m_getDevCaps ? m_getDevCaps(caps, size) : TIMERR_NOCANDO;
}
MMRESULT CMultimediaTimerLibrary::KillEvent(UINT timerId) {
  return m_killEvent ? m_killEvent(timerId) : TIMERR_NOCANDO;
}
MMRESULT CMultimediaTimerLibrary::SetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user,
                                           UINT flags) {
  return m_setEvent ? m_setEvent(delayMs, resolutionMs, callback, user, flags) : TIMERR_NOCANDO;
}

double GetTimeInSeconds() {
  LARGE_INTEGER frequency{}, counter{};
  // Ticks divided by ticks per second: 25,000,000 at 10,000,000 per second gives 2.5.
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 && QueryPerformanceCounter(&counter) &&
      counter.QuadPart > 0)
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
  return GetTickCount() / 1000.0;
}
