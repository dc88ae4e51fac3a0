/*
 * Maps indices between a picture and its zoomed form, and uses those maps to stretch bitmaps and
 * shrink label planes. All mappings derive from one 32.32 step, so the range search and the index
 * tables agree on which source pixel a target pixel shows. The stretch first turns the source part
 * into a target range, cuts it to the target part and the clip, copies pixels, and draws the grid
 * last.
 */
#include "dataserver/display/engine/BytemapZoom.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dataserver/display/engine/EngineMessages.h"

namespace {

// The division truncates, and every mapping must use this same step. For S = 100 and T = 300 it is
// 1431655765; three steps fall one short of 2^32, so source 1 first shows at target 4. T must be
// positive.
unsigned long long Step(int S, int T) { return (static_cast<unsigned long long>(S) << 32) / static_cast<unsigned>(T); }

// The tables come from malloc, so they must be released with free, not delete.
struct FreeTable {
  void operator()(int* p) const { std::free(p); }
};
using Table = std::unique_ptr<int, FreeTable>;

// Zoomed indices [first, end) whose source index lies in [s0, s0 + n).
void MappedRange(int S, int T, int s0, int n, int* first, int* end) {
  *first = FindFirstTargetIndex(S, T, std::max(s0, 0));
  *end = FindFirstTargetIndex(S, T, s0 + n);
  // A source part ending before index 0 yields -1, which becomes an empty range.
  if (*end < 0) *end = 0;
}

void InvertColour(BYTE* px) {
  px[0] = static_cast<BYTE>(~px[0]);
  px[1] = static_cast<BYTE>(~px[1]);
  px[2] = static_cast<BYTE>(~px[2]);
}

}  // namespace

int FindFirstTargetIndex(int S, int T, int s) {
  if (s < 0) return -1;
  if (S <= 0 || T <= 0) return 0;
  const unsigned long long step = Step(S, T);
  // The smallest i with i * step >= s * 2^32.
  const unsigned __int128 want = static_cast<unsigned __int128>(s) << 32;
  // Division rounded up; the step is never zero here because S is at least 1 and T fits in an int.
  const unsigned __int128 i = (want + step - 1) / step;
  // Source indices past the end give T, which works as an exclusive end.
  return i > static_cast<unsigned __int128>(T) ? T : static_cast<int>(i);
}

int MapTargetToSource(int T, int S, int i) {
  if (S <= 0 || T <= 0 || i <= 0) return 0;
  const unsigned long long s = static_cast<unsigned long long>((static_cast<unsigned __int128>(i) * Step(S, T)) >> 32);
  return static_cast<int>(std::min<unsigned long long>(s, S - 1));
}

int* BuildSourceIndexTable(int S, int T) {
  if (S <= 0 || T <= 0) return nullptr;
  // The extra entry T lets callers read the entry after the last index: the grid test compares
  // neighbours and ShrinkLabelPlane looks up j + 1.
  auto* table = static_cast<int*>(std::malloc(sizeof(int) * (static_cast<size_t>(T) + 1)));
  if (!table) return nullptr;
  const unsigned long long step = Step(S, T);
  unsigned __int128 at = 0;
  for (int i = 0; i <= T; ++i, at += step)
    table[i] = static_cast<int>(std::min<unsigned long long>(static_cast<unsigned long long>(at >> 32), S - 1));
  return table;
}

