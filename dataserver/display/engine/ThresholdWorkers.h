#pragma once
// Threshold classes and region statistics of one channel's section, taken
// over display values (the sample through the channel's table: 256 bytes for
// 8-bit channels, 4096 words for 12-bit ones). A value v is below when
// v < low, above when v > high, within otherwise. The workers run under the
// store's lock, report nothing and return 1 or 0 (null pointer, invalid axis
// pair, no scratch memory, a swapped line that cannot be mapped).
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

// One channel's section: axis pair (0..11) and the fixed indices.
struct ThresholdSection {
  int axisPair;
  int channel, type;  // data type 1 or 2
  int time, plane, line, sample;
};

// Rows of an 8-bit plane and its size.
struct BytePlane {
  BYTE* const* rows;
  int width, height;
};

// Class plane: 0 within, 0xFD below, 0xFE above; combined plane: class OR
// mask byte (0x00 marks the region). Count, mean and the whole-number
// standard deviation of the display values within the bounds inside the region.
int AccumulateThresholdArea(const BytePlane& combined, const BytePlane& classes, const ThresholdSection& at,
                            const CImageGeometry& geometry, ImageWord* root, const void* table, const BytePlane& mask,
                            int low, int high, double* count, double* mean, double* deviation);
// Each section row (up to the output's size) mapped to the byte of its class.
int RenderThresholdClasses(const BytePlane& out, const ThresholdSection& at, const CImageGeometry& geometry,
                           ImageWord* root, const void* table, int low, int high, BYTE below, BYTE within,
                           BYTE above);
// Count and mean of the values within the bounds under a 1-bit mask of the
// rectangle (left, top, right, bottom; rows padded to 32 bits), summed over
// planes first..last for XY sections; other sections are read once at `first`.
int AccumulateRegionMean(double* count, double* mean, const ThresholdSection& at, int firstPlane, int lastPlane,
                         const CImageGeometry& geometry, ImageWord* root, const void* table, const BYTE* mask,
                         int left, int top, int right, int bottom, int low, int high);
// Per row of the rectangle (inside the section) the count and mean of the
// values within the bounds; either array may be null.
int AccumulateRowMeans(double* counts, double* means, const ThresholdSection& at, const CImageGeometry& geometry,
                       ImageWord* root, const void* table, int left, int top, int right, int bottom, int low,
                       int high);
