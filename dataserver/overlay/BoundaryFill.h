#pragma once
// The boundary fill that the element masks, the area measurement and the
// ink-mask flood fill share: 4-connected, span by span, over 8-bit pixels.
// Stateless; any thread.
#include <cstddef>

#include "platform/base/WinTypes.h"

// Paints colour f from the pixel at (x, memory row y) over every pixel that
// is reachable without crossing colour g; pixels already f bound new runs.
// The outermost rows and columns must have colour g. w is the row length in
// bytes, h the row count. FALSE only when the run stack cannot be had.
BOOL BoundaryFill(BYTE* pixels, int w, int h, int x, int y, BYTE f, BYTE g);

// The same, reporting the most runs that waited on the stack at once.
BOOL BoundaryFill(BYTE* pixels, int w, int h, int x, int y, BYTE f, BYTE g, size_t* peakRuns);
