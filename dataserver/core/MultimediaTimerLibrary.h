#pragma once
// CMultimediaTimerLibrary: the multimedia timer functions bound at run time,
// with the timer resolution raised to the finest period while loaded. The
// display bitmap uses it for its one-shot timers. The functions come from
// the in-house timer library (one-shot and periodic events on the
// replaceable clock), so tests drive the timers with a manual clock.
//
// Owner: embedded in its user; Load, Unload and the forwarders from the
// owner's thread. Callbacks run on the timer library's own thread.
#include "platform/base/WinTypes.h"

typedef UINT MMRESULT;
typedef void (*LPTIMECALLBACK)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

struct TIMECAPS {
  UINT wPeriodMin;  // ms
  UINT wPeriodMax;  // ms
};

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define MMSYSERR_INVALPARAM 11
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000

// The entry points of a timer library, in binding order.
struct TimerLibraryEntryPoints {
  MMRESULT (*timeBeginPeriod)(UINT period);
  MMRESULT (*timeEndPeriod)(UINT period);
  MMRESULT (*timeGetDevCaps)(TIMECAPS* caps, UINT size);
  MMRESULT (*timeGetSystemTime)(void* time, UINT size);
  DWORD (*timeGetTime)();
  MMRESULT (*timeKillEvent)(UINT timerId);
  UINT (*timeSetEvent)(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
};

// The in-house library. timeKillEvent waits for a callback of that timer
// that is running on another thread, so the callback's user data may go
// right after it returns.
const TimerLibraryEntryPoints& InHouseTimerLibrary();

class CMultimediaTimerLibrary {
 public:
  // `library` null: the in-house one.
  explicit CMultimediaTimerLibrary(const TimerLibraryEntryPoints* library = nullptr);
  ~CMultimediaTimerLibrary() { Unload(); }
  CMultimediaTimerLibrary(const CMultimediaTimerLibrary&) = delete;
  CMultimediaTimerLibrary& operator=(const CMultimediaTimerLibrary&) = delete;

  // 1 when usable; a failed load is final for this object.
  int Load();
  void Unload();

  // Each returns the entry point's result, or 97 when it is not bound.
  MMRESULT BeginPeriod(UINT period);
  MMRESULT EndPeriod(UINT period);
  MMRESULT GetDevCaps(TIMECAPS* caps, UINT size);
  MMRESULT KillEvent(UINT timerId);
  UINT SetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);

  UINT GetMinimumPeriod() const { return m_minimumPeriod; }

 private:
  const TimerLibraryEntryPoints* m_source;
  const TimerLibraryEntryPoints* m_module = nullptr;  // non-null while loaded
  LONG m_loadFailed = 0;
  UINT m_minimumPeriod = 0;  // ms; the period begun, 0 when none
  UINT m_maximumPeriod = 0;  // ms
  TimerLibraryEntryPoints m_entries{};
};

// The current time in seconds (the performance counter, or the tick count
// when there is none).
double GetTimeInSeconds();
