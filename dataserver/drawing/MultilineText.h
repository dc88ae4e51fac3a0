#pragma once
// Texts of several lines (split at line feeds) in the font selected into a
// context: measured as the widest line by the sum of the line heights, and
// drawn opaque line under line, clipped to a rectangle whose unused parts
// are filled with the context's background colour. An empty line measures
// and draws as one blank.
#include "platform/win/gdi/WinGdi.h"

// *width, *height: the widest line and the sum of the line heights; FALSE
// (both 0) for a null context or text, or when a measure fails.
BOOL MeasureMultilineText(HDC dc, const char* text, int* width, int* height);
// Fills the part of rect above y, draws each line from (x, y) downwards
// opaque and clipped to rect, then fills the rest of rect below the lines;
// FALSE when a drawing call fails.
BOOL DrawMultilineText(HDC dc, int x, int y, const RECT& rect, const char* text);
