#pragma once
// Byte masks of the section from two channels at the same pixel: the
// colocalisation map (whether the pixel's value pair lies in the region
// drawn in the scatter diagram) and the two-channel threshold mask. Both
// run under the store's lock, report nothing and return 1 or 0 (null
// pointer, invalid axis pair, no scratch memory, an unmappable line).
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

struct PairSection {
  int axisPair;
  int channel1, channel2;
  int time, plane, line, sample;
};

// Output (x, r) = the region byte at (255 - q, p) of the display values p, q
// (tables: 256 bytes for 8-bit channels, 4096 words of 0..4095 for 12-bit
// ones, whose values index the region by their high 8 bits), OR 0xFF where
// a threshold above 0 is not reached; complemented with `invert`. The region
// plane must be 256 x 256.
int BuildColocalisationMap(BYTE* const* out, int outWidth, int outHeight, const PairSection& at,
                           const CImageGeometry& geometry, ImageWord* root, int threshold1, int threshold2,
                           const void* table1, const void* table2, BYTE* const* region, int regionWidth,
                           int regionHeight, int invert);
// Output (x, r) = table1[sample 1] | table2[sample 2], byte tables of 256 or
// 4096 entries by each channel's type.
int BuildPairThresholdMask(BYTE* const* out, int outWidth, int outHeight, const PairSection& at,
                           const CImageGeometry& geometry, ImageWord* root, const BYTE* table1, const BYTE* table2);
