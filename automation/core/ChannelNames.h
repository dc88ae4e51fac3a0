#pragma once
// The names of a track's parts that follow from a channel type (the values
// of tag_ChannelNumber: 1 to 8 the spectral channels ChS1 to ChS8, 9 the
// spectral channel ChS, 10 to 17 Ch1 to Ch8, 18 ChM, 19 ChD, 20 to 22 NDD2
// to NDD4, 23 the camera channel TV, 24 to 26 its colour channels TVR, TVG,
// TVB; 0 none): the channel, its filter set, photomultiplier, pinhole,
// amplifier, integrator and beam splitter. Every maker answers a new text,
// empty where the type has no such part; none fails. The tool functions and
// the data objects' rules share them.
#include "platform/afx/String.h"

namespace kqv {

// Compared case-sensitively; 0 for a text that is no channel name.
LONG GetChannelTypeFromName(LPCSTR name);
CString MakeChannelName(LONG type);
CString MakeFilterSetName(LONG type);
CString MakePmtName(LONG type);
CString MakePinholeName(LONG type);
CString MakeAmplifierName(LONG type);
CString MakeIntegratorName(LONG type);
CString MakeBeamSplitterName(LONG type);
// EF6 for 1, EF5 for any other value.
CString MakeMonitorFilterSetName(LONG index);
// R1, R2 for 50, 51; RS1 to RS8 for 52 to 59; empty otherwise.
CString MakeRatioChannelName(LONG number);

}  // namespace kqv
