#pragma once
// What a recording's description gives the channel optics: the objective's
// name and, track by track in multiplex order, the detection channels
// (name, pinhole diameter and name, emission filter), the laser lines
// (wavelength in nm, acquired) and the beam splitters (name, filter).
//
// Threads: any; the recording is read, not kept.
#include "dataserver/overlay/ChannelOptics.h"

class COleRecording;

OpticsRecording OpticsRecordingOf(COleRecording* recording);
