/*
 * Draws image sections stretched vertically, blending neighbouring source rows, and paints a
 * colour mask with the same stretch. RenderV serves the four image forms: it cuts the source
 * columns, source rows and stretched rows down to what is visible, then reads two source lines per
 * slot and lets ComposeStretchLine write each destination row. The mask painter repeats the scroll
 * and mirror arithmetic so that both land on the same pixels, but copies colours without blending.
 * Both return 1 when there is nothing to draw and 0 when the axes cannot be resolved.
 */
#include <vector>

#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchComposer.h"
#include "dataserver/display/engine/StretchLineReader.h"
#include "dataserver/display/engine/StretchWindow.h"

using namespace stretchwindow;

namespace {

int RenderV(const StretchRenderArgs& a, StretchMember member) {
  if (ClearIfEmpty(a)) return 1;
  int srcW = 0, srcH = 0, revH = 0, revV = 0;
  if (!ResolveStretchAxesV(&srcW, &srcH, &revH, &revV, a.axisPair, *a.geometry, a.reverseX, a.reverseY, a.reverseZ,
                           a.reverseT, a.halfSize))
    return 0;
  const DWORD step = StretchStep(a.stretch);
  // The last source row occupies a single stretched row, hence its start plus one: if row 99 of
  // 100 starts at 198, H is 199.
  const long long H = srcH > 0 ? 1 + StretchedStart(srcH - 1, step) : 0;
  const int bpp = a.dstBytesPerPixel;
  if (bpp != 3 && bpp != 4) return 1;
  // Columns: the window's source columns, the image and the clip.
  const long long f0 = revH ? static_cast<long long>(srcW) - a.dstWidth - a.scrollX : a.scrollX;
  // Columns are half-open source indices. For a mirrored axis the window starts at the far end:
  // srcW 500, width 200 and scroll 50 give columns 250 to 449.
  Range cols = Range{f0, f0 + a.dstWidth}.Meet(0, srcW);
  if (a.clipRect) {
    const int h = a.halfSize ? 1 : 0;
    cols = cols.Meet(a.clipRect->left >> h, a.clipRect->right >> h);
  }
  // Stretched rows count upwards unless revV is set, so the window is measured from the end of H.
  // With H = 199, height 100 and no scroll, it covers 99 to 198, and row 198 goes to memory row 0.
  // This must agree with memoryRow below.
  const long long c0 = revV ? a.scrollY : H - a.dstHeight - a.scrollY;
  const Range window = Range{c0, c0 + a.dstHeight}.Meet(0, H);
  Range rows{0, srcH};
  if (a.clipRect) rows = rows.Meet(a.clipRect->top, static_cast<long long>(a.clipRect->bottom) + 1);
  const int n = static_cast<int>(cols.Size());
  if (n <= 0 || window.Size() <= 0 || rows.Size() <= 0) return 1;

  const int h = kAxes[a.axisPair][0], v = kAxes[a.axisPair][1];
  const int position[4] = {Position(a, 0), Position(a, 1), Position(a, 2), Position(a, 3)};
  const int slots = member == kStretchThree ? 3 : a.slotCount;
  CStretchLineReader reader(a.lineTable, h, v, position, static_cast<int>(cols.lo), n,
                            a.halfSize ? CStretchLineReader::kPairsAlong : CStretchLineReader::kNoPairs, slots);
  // Some members need no accumulator; a null block is a failure only when the size is not zero.
  CScratchBlock accumulator(StretchAccumulatorBytes(member, n), StretchAccumulatorBytes(member, n) > 0);
  if (!reader.Ready() || (StretchAccumulatorBytes(member, n) && !accumulator)) return 0;
  // Entries of unused slots stay null, so a slot has to be skipped by the same StretchSlotUsed
  // test wherever lines are read.
  std::vector<const void*> cur(static_cast<size_t>(slots)), nxt(static_cast<size_t>(slots));
  // Leftmost destination column. In the mirrored example above, 500 - 450 - 50 = 0.
  const long long column = revH ? srcW - cols.hi - a.scrollX : cols.lo - a.scrollX;
  const CStretchMixRamps ramps(a, member);
  for (long long j = rows.lo; j < rows.hi; ++j) {
    const long long start = StretchedStart(j, step);
    const long long run = RunOf(j, srcH, step);
    if (start >= window.hi) break;
    if (run <= 0 || start + run <= window.lo) continue;
    // The last row of the range is blended with itself, so nothing beyond the clip or the image is
    // read.
    const long long jn = j + 1 < rows.hi ? j + 1 : j;
    for (int s = 0; s < slots; ++s) {
      if (!StretchSlotUsed(a, member, s)) continue;
      const int channel = a.slotChannels[s], type = a.slotTypes[s];
      // Both lines are in use at once in the compose step, so each request also names the other
      // row.
      cur[s] = reader.Line(s, channel, type, static_cast<int>(j), static_cast<int>(jn));
      nxt[s] = reader.Line(s, channel, type, static_cast<int>(jn), static_cast<int>(j));
      if (!cur[s] || !nxt[s]) return 0;
    }
    for (long long k = 0; k < run; ++k) {
      const long long m = start + k;
      if (m < window.lo) continue;
      if (m >= window.hi) break;
      const long long memoryRow = revV ? m - a.scrollY : H - 1 - m - a.scrollY;
      BYTE* px = a.dstBits + memoryRow * a.dstStride + column * bpp;
      // The weight of the next row rises in 256ths and does not reach 256: a run of 4 gives 0, 64,
      // 128 and 192. The following source row then starts again at 0.
      ComposeStretchLine(a, member, cur.data(), nxt.data(), static_cast<int>(k * 256 / run), n, px, bpp, revH,
                         accumulator.Get(), ramps.Of());
    }
  }
  return 1;
}

// *slot ends as the last used slot, so it identifies the slot only when the result is 1; with no
// used slot it is left unchanged.
int CountUsed(const StretchRenderArgs& a, int* slot) {
  int used = 0;
  for (int s = 0; s < a.slotCount; ++s)
    if (StretchSlotUsed(a, kStretchSum, s)) ++used, *slot = s;
  return used;
}

}  // namespace

