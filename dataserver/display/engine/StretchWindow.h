#pragma once
// The window arithmetic shared by the stretch renderers: empty targets,
// the axes of the pair and the visible ranges, in signed arithmetic (a
// window reaching past the image draws its part that lies inside).
#include <algorithm>
#include <cstring>

#include "dataserver/display/engine/StretchRenderArgs.h"

namespace stretchwindow {

constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                              {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};

// True (after clearing the window) when there is nothing to draw from.
inline bool ClearIfEmpty(const StretchRenderArgs& a) {
  const CImageGeometry& g = *a.geometry;
  if (g.m_nSamples && g.m_nLines && g.m_nPlanes && g.m_nTimePoints && a.dstWidth > 0 && a.dstHeight > 0 &&
      a.dstStride > 0)
    return false;
  if (a.dstBits && a.dstHeight > 0 && a.dstStride > 0)
    std::memset(a.dstBits, 0, static_cast<size_t>(a.dstHeight) * a.dstStride);
  return true;
}

// The half-open intersection of [lo, hi) with [lo2, hi2).
struct Range {
  long long lo = 0, hi = 0;
  long long Size() const { return hi > lo ? hi - lo : 0; }
  Range Meet(long long l, long long h) const { return Range{std::max(lo, l), std::min(hi, h)}; }
};

// The one source index run of index j on an axis of `extent` source indexes.
inline long long RunOf(long long j, long long extent, DWORD step) {
  return j == extent - 1 ? 1 : StretchedStart(j + 1, step) - StretchedStart(j, step);
}

inline int Position(const StretchRenderArgs& a, int i) {
  const int p[4] = {a.sampleIndex, a.lineIndex, a.planeIndex, a.timeIndex};
  return p[i];
}

}  // namespace stretchwindow
