#pragma once
// The 20 colours the measurement bars offer in their colour popups, in
// popup order (4 rows by 5 columns, row by row).
#include "platform/win/gdi/WinGdi.h"

inline constexpr int kMeasurePopupColorCount = 20;
inline constexpr COLORREF kMeasurePopupColors[kMeasurePopupColorCount] = {
    RGB(255, 255, 0), RGB(192, 192, 0), RGB(0, 255, 0),     RGB(0, 192, 0),     RGB(0, 128, 0),
    RGB(255, 0, 0),   RGB(192, 0, 0),   RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(255, 0, 255),
    RGB(0, 255, 255), RGB(0, 128, 128), RGB(0, 0, 255),     RGB(0, 0, 192),     RGB(0, 0, 128),
    RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0),
};
