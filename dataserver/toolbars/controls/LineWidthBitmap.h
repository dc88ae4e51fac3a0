#pragma once
// The images of the bars' width and spot-size buttons and popups: a black
// horizontal line `width` pixels thick, or a black square growing with the
// spot-size index, centred on the button face.
#include "platform/win/gdi/WinGdi.h"

inline constexpr int kLineWidthImageWidth = 24, kLineWidthImageHeight = 12;

// Screen-compatible bitmaps the caller deletes; null on failure.
HBITMAP CreateLineWidthBitmap(int width);
// Index 0..5: squares of 2, 4, 6, 8, 10 and 12 pixels.
HBITMAP CreateSpotSizeBitmap(int index);