int RenderVStretchColourMix(const StretchRenderArgs& a) { return RenderV(a, kStretchMix); }
int RenderVStretchSingleChannel(const StretchRenderArgs& a) { return RenderV(a, kStretchSingle); }
int RenderVStretchThreeChannel(const StretchRenderArgs& a) { return RenderV(a, kStretchThree); }

int RenderVStretchChannelSum(const StretchRenderArgs& a) {
  int slot = -1;
  // A sum of one channel without a palette can take the single-channel path. If that path returns
  // 0, the general sum is tried.
  if (!a.paletteTable && CountUsed(a, &slot) == 1) {
    // The copy moves the slot arrays forward so that the used slot becomes index 0; the caller's
    // arguments are not changed.
    StretchRenderArgs one = a;
    one.slotTypes = a.slotTypes + slot;
    one.slotChannels = a.slotChannels + slot;
    one.slotTables = a.slotTables ? a.slotTables + slot : nullptr;
    one.slotCount = 1;
    if (RenderVStretchSingleChannel(one)) return 1;
  }
  return RenderV(a, kStretchSum);
}

int PaintOverlayMaskVStretch(const StretchMaskArgs& a) {
  const CImageGeometry& g = *a.geometry;
  if (!g.m_nSamples || !g.m_nLines || !g.m_nPlanes || !g.m_nTimePoints || a.dstWidth <= 0 || a.dstHeight <= 0 ||
      a.dstStride <= 0)
    return 1;
  int srcW = 0, srcH = 0, revH = 0, revV = 0;
  if (!ResolveStretchAxesV(&srcW, &srcH, &revH, &revV, a.axisPair, g, a.reverseX, a.reverseY, a.reverseZ, a.reverseT,
                           a.halfSize))
    return 0;
  if (!a.maskRows || !a.colourTable) return 1;
  const DWORD step = StretchStep(a.stretch);
  const long long H = srcH > 0 ? 1 + StretchedStart(srcH - 1, step) : 0;
  const long long f0 = revH ? static_cast<long long>(srcW) - a.dstWidth - a.scrollX : a.scrollX;
  // The mask may be smaller than the section; columns beyond its width are left unpainted, as are
  // rows beyond its height.
  const Range cols = Range{f0, f0 + a.dstWidth}.Meet(0, std::min(srcW, a.maskWidth));
  const long long c0 = revV ? a.scrollY : H - a.dstHeight - a.scrollY;
  const Range window = Range{c0, c0 + a.dstHeight}.Meet(0, H);
  const int bpp = a.dstBytesPerPixel;
  const long long rowsEnd = std::min(srcH, a.maskHeight);
  for (long long j = 0; j < rowsEnd; ++j) {
    // Every row's run is its carry; the last row is not forced to one.
    const long long start = StretchedStart(j, step), run = StretchedStart(j + 1, step) - start;
    const BYTE* mask = a.maskRows[j];
    // Although the last run is not shortened, the window ends at H, so the last source row still
    // covers no more than one stretched row.
    for (long long m = std::max(start, window.lo); m < std::min(start + run, window.hi); ++m) {
      const long long memoryRow = revV ? m - a.scrollY : H - 1 - m - a.scrollY;
      BYTE* row = a.dstBits + memoryRow * a.dstStride;
      for (long long x = cols.lo; x < cols.hi; ++x) {
        const BYTE value = mask[x];
        // Mask value 0 is transparent and leaves the pixel as it is.
        if (!value) continue;
        const long long column = (revH ? srcW - 1 - x : x) - a.scrollX;
        BYTE* px = row + column * bpp;
        // Colour entries are 4 bytes apart, so value 3 starts at byte 12. Three bytes are copied,
        // and the fourth byte of a 4-byte pixel is kept.
        const BYTE* e = a.colourTable + value * 4;
        px[0] = e[0];
        px[1] = e[1];
        px[2] = e[2];
      }
    }
  }
  return 1;
}
