#pragma once
// CRoiMeanEntry: one scan region of the region-mean accumulator: its mask
// (one row of bits per line of the bounding box, rows padded to whole 32-bit
// words, least significant bit first), the box, the plane range and the
// per-channel sums and counts of the samples under the mask.
#include "dataserver/foundation/DynArray.h"
#include "platform/base/WinTypes.h"

struct CRoiMeanEntry {
  CDynArray<BYTE> mask;  // empty: whole lines of every plane
  int firstColumn = 0, firstLine = 0;
  int width = 0, lines = 0;
  int firstPlane = 0, lastPlane = 0;
  CDynArray<long long> sums;    // per channel
  CDynArray<long long> counts;  // per channel

  int CopyFrom(const CRoiMeanEntry& other) {
    firstColumn = other.firstColumn;
    firstLine = other.firstLine;
    width = other.width;
    lines = other.lines;
    firstPlane = other.firstPlane;
    lastPlane = other.lastPlane;
    return mask.CopyFrom(other.mask) && sums.CopyFrom(other.sums) && counts.CopyFrom(other.counts);
  }
};
