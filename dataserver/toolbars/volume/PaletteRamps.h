#pragma once
// The colour tables of the pseudo-3D surface ("Mono", "Rainbow", "Six Step"):
// 256 entries of red, green, blue bytes each, and their picture as a
// horizontal ramp in a button bitmap.
#include <memory>

#include "platform/win/gdi/WinGdi.h"

enum : int { kCmdPaletteMono = 2444, kCmdPaletteRainbow = 2446, kCmdPaletteSixStep = 2447 };

constexpr int kPaletteEntries = 256;
// 768 bytes: entry i is bytes 3i (red), 3i + 1 (green), 3i + 2 (blue).
using PaletteTable = std::unique_ptr<BYTE[]>;

// Null when memory is short.
PaletteTable MakeMonoPalette();
PaletteTable MakeRainbowPalette();
PaletteTable MakeSixStepPalette();
// The table of a palette command; null for another id.
PaletteTable MakePalette(int paletteId);

// A 32-bit DIB section of the rectangle's size showing the palette as a
// horizontal ramp (column x shows entry x * 255 / width, rounded) framed in
// black; null on failure. The caller deletes it.
HBITMAP CreatePaletteBitmap(const RECT& rect, int paletteId);
