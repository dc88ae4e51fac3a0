/*
 * Works out which part of a section a paint draws and which target pixels it blanks.
 * BeginSectionFrame must return kFrameReady first, because the clearing methods rely on the limits
 * it stores. Rows are kept as section rows and the clearing limits as picture columns, both for
 * the whole picture, so partX and partY are subtracted just before memory is addressed.
 */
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
  // Rejects a bad axis pair before it can index kAxes, and leaves the outputs untouched.
  if (!GetSectionSize(&w, &h, g, axisPair)) return FALSE;
  // Pair 1, for example, has X horizontal and Z vertical, so reverseX sets the mirror flag and
  // reverseZ the row order.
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
    // A negative height or stride must not reach the cast, where it would become a huge size.
    if (a.bits && a.height > 0 && a.stride > 0) std::memset(a.bits, 0, static_cast<size_t>(a.height) * a.stride);
    return kFrameEmpty;
  }
  if (!ResolveAxisPair(&f->W, &f->H, &f->mirror, &f->rowOrder, a.axisPair, g, a.reverseX, a.reverseY, a.reverseZ,
                       a.reverseT, a.halfSize))
    return kFrameInvalid;
  const int tw = a.fullWidth > 0 ? a.fullWidth : a.width;
  const int th = a.fullHeight > 0 ? a.fullHeight : a.height;
  f->fullHeight = th;
  f->partX = a.fullWidth > 0 ? a.partX : 0;
  f->partY = a.fullHeight > 0 ? a.partY : 0;
  f->partWidth = a.width, f->partHeight = a.height;
  f->H = std::min(f->H, th);
  RECT c = a.clip ? *a.clip : RECT{0, 0, tw, th};
  // A given clip is in full-size section pixels; the default is the target,
  // already in half-size pixels, and halving it would leave half the target
  // neither drawn nor cleared.
  if (a.halfSize && a.clip) c = RECT{c.left >> 1, c.top >> 1, c.right >> 1, c.bottom >> 1};
  const int cl = std::max<int>(c.left, 0), ct = std::max<int>(c.top, 0);
  f->right = std::max(0, std::min({static_cast<int>(c.right), f->W, tw}));
  // Runs on to the picture's edge where right stops at the section's: W = 100 in a picture 120
  // wide gives 100 and 120, and ClearRowTail blanks the 20 columns between.
  f->clearRight = std::max(0, std::min(static_cast<int>(c.right), tw));
  f->left = std::min(cl, f->right);
  f->sectionBottom = std::max(0, std::min(static_cast<int>(c.bottom), f->H));
  f->clearBottom = std::max(0, std::min(static_cast<int>(c.bottom), th));
  f->top = std::min(ct, f->sectionBottom);
  // Section rows whose picture row lies in the part.
  const int partTop = f->rowOrder ? f->partY : th - f->partY - a.height;
  // With th = 200, partY = 50, a.height = 60 and rowOrder 0, partTop is 90, so at most rows 90 to
  // 149 remain and row 149 lands on target row 0.
  f->bottom = std::min(f->sectionBottom, partTop + a.height);
  f->top = std::max(f->top, partTop);
  if (f->bottom < f->top) f->bottom = f->top;
  // Source columns: those of the clip that land inside the part (picture
  // column k shows section column k, or W - 1 - k mirrored).
  const int srcRight = a.clip ? std::max(0, std::min(static_cast<int>(c.right), f->W)) : f->W;
  if (!f->mirror) {
    f->srcLeft = std::max(f->left, f->partX);
    f->srcRight = std::min(f->right, f->partX + a.width);
    if (f->srcRight < f->srcLeft) f->srcRight = f->srcLeft;
    f->dataColumn = f->srcLeft - f->partX;
  } else {
    // With W = 100, partX = 20, a.width = 30 and no clip, source columns 50 to 79 are drawn.
    // Column 79 lands on picture column 20, so dataColumn is 0.
    f->srcRight = std::min(srcRight, f->W - f->partX);
    f->srcLeft = std::min(std::max(cl, f->W - f->partX - a.width), f->srcRight);
    if (f->srcRight < f->srcLeft) f->srcRight = f->srcLeft;
    f->dataColumn = f->W - f->srcRight - f->partX;
  }
  f->n = f->srcRight - f->srcLeft;
  return kFrameReady;
}

void SectionFrame::ClearRowTail(const SectionRenderArgs& a, BYTE* row) const {
  const int lo = std::max(right, partX), hi = std::min(clearRight, partX + partWidth);
  if (hi > lo)
    std::memset(row + static_cast<size_t>(lo - partX) * a.bytesPerPixel, 0, static_cast<size_t>(hi - lo) * a.bytesPerPixel);
}

void SectionFrame::ClearBelow(const SectionRenderArgs& a) const {
  const int lo = std::max(left, partX), hi = std::min(clearRight, partX + partWidth);
  if (hi <= lo) return;
  // With rowOrder 0 these rows have the lowest picture row numbers: H = 80 and th = 100 without a
  // clip clear picture rows 19 down to 0.
  for (int r = sectionBottom; r < clearBottom; ++r) {
    const int row = PictureRow(r) - partY;
    // The loop runs over the whole picture, so rows outside this part are skipped.
    if (row < 0 || row >= partHeight) continue;
    std::memset(a.bits + static_cast<ptrdiff_t>(row) * a.stride + static_cast<size_t>(lo - partX) * a.bytesPerPixel, 0,
                static_cast<size_t>(hi - lo) * a.bytesPerPixel);
  }
}
