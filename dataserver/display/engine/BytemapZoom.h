#pragma once
// Integer zoom of rendered pictures: 32.32 fixed-point index maps between a
// source extent S and a target extent T (target index i shows source index
// floor(i * (S * 2^32 / T) / 2^32)), the nearest-neighbour stretch of 24- or
// 32-bit bitmaps with a pixel grid above zoom 15, and the OR-reduction of a
// label plane. Any thread; no state.
#include "platform/base/WinTypes.h"

// The first target index showing source index s or beyond (at most T); -1
// for s < 0, 0 when S or T is not positive.
int FindFirstTargetIndex(int sourceExtent, int targetExtent, int sourceIndex);
// The source index shown at target index i, limited to 0..S - 1; 0 when S
// or T is not positive.
int MapTargetToSource(int targetExtent, int sourceExtent, int targetIndex);
// T + 1 source indices (limited to S - 1), a heap block the caller frees; null
// when memory runs out or an extent is not positive.
int* BuildSourceIndexTable(int sourceExtent, int targetExtent);

// Stretches the source part (origin in the full image, size, stride, pixel
// size 3 or 4, rows top-down) of a full image zoomed to zoomedWidth x
// zoomedHeight into the target part (origin in the zoomed picture), within
// the clip (zoomed-picture coordinates). Colour bytes of grid pixels are
// inverted above zoom 15. Reports 3343 for strides too small for their
// widths, 3357 when memory runs out; 1 when there is nothing to do.
struct BytemapStretch {
  BYTE* target = nullptr;
  int zoomedWidth = 0, zoomedHeight = 0;
  int targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0, targetStride = 0, targetPixel = 4;
  const BYTE* source = nullptr;
  int fullWidth = 0, fullHeight = 0;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0, sourceStride = 0, sourcePixel = 4;
  RECT clip{};
};
int StretchBytemap(const BytemapStretch& a, BOOL silent);

// Reduces a label plane into a smaller one (smaller in both directions,
// else nothing is done) so that every non-zero source pixel ORs into the
// target pixel it falls on. Reports 3357 when memory runs out.
int ShrinkLabelPlane(BYTE* const* sourceRows, int sourceWidth, int sourceHeight, BYTE* const* targetRows,
                     int targetWidth, int targetHeight, BOOL silent);
