#pragma once
// The monitors the desktop spans, in screen pixels. Injectable, so rules
// about several monitors can be tested. Without a list set, a process on a
// desktop takes the display's screens (read once, the primary first); headless
// the default is one 1280 x 1024 monitor. 96 dots per inch either way.
//
// Threads: any; guarded inside.
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

struct MonitorRect {
  RECT monitor;  // the monitor's area on the virtual screen
  RECT work;     // the part not taken by task bars
};

void SetDisplayMonitors(std::vector<MonitorRect> monitors);  // the first is the primary one
std::vector<MonitorRect> DisplayMonitors();
// Forgets the screens read from the display, so that the next query reads
// them again (after the display changed); a list set by the caller stays.
void RereadDisplayMonitors();
// The bounding rectangle of all monitors.
RECT VirtualScreenRect();
int ScreenDpi();

}  // namespace yrel::platform
