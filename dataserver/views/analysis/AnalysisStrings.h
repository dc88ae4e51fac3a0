#pragma once
// The string ids of the texts the analysis panes show in their diagrams,
// tables and marker tables (the data server's string table holds them).
#include <string>

#include "platform/base/WinTypes.h"

inline constexpr UINT kDifferenceText = 3809, kDistanceTitle = 3811, kLengthTitle = 3871, kLineScanTitle = 3872,
                      kPositionTitle = 3873, kPixelPositionTitle = 3874, kMarker1Text = 3883, kMarker2Text = 3884,
                      kMicrometresText = 3906, kPixelTitle = 4021, kProfileTitle = 4032, kIntensityText = 3861,
                      kTimeTitle = 4193, kTooManyLinesMessage = 3439;

// The text of string `id` (empty when the module has none).
std::string AnalysisText(UINT id);
