#pragma once
// Colour swatches for buttons and popup items: a one-pixel black frame
// around the colour; black with the OFF flag shows "OFF" in white, the data
// server's string 3999 unless the module that carries this copy names its
// own.
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

inline constexpr UINT kSwatchOffString = 3999;
// The string the OFF swatches of this module show; set once at its start.
void SetSwatchOffString(UINT id);
UINT SwatchOffString();

// A screen-compatible bitmap of the rectangle's size (the caller deletes
// it); null on failure.
HBITMAP CreateColorSwatchBitmap(const RECT& rect, COLORREF color, BOOL off);
// The same as a 32-bit device-independent bitmap (a DIB section).
HBITMAP CreateColorSwatchDib(const RECT& rect, COLORREF color, BOOL off);
