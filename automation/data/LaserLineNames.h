#pragma once
// The illumination channel name of a hardware laser line (1-based
// position): its wavelength by "%ld", for a tunable line "%ld (%ld-%ld)"
// with its tunable range; empty when the line cannot be read.
//
// Threads: the host's main thread.
#include "platform/afx/String.h"

class CKetraLaserLines;

namespace kqv {

CString MakeIlluminationChannelName(CKetraLaserLines& lines, LONG line);
// "%ld (%ld-%ld)" of a wavelength and its range.
CString MakeTunableName(LONG wavelength, LONG lowest, LONG highest);

}  // namespace kqv
