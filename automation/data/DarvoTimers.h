#pragma once
// CDarvoTimers: the wrapper of one timer of a recording: its name,
// description, interval (seconds), the names of its trigger input and
// output, its activation time and activation number, each written only when
// changed.
//
// Owner: its automation object, the recording wrapper's or the tool
// functions' stack frame. Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoTimers : public CDarvoObject<IOleTimer> {
 public:
  CDarvoTimers() : CDarvoObject("CDarvoTimers", "CDarvoTimers") {}

  CString GetName();
  void SetName(LPCSTR text);
  CString GetDescription();
  void SetDescription(LPCSTR text);
  double GetTimeInterval();
  void SetTimeInterval(double seconds);
  CString GetTriggerIn();
  void SetTriggerIn(LPCSTR text);
  CString GetTriggerOut();
  void SetTriggerOut(LPCSTR text);
  double GetActivationTime();
  void SetActivationTime(double value);
  LONG GetActivationNumber();
  void SetActivationNumber(LONG value);

  // An empty description, interval and activation 0, the "nothing" text
  // ("None") at both triggers; the name stays. 0 when not connected.
  BOOL InitNewTimer();
};
