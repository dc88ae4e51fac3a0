#pragma once
// A background fill and thin polylines drawn together, a band of rows at a
// time: every line pixel is written while its band's rows, just filled, are
// still in the cache.
#include <cstddef>

#include "platform/win/gdi/WinGdi.h"

// A polyline through `count` logical points, each line leaving out its end
// pixel, in a solid 1-pixel pen of `colour`, clipped to the logical box `clip`.
struct ThinPolyline {
  const POINT* points;
  size_t count;
  COLORREF colour;
  RECT clip;
};

// True when FillAndThinPolylines draws on this DC: a 32-bit surface, no
// metafile, unscaled mapping, no clipping region and a copying ROP2.
BOOL ThinPolylinesFit(HDC hdc);
// The same picture as ExtTextOut(ETO_OPAQUE) of `fill` in `fillColour`
// followed by each polyline drawn, in order, by PolylineTo with its pen,
// inside a clipping region of its box. FALSE, with nothing drawn, where
// ThinPolylinesFit does not hold. The current position is left as it was.
BOOL FillAndThinPolylines(HDC hdc, const RECT& fill, COLORREF fillColour, const ThinPolyline* lines, size_t count);
