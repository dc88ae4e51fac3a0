#pragma once
// One solid line drawn over a view's image.
#include "platform/win/gdi/WinGdi.h"

void DrawOverlayLine(HDC target, POINT from, POINT to, COLORREF colour, int width);
