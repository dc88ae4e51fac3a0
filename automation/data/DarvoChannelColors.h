#pragma once
// CDarvoChannelColors: the wrapper of the session's table of predefined
// channel colours (0x00BBGGRR, zero-based indexes). Every call goes to the
// server when connected, without comparing; the server's refusals come back
// as its answers.
//
// Owner: its automation object. Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoChannelColors : public CDarvoObject<IOlePredefinedChannelColors> {
 public:
  CDarvoChannelColors() : CDarvoObject("CDarvoChannelColors", "CDarvoChannelColors") {}

  LONG GetCount();
  LONG GetValue(LONG index);
  void SetValue(LONG index, LONG color);
  // The new colour's index, -1 when the server did not add it; 0 when not connected.
  LONG AddNew(LONG color);
  BOOL Remove(LONG index);
  void ColorDialogBox();
};
