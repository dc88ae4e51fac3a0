#include <algorithm>
#include <cstring>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/display/engine/SectionRenderArgs.h"

namespace {
// Horizontal and vertical axis (0 X, 1 Y, 2 Z, 3 T) of each section code.
constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                              {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};
}  // namespace

BOOL ResolveAxisPair(int* width, int* height, int* mirror, int* rowOrder, int axisPair, const CImageGeometry& g,
                     int reverseX, int reverseY, int reverseZ, int reverseT, int halfSize) {
  int w = 0, h = 0;
  if (!GetSectionSize(&w, &h, g, axisPair)) return FALSE;
  const int reverse[4] = {reverseX, reverseY, reverseZ, reverseT};
  *mirror = reverse[kAxes[axisPair][0]] ? 1 : 0;
  *rowOrder = reverse[kAxes[axisPair][1]] ? 1 : 0;
  *width = halfSize ? w >> 1 : w;
  *height = halfSize ? h >> 1 : h;
  return TRUE;
}

SectionFrameResult BeginSectionFrame(const SectionRenderArgs& a, SectionFrame* f) {
  const CImageGeometry& g = *a.geometry;
  if (!g.m_nSamples || !g.m_nLines || !g.m_nPlanes || !g.m_nTimePoints || a.width <= 0 || a.height <= 0 ||
      a.stride <= 0) {
    if (a.bits && a.height > 0 && a.stride > 0) std::memset(a.bits, 0, static_cast<size_t>(a.height) * a.stride);
    return kFrameEmpty;
  }
  if (!ResolveAxisPair(&f->W, &f->H, &f->mirror, &f->rowOrder, a.axisPair, g, a.reverseX, a.reverseY, a.reverseZ,
                       a.reverseT, a.halfSize))
    return kFrameInvalid;
  f->H = std::min(f->H, a.height);
  RECT c = a.clip ? *a.clip : RECT{0, 0, a.width, a.height};
  if (a.halfSize && a.clip) c = RECT{c.left >> 1, c.top >> 1, c.right >> 1, c.bottom >> 1};
  const int cl = std::max<int>(c.left, 0), ct = std::max<int>(c.top, 0);
  f->right = std::max(0, std::min({static_cast<int>(c.right), f->W, a.width}));
  f->clearRight = std::max(0, std::min(static_cast<int>(c.right), a.width));
  f->left = std::min(cl, f->right);
  f->bottom = std::max(0, std::min(static_cast<int>(c.bottom), f->H));
  f->clearBottom = std::max(0, std::min(static_cast<int>(c.bottom), a.height));
  f->top = std::min(ct, f->bottom);
  if (!f->mirror) {
    f->srcLeft = f->left;
    f->srcRight = f->right;
    f->dataColumn = f->left;
  } else {
    // Target column k shows section column W - 1 - k; only columns that land inside the target are drawn.
    // Without a clip every section column that lands inside the target is drawn.
    f->srcRight = a.clip ? std::max(0, std::min(static_cast<int>(c.right), f->W)) : f->W;
    f->srcLeft = std::min(std::max(cl, f->W - a.width), f->srcRight);
    f->dataColumn = f->W - f->srcRight;
  }
  f->n = f->srcRight - f->srcLeft;
  return kFrameReady;
}

void SectionFrame::ClearRowTail(const SectionRenderArgs& a, BYTE* row) const {
  if (clearRight > right) std::memset(row + static_cast<size_t>(right) * a.bytesPerPixel, 0,
                                      static_cast<size_t>(clearRight - right) * a.bytesPerPixel);
}

void SectionFrame::ClearBelow(const SectionRenderArgs& a) const {
  if (clearRight <= left) return;
  for (int r = bottom; r < clearBottom; ++r) {
    const int row = rowOrder ? r : a.height - 1 - r;
    std::memset(a.bits + static_cast<ptrdiff_t>(row) * a.stride + static_cast<size_t>(left) * a.bytesPerPixel, 0,
                static_cast<size_t>(clearRight - left) * a.bytesPerPixel);
  }
}
