#pragma once
// CMultimediaTimerLibrary: the multimedia timer functions bound at run time
// from the library loaded by its Windows name (never linked), with the timer
// resolution raised to the finest period while loaded. The display bitmap
// uses it for its one-shot timers; the timers follow the replaceable clock.
//
// Owner: embedded in its user; Load, Unload and the forwarders from the
// owner's thread. Callbacks run on the timer library's own thread.
#include "platform/base/MultimediaTimer.h"

class CMultimediaTimerLibrary {
 public:
  explicit CMultimediaTimerLibrary(const char* moduleName = "WINMM.DLL") : m_moduleName(moduleName) {}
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
  MMRESULT SetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);

  UINT GetMinimumPeriod() const { return m_minimumPeriod; }
  UINT GetMaximumPeriod() const { return m_maximumPeriod; }

 private:
  const char* m_moduleName;
  HMODULE m_module = nullptr;
  LONG m_loadFailed = 0;
  UINT m_minimumPeriod = 0;  // ms; the period begun, 0 when none
  UINT m_maximumPeriod = 0;  // ms
  MMRESULT (*m_beginPeriod)(UINT) = nullptr;
  MMRESULT (*m_endPeriod)(UINT) = nullptr;
  MMRESULT (*m_getDevCaps)(LPTIMECAPS, UINT) = nullptr;
  MMRESULT (*m_getSystemTime)(LPMMTIME, UINT) = nullptr;
  DWORD (*m_getTime)() = nullptr;
  MMRESULT (*m_killEvent)(UINT) = nullptr;
  MMRESULT (*m_setEvent)(UINT, UINT, LPTIMECALLBACK, DWORD_PTR, UINT) = nullptr;
};

// The current time in seconds (the performance counter, or the tick count
// when there is none).
double GetTimeInSeconds();
