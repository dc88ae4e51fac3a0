#pragma once
// The tool functions' updates of the current recording's tracks after a
// change, shared by the track and recording wrappers and the tool functions.
//
// Threads: the host's main thread.
#include "platform/base/WinTypes.h"

class CKqvInterface;

namespace kqv {

// After a track was removed or switched off: the ratio channels' sources
// checked against the remaining tracks, and the amplifiers of every track
// handed out again. FALSE when a track cannot be bound.
BOOL UpdateAfterTrackRemoval(CKqvInterface* owner);
// With the option "TrackDataForAll" and several tracks: every other track
// that is no ratio or bleach track takes the multiplex type and sampling of
// the track of that order (the first such track for -1); a changed
// multiplex type raises "MultiplexType". TRUE.
BOOL UpdateTracksAfterChange(CKqvInterface* owner, LONG multiplexOrder);
// With the option "FastTrackSwitch" and several tracks: the detection
// channels' gains, offsets, pinholes and first emission filters and the beam
// splitters' filters of the first normal track go to the same-named entries
// of the other normal tracks, then own event 1002. TRUE.
BOOL CopyChannelSettingsToTracks(CKqvInterface* owner);

}  // namespace kqv
