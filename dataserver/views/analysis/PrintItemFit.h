#pragma once
// A diagram pane's print item: its picture scaled to fit the page with one
// scale for both axes and centred on it, drawn scaled by the pane.
#include "platform/win/WinUser.h"

// `item` is the picture in device units at scale 1; rect receives it moved
// to the page's centre at the scale. FALSE for an empty page or item.
BOOL FitPrintItemToPage(const RECT& item, const RECT& page, RECT* rect, double* scaleX, double* scaleY,
                        int* keepAspect, int* drawsScaled);

// A diagram pane's copied picture: the pane's client area widened to the
// diagram's preferred size, drawn `factor` times larger (the fonts follow
// the scale). FALSE when both are empty.
BOOL DiagramPictureExtent(HWND pane, const RECT& preferred, int factor, RECT* rect, double* scale, DWORD* flags);
