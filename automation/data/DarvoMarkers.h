#pragma once
// CDarvoMarkers: the wrapper of one marker of a recording: its name,
// description and the names of its trigger input and output, all written
// only when changed.
//
// Owner: its automation object or the recording wrapper's stack frame.
// Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoMarkers : public CDarvoObject<IOleMarker> {
 public:
  CDarvoMarkers() : CDarvoObject("CDarvoMarkers", "CDarvoMarkers") {}

  CString GetName();
  void SetName(LPCSTR text);
  CString GetDescription();
  void SetDescription(LPCSTR text);
  CString GetTriggerIn();
  void SetTriggerIn(LPCSTR text);
  CString GetTriggerOut();
  void SetTriggerOut(LPCSTR text);

  // An empty description and the "nothing" text ("None") at both triggers;
  // the name stays. 0 when not connected.
  BOOL ResetToDefaults();
};
