#pragma once
// What a recording's description gives the channel optics: the objective's
// name and, track by track in multiplex order, the detection channels
// (name, pinhole diameter and name, emission filter), the laser lines
// (wavelength in nm, acquired) and the beam splitters (name, filter).
//
// Threads: any; the recording is read, not kept.
#include "dataserver/overlay/ChannelOptics.h"

class CImageDataStore;
class COleRecording;

OpticsRecording OpticsRecordingOf(COleRecording* recording);

// The optics of display channel `channel` of a store, from its recording and
// its channel colour table (which names the channel's track and detector);
// FALSE when either is missing or the optics cannot be derived.
BOOL ComputeChannelOptics(CImageDataStore* store, int channel, CChannelOptics* optics);
