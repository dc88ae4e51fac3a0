#pragma once
// The fixed channel names that tell the kind of detector behind a detection
// or data channel (compared ignoring case), in image channel order: scanner
// names, then camera names, then ratio names. "ChS" is the spectral detector.
#include <cstddef>
#include <iterator>

inline constexpr const char* kScannerChannelNames[] = {
    "ChS", "ChS1", "ChS2", "ChS3", "ChS4", "ChS5", "ChS6", "ChS7", "ChS8", "Ch1",  "Ch2",
    "Ch3", "Ch4",  "Ch5",  "Ch6",  "Ch7",  "Ch8",  "ChM",  "ChD",  "NDD2", "NDD3", "NDD4"};
inline constexpr const char* kCameraChannelNames[] = {"TV", "TVR", "TVG", "TVB"};
inline constexpr const char* kMonochromeCameraChannelNames[] = {"TV"};
inline constexpr const char* kRatioChannelNames[] = {"RS1", "RS2", "RS3", "RS4", "RS5",
                                                     "RS6", "RS7", "RS8", "R1",  "R2"};
inline constexpr const char* kSpectralChannelName = "ChS";
