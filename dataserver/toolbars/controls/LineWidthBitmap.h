#pragma once
// The images of the bars' width and spot-size buttons and popups: the
// module's line-width pictures (bitmaps 1159 to 1164 for widths 1 to 6), and
// a black square growing with the spot-size index, centred on the button
// face.
#include "platform/win/gdi/WinGdi.h"

inline constexpr int kLineWidthImageWidth = 24, kLineWidthImageHeight = 12;
inline constexpr int kFirstLineWidthPicture = 1159;

// The picture number of width 1 to 6; other widths show width 1.
int LineWidthPictureId(int width);
// The module's picture of the width, which the caller deletes; null when the
// module lacks it.
HBITMAP LoadLineWidthPicture(int width);
// What a width item reads without its picture: the width, "1" to "6".
const char* LineWidthCaption(int width);
// A screen-compatible bitmap the caller deletes; null on failure.
// Index 0..5: squares of 2, 4, 6, 8, 10 and 12 pixels.
HBITMAP CreateSpotSizeBitmap(int index);
