#pragma once
// One row of the signal-processor load window: a sunken bar filled to the
// fraction x (1 is full; values above 1 fill it) in the row's colour, and
// the percentage beside it ("%3.0lf%%").
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

BOOL DrawDspLoadRow(HDC dc, const RECT& bar, const RECT& cell, double x, COLORREF colour);
