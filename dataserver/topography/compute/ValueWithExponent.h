#pragma once
// DrawValueWithExponent: draws a value text whose unit has an exponent
// ("mm^3"): the character after the first "^" is drawn smaller and raised.
// Base and rest use fonts of height size x 10, the exponent size x 6; a
// size >= 0 draws "ARIAL" on a transparent background, a negative size
// "MS Sans Serif" at size 1 on an opaque one. With measureOnly the
// rectangle becomes the text's extent and nothing is drawn.
// Threads: the thread that owns the device context.
#include "platform/win/gdi/WinGdi.h"

BOOL DrawValueWithExponent(HDC dc, RECT* rect, const char* text, BOOL alignRight, BOOL measureOnly, COLORREF textColor,
                           COLORREF backColor, int size);
