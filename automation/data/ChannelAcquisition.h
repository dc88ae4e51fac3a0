#pragma once
// The tool functions' rules on which channels a recording acquires, shared
// by the data channel object and the tool functions: detection channels
// follow their data channels, ratio channels keep only sources that are
// acquired, and a ratio source is taken only while its track has a free
// channel.
//
// Threads: the host's main thread.
#include "platform/base/WinTypes.h"

class CKqvInterface;

namespace kqv {

// Every detection channel of the current recording's ordinary and ratio
// tracks takes the acquisition of its data channel; then the acquired ratio
// channels' sources are checked (a source that is gone or not acquired
// resets the ratio channel: off, no sources; a source detection channel that
// is off is switched on while its track has room, else the ratio channel is
// reset). 1 when done, 0 when a track or channel cannot be attached. Shows nothing.
int SynchronizeChannelAcquisition(CKqvInterface* owner);
// Its second half: the acquired ratio channels' sources checked.
int CheckRatioSources(CKqvInterface* owner);
// FALSE without a message while a scan runs; TRUE for no channel or a
// spectral ratio channel's name; else TRUE when the source's detection
// channel is acquired, acquiring is not asked, or its track has a free
// channel; otherwise an information box and FALSE.
BOOL CheckRatioSource(CKqvInterface* owner, LONG multiplexOrder, const char* channel, BOOL acquired);

}  // namespace kqv
