#pragma once
// The picture of lookup-table curves that the brightness and contrast and the
// colour palette windows draw into and paint from: 256 table entries across,
// each value halved and counted up from the bottom row.
#include "platform/base/WinTypes.h"
#include "platform/win/gdi/WinGdi.h"

// A 32-bit top-down bitmap of the size; null when it cannot be made.
HBITMAP CreateCurvePicture(int width, int height);
// The face colour inside a black frame.
void ClearCurvePicture(HDC dc, int width, int height);
// One table's 256 values as a line in the colour.
void DrawCurve(HDC dc, const BYTE* table, int height, COLORREF colour);
