#pragma once
// Region colours: the automatic colour of a region by its index, and the
// swatch bitmap of a region colour (-1, "Auto", shows a labelled gradient).
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

inline constexpr COLORREF kAutoRoiColor = static_cast<COLORREF>(-1);
inline constexpr UINT kAutoRoiColorText = 4074;  // "Auto"

// The six base colours for indices 0..5, then the same colours darkened by
// a brightness sequence that repeats only after very many regions; black
// for a negative index.
COLORREF GetAutoRoiColor(int index);
// A 32-bit bottom-up DIB section of the rectangle's size: a one-pixel black
// frame around the colour, or for kAutoRoiColor a nine-colour gradient
// labelled "Auto". The caller deletes it; null on failure.
HBITMAP CreateRoiColorSwatch(const RECT& rect, COLORREF color);
