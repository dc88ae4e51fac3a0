#include "dataserver/core/MultimediaTimerLibrary.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/ClockCondition.h"

namespace {

constexpr UINT kFinestPeriodMs = 1;
constexpr UINT kCoarsestPeriodMs = 1000000;

// The in-house timers: one thread runs every due callback in time order.
class TimerService {
 public:
  static TimerService& Instance() {
    static auto* service = new TimerService;  // lives to the end of the process
    return *service;
  }

  UINT Set(UINT delayMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    if (!callback) return 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    UINT id = ++m_lastId ? m_lastId : ++m_lastId;
    m_timers[id] = Timer{yrel::platform::NowMs() + delayMs, delayMs, callback, user, (flags & TIME_PERIODIC) != 0};
    m_wake.NotifyAll();
    return id;
  }

  MMRESULT Kill(UINT id) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_timers.erase(id)) return MMSYSERR_INVALPARAM;
    // A callback of it running elsewhere finishes before the caller goes on.
    while (m_running == id && std::this_thread::get_id() != m_thread.get_id()) m_done.wait(lock);
    return TIMERR_NOERROR;
  }

 private:
  struct Timer {
    uint64_t dueMs;
    UINT periodMs;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
    bool periodic;
  };

  TimerService() : m_wake(m_mutex) {}

  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      uint64_t now = yrel::platform::NowMs(), next = yrel::platform::kNoDeadline;
      UINT dueId = 0;
      for (auto& [id, timer] : m_timers) {
        if (timer.dueMs <= now && (!dueId || timer.dueMs < m_timers[dueId].dueMs)) dueId = id;
        if (timer.dueMs < next) next = timer.dueMs;
      }
      if (!dueId) {
        m_wake.WaitUntil(lock, next);
        continue;
      }
      Timer timer = m_timers[dueId];
      if (timer.periodic)
        m_timers[dueId].dueMs = now + (timer.periodMs ? timer.periodMs : 1);
      else
        m_timers.erase(dueId);
      m_running = dueId;
      lock.unlock();
      timer.callback(dueId, 0, timer.user, 0, 0);
      lock.lock();
      m_running = 0;
      m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  yrel::platform::ClockCondition m_wake;
  std::condition_variable m_done;
  std::map<UINT, Timer> m_timers;
  UINT m_lastId = 0;
  UINT m_running = 0;
  std::thread m_thread;
};

MMRESULT InHouseBeginPeriod(UINT period) {
  return period >= kFinestPeriodMs && period <= kCoarsestPeriodMs ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
MMRESULT InHouseEndPeriod(UINT period) { return InHouseBeginPeriod(period); }
MMRESULT InHouseGetDevCaps(TIMECAPS* caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return MMSYSERR_INVALPARAM;
  caps->wPeriodMin = kFinestPeriodMs;
  caps->wPeriodMax = kCoarsestPeriodMs;
  return TIMERR_NOERROR;
}
MMRESULT InHouseGetSystemTime(void* time, UINT size) {
  (void)time;
  (void)size;
  return TIMERR_NOCANDO;  // bound but not used by the data server
}
DWORD InHouseGetTime() { return static_cast<DWORD>(yrel::platform::NowMs()); }
MMRESULT InHouseKillEvent(UINT id) { return TimerService::Instance().Kill(id); }
UINT InHouseSetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  (void)resolutionMs;
  return TimerService::Instance().Set(delayMs, callback, user, flags);
}

}  // namespace

const TimerLibraryEntryPoints& InHouseTimerLibrary() {
  static const TimerLibraryEntryPoints library = {InHouseBeginPeriod, InHouseEndPeriod,  InHouseGetDevCaps,
                                                  InHouseGetSystemTime, InHouseGetTime, InHouseKillEvent,
                                                  InHouseSetEvent};
  return library;
}

CMultimediaTimerLibrary::CMultimediaTimerLibrary(const TimerLibraryEntryPoints* library)
    : m_source(library ? library : &InHouseTimerLibrary()) {}

int CMultimediaTimerLibrary::Load() {
  if (m_module) return 1;
  if (m_loadFailed) return 0;
  // Bind in order and stop at the first that is missing.
  const TimerLibraryEntryPoints& s = *m_source;
  bool bound = (m_entries.timeBeginPeriod = s.timeBeginPeriod) && (m_entries.timeEndPeriod = s.timeEndPeriod) &&
               (m_entries.timeGetDevCaps = s.timeGetDevCaps) && (m_entries.timeGetSystemTime = s.timeGetSystemTime) &&
               (m_entries.timeGetTime = s.timeGetTime) && (m_entries.timeKillEvent = s.timeKillEvent) &&
               (m_entries.timeSetEvent = s.timeSetEvent);
  m_module = m_source;
  TIMECAPS caps{};
  if (bound && m_entries.timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR &&
      m_entries.timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR) {
    m_minimumPeriod = caps.wPeriodMin;
    m_maximumPeriod = caps.wPeriodMax;
    return 1;
  }
  m_loadFailed = 1;
  Unload();
  return 0;
}

void CMultimediaTimerLibrary::Unload() {
  if (m_minimumPeriod && m_entries.timeEndPeriod) m_entries.timeEndPeriod(m_minimumPeriod);
  m_entries = TimerLibraryEntryPoints{};
  m_minimumPeriod = m_maximumPeriod = 0;
  m_module = nullptr;
}

MMRESULT CMultimediaTimerLibrary::BeginPeriod(UINT period) {
  return m_entries.timeBeginPeriod ? m_entries.timeBeginPeriod(period) : TIMERR_NOCANDO;
}
MMRESULT CMultimediaTimerLibrary::EndPeriod(UINT period) {
  return m_entries.timeEndPeriod ? m_entries.timeEndPeriod(period) : TIMERR_NOCANDO;
}
MMRESULT CMultimediaTimerLibrary::GetDevCaps(TIMECAPS* caps, UINT size) {
  return m_entries.timeGetDevCaps ? m_entries.timeGetDevCaps(caps, size) : TIMERR_NOCANDO;
}
MMRESULT CMultimediaTimerLibrary::KillEvent(UINT timerId) {
  return m_entries.timeKillEvent ? m_entries.timeKillEvent(timerId) : TIMERR_NOCANDO;
}
UINT CMultimediaTimerLibrary::SetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user,
                                       UINT flags) {
  return m_entries.timeSetEvent ? m_entries.timeSetEvent(delayMs, resolutionMs, callback, user, flags) : TIMERR_NOCANDO;
}

double GetTimeInSeconds() {
  LARGE_INTEGER frequency{}, counter{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 && QueryPerformanceCounter(&counter) &&
      counter.QuadPart > 0)
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
  return GetTickCount() / 1000.0;
}
