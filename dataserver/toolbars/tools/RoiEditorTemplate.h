/*
 * Gives the code that sets up the region editor's dialog and the code that works with its controls
 * one shared set of numbers. EnsureTemplate comes first, since a dialog can be created from
 * kTemplate only once the module knows the template.
 */
#pragma once
// The region editor's dialog template (3096) and its control ids.
#include "platform/base/WinTypes.h"

namespace roi_editor {

inline constexpr UINT kTemplate = 3096;
inline constexpr int kRows = 6;
inline constexpr int kListBox = 2614;
inline constexpr int kScrollBar = 2604;
inline constexpr int kRowCheck = 2298, kRowType = 3000;
// 2312 and 2318 lie kRows apart, as do 4443 and 4449: six ids counted from 2312 end at 2317. A
// larger kRows would let such runs collide.
inline constexpr int kCenterX = 2312, kCenterY = 2318, kWidth = 1705, kHeight = 1712, kStartZ = 4443, kEndZ = 4449;
inline constexpr int kHeaderType = 4460, kHeaderCenter = 4461, kHeaderCenterX = 4462, kHeaderCenterY = 4463;
inline constexpr int kHeaderSize = 4464, kHeaderSizeX = 4465, kHeaderSizeY = 4466, kHeaderStartZ = 4467,
                     kHeaderEndZ = 4468;
inline constexpr int kToolSelect = 2682, kToolRectangle = 2581, kToolBezier = 1435, kToolEllipse = 1768,
                     kToolCircle = 1581, kToolPolyline = 2510, kToolDelete = 1882;
inline constexpr int kColorButton = 1484, kLineWidthButton = 2177;
inline constexpr int kColorChosen = 2611, kLineWidthChosen = 2178;
inline constexpr int kFitFrame = 2583, kLimitedZ = 4456;
inline constexpr int kClose = 8, kRemove = 2603, kAddToLists = 1338, kSetStartZ = 1339, kSetEndZ = 1340;

// Adds the template to the module's dialog scripts once.
void EnsureTemplate();

}  // namespace roi_editor
