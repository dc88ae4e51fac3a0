#pragma once
// Scaled copy of a display bitmap's visible part into another bitmap or a
// plain buffer: the least of the display rendering engine that the display
// bitmap and the thumbnails need. Nearest-neighbour scaling, 3 or 4 bytes per
// pixel (blue, green, red first), top row first.
#include "platform/base/WinTypes.h"

struct PixelGeometry {
  BYTE* bits;
  int stride;         // bytes per row
  int bytesPerPixel;  // 3 or 4
  int fullWidth, fullHeight;        // the whole picture
  int visibleWidth, visibleHeight;  // the part held in bits
  int originX, originY;             // of the held part inside the picture
};

// Copies the source rectangle (picture coordinates) scaled onto the
// destination rectangle (picture coordinates of the destination); parts
// outside either held part are skipped. 0 on bad arguments.
int CopyPixels(const PixelGeometry& destination, const RECT& destinationRect, const PixelGeometry& source,
               const RECT& sourceRect);

// Whether CopyPixels with the same arguments would fill every pixel of the
// area (destination picture coordinates) by an unscaled copy of the same pixel
// size; if so, origin is the source pixel (counted from its held part's
// corner) that lands on the area's top-left corner, so the area can be taken
// from the source by a plain block copy instead.
bool UnscaledCopyOrigin(const PixelGeometry& destination, const RECT& destinationRect, const PixelGeometry& source,
                        const RECT& sourceRect, const RECT& area, POINT* origin);
