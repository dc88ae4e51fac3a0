#pragma once
// The tool functions' rules on which channels a recording acquires, shared
// by the data channel object and the tool functions: detection channels
// follow their data channels, ratio channels keep only sources that are
// acquired, and a ratio source is taken only while its track has a free
// channel.
//
// Threads: the host's main thread.
#include "platform/base/WinTypes.h"

class CDarvoDataChannel;
class CDarvoRecording;
class CKqvInterface;

namespace kqv {

// The acquire flags made consistent: every detection channel of the
// current recording's tracks that are neither bleach nor spectral tracks
// takes the acquisition of its data channel; then the acquired ratio
// channels' sources are checked (CheckRatioSources); then the amplifiers of
// every track that is neither a bleach nor a ratio track are handed out
// again. 1 when done, 0 when a track or channel cannot be attached. Shows
// nothing.
int UpdateChannelAcquire(CKqvInterface* owner);
// Each acquired ratio channel's named sources in turn: a spectral output in
// use (spectral track in unmixing mode, a name of spectral channels 52 to
// 59) is valid; a source track that is gone or not acquired, a source
// detection channel that is missing, or a ratio channel no longer acquired
// releases it; a source detection channel that is off is switched on where
// it fits its track's detection mode and the track has room for it, else the
// ratio channel is released.
int CheckRatioSources(CKqvInterface* owner);
// A ratio channel released: each named source's detection channel switched
// off when its data channel does not acquire, then the ratio channel off
// with no sources.
void ReleaseRatioChannel(CKqvInterface* owner, CDarvoRecording& recording, CDarvoDataChannel& ratio);
// The amplifiers of every track that is neither a bleach nor a ratio track
// handed out again; 0 when a track cannot be attached.
int ReassignAmplifiers(CKqvInterface* owner);
// FALSE without a message while a scan runs; TRUE for no channel or a
// spectral ratio channel's name; else TRUE when the source's detection
// channel is acquired, acquiring is not asked, or its track has a free
// channel; otherwise an information box and FALSE.
BOOL CanEnableChannel(CKqvInterface* owner, LONG multiplexOrder, const char* channel, BOOL switchingOn);

}  // namespace kqv
