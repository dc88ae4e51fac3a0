#pragma once
// The tool functions' updates of the current recording's tracks after a
// change, shared by the track and recording wrappers and the tool functions.
//
// Threads: the host's main thread.
#include "platform/base/WinTypes.h"

class CKqvInterface;
class CDarvoRecording;

namespace kqv {

// After a track was removed or switched off: the ratio channels' sources
// checked against the remaining tracks, and the amplifiers of every track
// handed out again. FALSE when a track cannot be bound.
BOOL UpdateAfterTrackRemoval(CKqvInterface* owner);
// With the option "TrackDataForAll" and several tracks: every track takes
// the sample time of the first track that is not camera-only (camera
// tracks keep theirs) and the time between stacks, sampling and multiplex
// type of the first track (a stack type becomes a frame type), the track of
// excludedOrder (-1: none) being no template; the first track's data depth
// is spread again; a changed multiplex type raises "MultiplexType". FALSE
// only without a site.
BOOL UpdateTracksAfterChange(CKqvInterface* owner, LONG excludedOrder);
// The multiplex order of the first normal track (by order) whose detection
// channel at that index acquires; FALSE when none does.
BOOL FindAcquiringDetectionTrack(CDarvoRecording& recording, LONG channel, LONG* order);
// With the option "FastTrackSwitch" and several tracks, own events held
// back: each normal track's detection channels take the first filter, gain
// and pinhole of the same-named channel of the first normal track whose
// channel at that index acquires (else the track of order 0's), and the
// beam splitters of the normal tracks take the filters of the track of
// order 0; then own event 1002. FALSE only without a site.
BOOL CopyChannelSettingsToTracks(CKqvInterface* owner);

}  // namespace kqv
