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
