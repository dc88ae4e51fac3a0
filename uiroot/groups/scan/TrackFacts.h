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

}  // namespace frontis