int StretchBytemap(const BytemapStretch& a, BOOL silent) {
  // Empty extents count as success and are tested before the pointers, so an empty request may
  // carry null bitmaps.
  if (a.zoomedWidth <= 0 || a.zoomedHeight <= 0 || a.fullWidth <= 0 || a.fullHeight <= 0 || a.targetWidth <= 0 ||
      a.targetHeight <= 0 || a.sourceWidth <= 0 || a.sourceHeight <= 0)
    return 1;
  const bool pixels = (a.targetPixel == 3 || a.targetPixel == 4) && (a.sourcePixel == 3 || a.sourcePixel == 4);
  if (!a.target || !a.source || !pixels || static_cast<long long>(a.targetWidth) * a.targetPixel > a.targetStride ||
      static_cast<long long>(a.sourceWidth) * a.sourcePixel > a.sourceStride)
    return ReportEngineFailure(kMsgStretchInvalid, silent);
  Table columns(BuildSourceIndexTable(a.fullWidth, a.zoomedWidth));
  Table rows(BuildSourceIndexTable(a.fullHeight, a.zoomedHeight));
  if (!columns || !rows) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  int c0, c1, r0, r1;
  MappedRange(a.fullWidth, a.zoomedWidth, a.sourceX, a.sourceWidth, &c0, &c1);
  MappedRange(a.fullHeight, a.zoomedHeight, a.sourceY, a.sourceHeight, &r0, &r1);
  // The range ends never exceed the zoomed size, so the lookups at i + 1 and j + 1 below stay
  // inside the tables.
  c0 = std::max({c0, a.targetX, static_cast<int>(a.clip.left)});
  c1 = std::min({c1, a.targetX + a.targetWidth, static_cast<int>(a.clip.right)});
  r0 = std::max({r0, a.targetY, static_cast<int>(a.clip.top)});
  r1 = std::min({r1, a.targetY + a.targetHeight, static_cast<int>(a.clip.bottom)});
  if (c0 >= c1 || r0 >= r1) return 1;
  const int* col = columns.get();
  const int* row = rows.get();
  const int tp = a.targetPixel, sp = a.sourcePixel;
  // At horizontal zoom 1 the step is exactly 2^32 and columns map to themselves, so a whole run
  // can be copied at once.
  const bool block = tp == sp && a.zoomedWidth == a.fullWidth;
  const bool words = tp == 4 && sp == 4;
  auto targetRow = [&](int j) { return a.target + static_cast<ptrdiff_t>(j - a.targetY) * a.targetStride; };
  for (int j = r0; j < r1; ++j) {
    BYTE* out = targetRow(j) + static_cast<ptrdiff_t>(c0 - a.targetX) * tp;
    // An enlarged row repeats the one above, so the finished target row is copied. The first row
    // is excluded because the row before it was not drawn by this call.
    if (j > r0 && row[j] == row[j - 1]) {
      std::memcpy(out, targetRow(j - 1) + static_cast<ptrdiff_t>(c0 - a.targetX) * tp,
                  static_cast<size_t>(c1 - c0) * tp);
      continue;
    }
    const BYTE* in = a.source + static_cast<ptrdiff_t>(row[j] - a.sourceY) * a.sourceStride;
    if (block) {
      std::memcpy(out, in + static_cast<ptrdiff_t>(col[c0] - a.sourceX) * sp, static_cast<size_t>(c1 - c0) * tp);
      continue;
    }
    for (int i = c0; i < c1; ++i, out += tp) {
      const BYTE* px = in + static_cast<ptrdiff_t>(col[i] - a.sourceX) * sp;
      // Unless both sides have four bytes, only the colour bytes are copied, and the fourth byte
      // of a 32-bit target keeps its value.
      std::memcpy(out, px, words ? 4 : 3);
    }
  }
  // The grid runs along the right and bottom edges of the enlarged pixels.
  if (static_cast<long long>(a.fullWidth) * 15 < a.zoomedWidth) {
    // The grid needs its own pass: inverting during the copy would let the repeated rows inherit
    // inverted pixels. Width alone decides: 100 pixels zoomed to 1500 get no grid, to 1501 they
    // do. The clamped last table entry equals its neighbour, so the picture's outer right and
    // bottom edges get no line.
    for (int j = r0; j < r1; ++j) {
      BYTE* out = targetRow(j);
      const bool lastRow = row[j + 1] != row[j];
      for (int i = c0; i < c1; ++i)
        if (lastRow || col[i + 1] != col[i]) InvertColour(out + static_cast<ptrdiff_t>(i - a.targetX) * tp);
    }
  }
  return 1;
}

int ShrinkLabelPlane(BYTE* const* sourceRows, int sw, int sh, BYTE* const* targetRows, int tw, int th, BOOL silent) {
  if (!sourceRows || !targetRows || tw <= 0 || th <= 0 || tw >= sw || th >= sh) return 1;
  // The roles are swapped on purpose: the table is indexed by source column and yields the target
  // column.
  Table columns(BuildSourceIndexTable(tw, sw));
  Table rows(BuildSourceIndexTable(th, sh));
  if (!columns || !rows) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  const int* col = columns.get();
  int reached = th;  // target rows from here down are cleared
  for (int k = 0; k < sh; ++k) {
    // Rows are walked from the bottom up on both sides, so the bottom rows of the two planes
    // coincide.
    const int t = th - 1 - rows.get()[k];
    BYTE* out = targetRows[t];
    // A target row is cleared on its first visit only; later source rows that fall on it must add
    // to it. Since th < sh, the target index moves by at most one row per source row.
    if (t < reached) {
      std::memset(out, 0, tw);
      reached = t;
    }
    const BYTE* in = sourceRows[sh - 1 - k];
    for (int j = 0; j < sw; ++j) out[col[j + 1]] |= in[j];
  }
  return 1;
}
