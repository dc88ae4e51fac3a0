#pragma once
// The image of a line width in the measurement bars' width popups: a black
// horizontal line `width` pixels thick, centred on the button face.
#include "platform/win/gdi/WinGdi.h"

inline constexpr int kLineWidthImageWidth = 24, kLineWidthImageHeight = 12;

// A screen-compatible bitmap the caller deletes; null on failure.
HBITMAP CreateLineWidthBitmap(int width);
