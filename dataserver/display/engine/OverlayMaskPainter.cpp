/*
 * Lays a byte mask over an already painted section, replacing pixels where the mask is not 0 with
 * colours from a table. Section coordinates are clipped first, then turned into bitmap rows and
 * columns by mirroring and the offset of the painted part.
 */
#include <algorithm>

#include "dataserver/display/engine/SectionRenderers.h"

int PaintOverlayMask(const OverlayMaskArgs& a) {
  const CImageGeometry& g = *a.geometry;
  // An empty image or bitmap is a success with nothing to paint; an axis pair that cannot be
  // resolved returns 0.
  if (!g.m_nSamples || !g.m_nLines || !g.m_nPlanes || !g.m_nTimePoints || a.width <= 0 || a.height <= 0 ||
      a.stride <= 0)
    return 1;
  int W = 0, H = 0, mirror = 0, rowOrder = 0;
  if (!ResolveAxisPair(&W, &H, &mirror, &rowOrder, a.axisPair, g, a.reverseX, a.reverseY, a.reverseZ, a.reverseT,
                       a.halfSize))
    return 0;
  if (!a.planeRows || !a.colorTable) return 1;
  const int step = a.halfSize ? 2 : 1;
  const int tw = a.fullWidth > 0 ? a.fullWidth : a.width, th = a.fullHeight > 0 ? a.fullHeight : a.height;
  const int px0 = a.fullWidth > 0 ? a.partX : 0, py0 = a.fullHeight > 0 ? a.partY : 0;
  // The plane is at full section size; in half size only its even rows and columns are read.
  int right = std::min({tw, W, a.planeColumns / step + (a.halfSize ? a.planeColumns % 2 : 0)});
  // An odd count keeps its last even index: 7 rows at half size give 3 + 1 = 4, namely 0, 2, 4 and
  // 6.
  int bottom = std::min({th, H, a.planeRows_ / step + (a.halfSize ? a.planeRows_ % 2 : 0)});
  int left = 0, top = 0;
  if (a.clip) {
    if (a.clip->left > 0) left = a.clip->left;
    right = std::min<int>(right, a.clip->right);
    if (a.clip->top > 0) top = a.clip->top;
    bottom = std::min<int>(bottom, a.clip->bottom);
  }
  const int bpp = a.bytesPerPixel;
  for (int r = top; r < bottom; ++r) {
    // Flipping uses the full height, then the part's offset is taken off: height 100, partY 60 and
    // r = 10 give 99 - 10 - 60 = 29.
    const int row = (rowOrder ? r : th - 1 - r) - py0;
    if (row < 0 || row >= a.height) continue;
    BYTE* target = a.bits + static_cast<ptrdiff_t>(row) * a.stride;
    const BYTE* plane = a.planeRows[r * step];
    for (int x = left; x < right; ++x) {
      const BYTE v = plane[x * step];
      if (!v) continue;
      const int column = (mirror ? W - 1 - x : x) - px0;
      if (column < 0 || column >= a.width) continue;
      BYTE* px = target + static_cast<size_t>(column) * bpp;
      const BYTE* e = a.colorTable + v * 4;
      // Three bytes are written; a fourth byte of the pixel keeps its value.
      px[0] = e[0];
      px[1] = e[1];
      px[2] = e[2];
    }
  }
  return 1;
}
