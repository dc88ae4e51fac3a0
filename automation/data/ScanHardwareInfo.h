#pragma once
// The scan controller's hardware information as the host's wrappers read
// it: the scan controller the data server hands out (IDarvo::Rastrion)
// asked for IYrelScanHardwareInfo. Each reader answers FALSE (and leaves 0
// in its out value) when any step fails: no document, no scan controller, no
// such interface, a failed call.
//
// Threads: the host's main thread.
#include "platform/base/WinTypes.h"

class CKqvDarvo;

namespace kqv {

BOOL GetNumberCameras(CKqvDarvo& darvo, LONG* count);
BOOL GetNumberDetectorsPerTrack(CKqvDarvo& darvo, LONG* count);
// In metres.
BOOL GetZovMinimumCenterWavelength(CKqvDarvo& darvo, double* metres);
BOOL GetZovMaximumCenterWavelength(CKqvDarvo& darvo, double* metres);

}  // namespace kqv
