#pragma once
// Facts of a track and text helpers the scan-side groups share.
#include <string>

#include "interfaces/automation/IDarvoTrack.h"

namespace frontis {

constexpr LONG kCameraDetectionMode = 6;

// GetDetectionMode succeeds and reports the camera mode.
bool IsCameraTrack(IDarvoTrack* track);
// GetLambdaDetectionMode reports success.
bool HasLambdaDetection(IDarvoTrack* track);
// The track's Acquire; false when it cannot be read.
bool IsAcquired(IDarvoTrack* track);
// A BSTR as wide text (empty for null); frees nothing.
std::u16string WideText(BSTR text);
// The text of a scan mode ("MakeScanModeName") or special scan mode
// ("MakeSpecialScanModeName") from the host's tool functions (while the host
// hands out no tool object, the names its recordings store); false (and an
// empty text) when it cannot be had.
bool ModeName(IDispatch* tools, const char16_t* member, LONG value, std::u16string& text);

}  // namespace frontis
