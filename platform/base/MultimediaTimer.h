#pragma once
// The multimedia timer functions, read by code that loads "WINMM.DLL" by name:
// LoadLibrary("winmm.dll") gives a library (yrel_winmm) through which
// GetProcAddress finds these. Timers follow the replaceable clock (Clock.h):
// under a manual clock they fire as the test advances it.
//
// Callbacks run on the one timer thread of the process, in deadline order.
// After timeKillEvent returns, the timer's callback is not running and will
// not run again (unless timeKillEvent was called from that callback).
#include "platform/base/Clock.h"

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define MMSYSERR_INVALPARAM 11
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_KILL_SYNCHRONOUS 0x0100
#define TIME_MS 0x0001

typedef UINT MMRESULT;
typedef void (*LPTIMECALLBACK)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

typedef struct timecaps_tag {
  UINT wPeriodMin;  // ms
  UINT wPeriodMax;  // ms
} TIMECAPS, *LPTIMECAPS;

typedef struct mmtime_tag {
  UINT wType;
  union {
    DWORD ms;
    DWORD sample;
    DWORD cb;
    DWORD ticks;
  } u;
} MMTIME, *LPMMTIME;

extern "C" {
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size);
MMRESULT timeGetSystemTime(LPMMTIME time, UINT size);
// A one-shot or periodic timer of delay ms (1 or more); its id, or 0 when it
// cannot be made. Only callback functions are offered (no event handles).
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
MMRESULT timeKillEvent(UINT timerId);
}
